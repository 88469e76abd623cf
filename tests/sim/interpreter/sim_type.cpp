// TYPE: the file's bytes on standard output, so that "type SRC > DST" copies
// a file, an empty one too, which COPY does not.
#include "tests/sim/sim_internal.h"
#include "tests/sim/interpreter/sim_messages.h"

// The file is opened as function 3Dh opens it, so hidden and system files are
// read too; a Ctrl-C or a power loss cuts the output as it cuts a copy's.
void sim_builtin_type(const std::vector<std::string> &args, sim_streams &s)
{
    if (args.empty()) {
        s.err += sim_msg_parameter_missing;
        return;
    }
    if (args.size() > 1) {
        s.err += std::string(sim_msg_too_many) + args[1] + SIM_CRLF;
        return;
    }
    sim_where w;
    const std::string name = sim_upper(args[0]) + SIM_CRLF;
    if (sim_resolve(args[0], w) != 0 || !w.named || !w.entry) {
        s.err += sim_msg_file_not_found_named + name;
        return;
    }
    if (w.entry->attr & sim_attr_not_file) {
        s.err += sim_msg_access_denied_named + name;
        return;
    }
    if (sim_unreadable(*w.entry))
        sim_prompt("critical error", sim_msg_read_failure);
    std::string bytes = sim_file_bytes(*w.entry);
    bytes = bytes.substr(0, bytes.find('\x1a'));
    if (sim_follows(sim_type_changes_bytes)) {
        std::string changed = bytes;
        for (size_t i = 0; i < bytes.size(); i++) {
            bool lone_cr = bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n');
            bool lone_lf = bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r');
            if (bytes[i] == '\0' || lone_cr || lone_lf)
                changed[i] = '\xd3';
        }
        bytes = changed;
    }
    if (sim_state().cutting)
        bytes.resize(size_t(sim_state().cut_bytes) % (bytes.size() + 1));
    s.out += bytes;
}
