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

static void run_words(const std::string &line, std::string &out)
{
    std::vector<std::string> words = split_blanks(line);
    if (words.empty())
        return;
    std::string verb = sim_upper(words[0]);
    std::vector<std::string> args(words.begin() + 1, words.end());
    if (sim_state().cutting && verb != "COPY")
        return;
    if (verb == "SET") {
        size_t at = line.find_first_not_of(" \t");
        sim_builtin_set(args, line.substr(at + 3), out);
    } else if (verb == "MD") {
        sim_builtin_md(args, out);
    } else if (verb == "RD") {
        sim_builtin_rd(args, out);
    } else if (verb == "DEL") {
        sim_builtin_del(args, out);
    } else if (verb == "COPY") {
        sim_builtin_copy(args, out);
    } else {
        out += sim_msg_bad_command;
    }
}

// The redirection file is created before the command runs, as COMMAND.COM
// does; what does not fit on the drive is cut off.
static void run_redirected(const std::string &line, const std::string &path)
{
    std::string &console = sim_state().console;
    if (sim_upper(path) == "NUL") {
        std::string discarded;
        return run_words(line, discarded);
    }
    sim_where w;
    if (sim_resolve(path, w) != 0 || sim_write_file(w, "") != 0) {
        console += sim_msg_creation_error;
        return;
    }
    std::string out;
    run_words(line, out);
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
    if (gt == std::string::npos)
        return run_words(line, m.console);
    std::vector<std::string> target = split_blanks(line.substr(gt + 1));
    if (target.empty() || target[0].find('>') != std::string::npos) {
        m.console += sim_msg_syntax_error;
        return;
    }
    run_redirected(line.substr(0, gt), target[0]);
}
