// TYPE: the file's bytes on standard output, so that "type SRC > DST" copies
// a file, an empty one too, which COPY does not.
#include "tests/sim/sim_internal.h"
#include "tests/sim/interpreter/sim_messages.h"

// FreeCOM's TYPE writes line by line, as strings: a NUL ends its line's
// string, and the rest of the line up to its LF is lost; a CR not before an
// LF is dropped, but as the file's last byte it comes out as D3h; an LF not
// after a CR comes out as CR LF.
static std::string freecom_typed(const std::string &bytes)
{
    std::string out;
    bool lost = false;
    for (size_t i = 0; i < bytes.size(); i++) {
        char c = bytes[i];
        bool last = i + 1 == bytes.size();
        if (lost || c == '\0')
            lost = c != '\n';
        else if (c == '\r' && (last || bytes[i + 1] != '\n'))
            out += last ? std::string(1, '\xd3') : "";
        else
            out += c == '\n' && (i == 0 || bytes[i - 1] != '\r') ? std::string("\r\n") : std::string(1, c);
    }
    return out;
}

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
    if (sim_follows(sim_type_changes_bytes))
        bytes = freecom_typed(bytes);
    if (sim_state().cutting)
        bytes.resize(size_t(sim_state().cut_bytes) % (bytes.size() + 1));
    s.out += bytes;
}
