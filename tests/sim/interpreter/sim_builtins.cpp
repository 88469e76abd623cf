// Five of the commands the interpreter knows, each printing what COMMAND.COM would.
#include "tests/sim/sim_internal.h"
#include "tests/sim/interpreter/sim_messages.h"

#include <algorithm>

// Checks the count of path arguments; prints the DOS complaint when it is wrong.
static bool want_args(const std::vector<std::string> &args, size_t most, sim_streams &s)
{
    if (args.empty()) {
        s.err += sim_msg_parameter_missing;
        return false;
    }
    if (args.size() > most) {
        s.err += std::string(sim_msg_too_many) + args[most] + SIM_CRLF;
        return false;
    }
    return true;
}

// Without arguments: the listing. "NAME=value" would change only this
// interpreter's own copy of the environment, gone when it ends.
void sim_builtin_set(const std::vector<std::string> &args, const std::string &rest, sim_streams &s)
{
    if (!args.empty()) {
        if (rest.find('=') == std::string::npos)
            s.err += sim_msg_syntax_error;
        return;
    }
    if (sim_state().listing_set) {
        s.out += sim_state().listing;
        return;
    }
    const std::string &env = sim_state().env;
    for (size_t at = 0; at < env.size() && env[at];) {
        size_t end = env.find('\0', at);
        s.out += env.substr(at, end - at) + SIM_CRLF;
        at = end + 1;
    }
}

void sim_builtin_md(const std::vector<std::string> &args, sim_streams &s)
{
    sim_where w;
    if (!want_args(args, 1, s))
        return;
    if (sim_resolve(args[0], w) != 0 || sim_make_dir(w) != 0)
        s.err += w.entry && (w.entry->attr & dos_attr_directory) ? sim_msg_md_exists : sim_msg_md_failed;
}

void sim_builtin_rd(const std::vector<std::string> &args, sim_streams &s)
{
    sim_where w;
    if (!want_args(args, 1, s))
        return;
    if (sim_resolve(args[0], w) == 0 && w.entry && w.entry == sim_cwd_dir() && w.dir) {
        s.err += std::string(sim_msg_rd_current) + sim_upper(args[0]) + SIM_CRLF;
        return;
    }
    if (sim_resolve(args[0], w) != 0 || sim_remove_dir(w) != 0)
        s.err += sim_msg_rd_failed;
}

// DEL and COPY look for their files as a search with mask 0 would: hidden
// and system files, directories and labels are not there for them, unless
// the DOS takes them by name.
static bool find_plain_file(const std::string &path, bool hidden_too, sim_where &w)
{
    unsigned unseen = hidden_too ? sim_attr_not_file : sim_attr_not_file | dos_attr_hidden | dos_attr_system;
    return sim_resolve(path, w) == 0 && w.named && w.entry && !(w.entry->attr & unseen);
}

// A directory named to DEL would mean all its files, after a Y/N question
// that this interpreter does not ask; it deletes nothing then. A power cut
// may fall after DEL freed the chain and before it marked the entry.
void sim_builtin_del(const std::vector<std::string> &args, sim_streams &s)
{
    sim_where w;
    if (!want_args(args, 1, s))
        return;
    const sim_machine &m = sim_state();
    bool found = find_plain_file(args[0], sim_follows(sim_find_hidden_by_name), w);
    if (m.cutting) {
        if (m.power_cut && m.del_cut == sim_del_cut_after_fat && found && sim_unlink_checks(w) == 0)
            sim_free_chain(w.entry->first);
        return;
    }
    if (!found)
        s.err += sim_msg_file_not_found;
    else if (sim_unlink(w) != 0)
        s.err += sim_msg_access_denied;
}

static void copy_failed(const std::string &message, sim_streams &s)
{
    s.err += message;
    s.out += sim_msg_copied_none;
}

