// The small COMMAND.COM: splits the line, handles ">" redirection and hands
// the words to the built-in commands.
#include "tests/sim/sim_internal.h"
#include "tests/sim/interpreter/sim_messages.h"

#include <string>
#include <vector>

static std::vector<std::string> split_blanks(const std::string &text)
{
    std::vector<std::string> words;
    size_t at = 0;
    while (true) {
        at = text.find_first_not_of(" \t", at);
        if (at == std::string::npos)
            return words;
        size_t end = text.find_first_of(" \t", at);
        words.push_back(text.substr(at, end - at));
        at = end;
    }
}

// A command cut short does nothing, but COPY and TYPE, which leave part of
// what they write, and DEL, which may have freed its file's chain.
static void run_words(const std::string &line, sim_streams &s)
{
    std::vector<std::string> words = split_blanks(line);
    if (words.empty())
        return;
    std::string verb = sim_upper(words[0]);
    std::vector<std::string> args(words.begin() + 1, words.end());
    if (sim_state().cutting && verb != "COPY" && verb != "TYPE" && verb != "DEL")
        return;
    if (verb == "SET") {
        size_t at = line.find_first_not_of(" \t");
        sim_builtin_set(args, line.substr(at + 3), s);
    } else if (verb == "MD") {
        sim_builtin_md(args, s);
    } else if (verb == "RD") {
        sim_builtin_rd(args, s);
    } else if (verb == "DEL") {
        sim_builtin_del(args, s);
    } else if (verb == "COPY") {
        sim_builtin_copy(args, s);
    } else if (verb == "TYPE") {
        sim_builtin_type(args, s);
    } else {
        s.err += sim_msg_bad_command;
    }
}

// The redirection file is created before the command runs, as COMMAND.COM
// does, so it is there, empty, also when the command fails or is cut short;
// what does not fit on the drive is cut off. Standard error stays on the console.
static void run_redirected(const std::string &line, const std::string &path)
{
    std::string &console = sim_state().console;
    std::string out;
    sim_streams s{out, console};
    if (sim_upper(path) == "NUL")
        return run_words(line, s);
    sim_where w;
    if (sim_resolve(path, w) != 0 || sim_write_file(w, "") != 0) {
        console += sim_msg_creation_error;
        return;
    }
    run_words(line, s);
    if (sim_resolve(path, w) != 0 || !w.entry)
        return;
    long room = sim_room(w);
    if (long(out.size()) > room)
        out.resize(size_t(room));
    sim_write_file(w, out);
}

void sim_shell_run(const std::string &line)
{
    sim_machine &m = sim_state();
    m.commands.push_back(line);
    if (m.failing_commands.count(line)) {
        sim_record("run " + line + " -> injected fault");
        m.console += sim_msg_access_denied;
        return;
    }
    sim_record("run " + line);
    size_t gt = line.find('>');
    if (gt == std::string::npos) {
        sim_streams s{m.console, m.console};
        return run_words(line, s);
    }
    std::vector<std::string> target = split_blanks(line.substr(gt + 1));
    if (target.empty() || target[0].find('>') != std::string::npos) {
        m.console += sim_msg_syntax_error;
        return;
    }
    run_redirected(line.substr(0, gt), target[0]);
}
