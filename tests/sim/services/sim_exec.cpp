// Function 4Bh: every existing program is taken for the command interpreter,
// which is given the tail "/c LINE".
#include "platform/backend.h"
#include "platform/dos.h"
#include "tests/sim/sim_dos.h"
#include "tests/sim/sim_internal.h"

int backend_exec(const char *program, const unsigned char *tail)
{
    sim_event event = sim_tick_command();
    std::string prefix = std::string("exec ") + program;
    unsigned count = tail[0];
    if (count > dos_tail_max) {
        sim_record(prefix + " -> bad tail: count " + std::to_string(count));
        return sim_result(sim_err_bad_format);
    }
    if (tail[count + 1] != '\r') {
        sim_record(prefix + " -> bad tail: no CR after " + std::to_string(count) + " characters");
        return sim_result(sim_err_bad_format);
    }
    std::string text((const char *)tail + 1, count);
    int err = sim_service_fault("exec", program);
    if (!err) {
        sim_where w;
        if (sim_resolve(program, w) != 0 || !w.entry || (w.entry->attr & sim_attr_not_file))
            err = sim_err_file_not_found;
    }
    if (err) {
        sim_record(prefix + " " + text + " -> error " + std::to_string(err));
        return sim_result(err);
    }
    sim_record(prefix + " " + text);
    if (text.compare(0, 3, "/c ") != 0 && text.compare(0, 3, "/C ") != 0) {
        sim_record("shell: no \"/c \" before the line, nothing run");
        return 0;
    }
    sim_machine &m = sim_state();
    if (event == sim_no_event && !m.ctrl_c_line.empty() && text.compare(3, std::string::npos, m.ctrl_c_line) == 0) {
        sim_record("ctrl-c");
        event = sim_ctrl_c;
    }
    m.cutting = event != sim_no_event;
    m.power_cut = event == sim_power_off;
    sim_shell_run(text.substr(3));
    m.cutting = m.power_cut = false;
    if (event == sim_power_off)
        throw sim_power_lost();
    if (event == sim_ctrl_c)
        m.break_seen = true;
    return 0;
}
