// Power losses and Ctrl-C, each delivered at a chosen service call, and the
// Ctrl-C catching a program can ask for.
#include "platform/dos.h"
#include "tests/sim/sim_dos.h"
#include "tests/sim/sim_internal.h"
#include "tests/sim/interpreter/sim_messages.h"

// Console output is not counted: a cut while a text is written leaves the
// drive as a cut at the next counted call does.
static sim_event next_event()
{
    sim_machine &m = sim_state();
    m.calls++;
    if (m.calls == m.power_loss_call) {
        sim_record("power lost");
        return sim_power_off;
    }
    if (m.calls == m.ctrl_c_call) {
        sim_record(m.break_caught ? "ctrl-c, caught" : "ctrl-c");
        return sim_ctrl_c;
    }
    return sim_no_event;
}

void sim_tick()
{
    switch (next_event()) {
    case sim_power_off: throw sim_power_lost();
    case sim_ctrl_c:
        if (!sim_state().break_caught)
            throw sim_program_ended();
        sim_state().break_seen = true;
        break;
    case sim_no_event: break;
    }
}

sim_event sim_tick_command()
{
    return next_event();
}

void sim_power_loss_at(int call, long copy_bytes, sim_del_cut in_del)
{
    sim_state().power_loss_call = call;
    sim_state().cut_bytes = copy_bytes;
    sim_state().del_cut = in_del;
}

void sim_ctrl_c_at(int call, long copy_bytes)
{
    sim_state().ctrl_c_call = call;
    sim_state().cut_bytes = copy_bytes;
}

void sim_ctrl_c_during(const std::string &line, long copy_bytes)
{
    sim_state().ctrl_c_line = line;
    sim_state().cut_bytes = copy_bytes;
}

int sim_calls()
{
    return sim_state().calls;
}

void dos_catch_break()
{
    sim_record("catch break");
    sim_state().break_caught = true;
    sim_state().break_seen = false;
}

void dos_release_break()
{
    sim_record("release break");
    sim_state().break_caught = false;
}

int dos_break_seen()
{
    return sim_state().break_seen;
}

void dos_catch_critical()
{
    sim_record("catch critical");
    sim_state().critical_caught = true;
    sim_state().critical_drive = 0;
}

void dos_release_critical()
{
    sim_record("release critical");
    sim_state().critical_caught = false;
}

int dos_critical_drive()
{
    return sim_state().critical_drive;
}

// As the program's INT 24h handler answers Fail.
void sim_critical_error(const std::string &call)
{
    sim_machine &m = sim_state();
    if (!m.critical_caught)
        sim_prompt("critical error in " + call, sim_msg_read_failure);
    if (m.critical_drive == 0)
        m.critical_drive = 'C';
    sim_record(call + " -> critical error, failed");
}

void sim_prompt(const std::string &what, const std::string &question)
{
    sim_record(what + ": waits at \"" + question + "\"");
    sim_state().console += question;
    throw sim_prompt_waits();
}