// MS-DOS 6.2's question before COPY writes over a file; 1 to go on. The
// answer is one byte of standard input, or one key of the console.
static int overwrite_answered(const std::string &target, sim_streams &s)
{
    sim_machine &m = sim_state();
    const std::string question = "Overwrite " + sim_upper(target) + " (Yes/No/All)?";
    s.err += question;
    int answer = -1;
    if (m.stdin_redirected && m.stdin_pos < m.stdin_bytes.size())
        answer = (unsigned char)m.stdin_bytes[m.stdin_pos++];
    else if (!m.stdin_redirected && !m.keys.empty()) {
        answer = m.keys.front() & 0xFF;
        m.keys.pop_front();
    }
    if (answer < 0)
        sim_prompt("copy asks", question);
    sim_record("copy asks: " + question + " -> " + std::string(1, char(answer)));
    s.err += std::string(1, char(answer)) + SIM_CRLF;
    return answer == 'Y' || answer == 'y' || answer == 'A' || answer == 'a';
}

// COMMAND.COM's own handler prompts on a critical error, whatever the
// program that started it does.
static void read_source(const sim_entry &src)
{
    if (sim_unreadable(src))
        sim_prompt("critical error", sim_msg_read_failure);
}

// Like COPY, a target that does not fit is removed again, so nothing is left
// of it, an overwritten file included; unless short copies are kept, as some
// interpreters do. An empty source's target is created and removed again, as
// COPY writes nothing then, so an existing file of that name is gone too.
void sim_builtin_copy(const std::vector<std::string> &args, sim_streams &s)
{
    if (!want_args(args, 2, s))
        return;
    const sim_machine &m = sim_state();
    sim_where src, dst;
    bool hidden_too = sim_follows(sim_find_hidden_by_name) || sim_follows(sim_copy_takes_hidden_source);
    if (!find_plain_file(args[0], hidden_too, src)) {
        s.err += std::string(sim_msg_file_not_found_named) + sim_upper(args[0]) + SIM_CRLF;
        s.out += sim_msg_copied_none;
        return;
    }
    std::string target = args.size() > 1 ? args[1] : ".";
    if (sim_resolve(target, dst) != 0)
        return copy_failed(sim_msg_creation_error, s);
    if (dst.entry && (dst.entry->attr & dos_attr_directory)) {
        if (target.back() != '\\' && target.back() != ':')
            target += '\\';
        target += src.name;
        if (sim_resolve(target, dst) != 0)
            return copy_failed(sim_msg_creation_error, s);
    }
    if (dst.entry == src.entry)
        return copy_failed(sim_msg_onto_itself, s);
    if (dst.entry && sim_follows(sim_copy_asks_overwrite) && !overwrite_answered(target, s)) {
        s.out += sim_msg_copied_none;
        return;
    }
    if (dst.entry && (dst.entry->attr & sim_refused_bits()))
        return copy_failed(std::string(sim_msg_access_denied_named) + sim_upper(target) + SIM_CRLF, s);
    read_source(*src.entry);
    std::string bytes = sim_file_bytes(*src.entry);
    if (m.cutting) {
        bytes.resize(std::min(size_t(m.cut_bytes) % (bytes.size() + 1), size_t(sim_room(dst))));
        sim_write_file(dst, bytes, true);
        return;
    }
    if (bytes.empty() && !sim_follows(sim_copy_empty_files)) {
        if (dst.entry)
            sim_unlink(dst);
        s.out += sim_msg_copied_none;
        return;
    }
    if (sim_space(bytes.size()) > sim_room(dst)) {
        if (sim_follows(sim_keep_short_copies))
            sim_write_file(dst, bytes.substr(0, sim_room(dst)), true);
        else if (dst.entry)
            sim_unlink(dst);
        return copy_failed(sim_msg_disk_full, s);
    }
    if (sim_write_file(dst, bytes, true) != 0)
        return copy_failed(sim_msg_creation_error, s);
    s.out += sim_msg_copied_one;
}
