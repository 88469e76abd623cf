// Test set-up shared by the core tests.
#include "machine.h"

#include <cstring>

#include "reorder/state.h"
#include "tests/sim/sim_dos.h"
#include "reorder/reorder.h"

void fresh_program()
{
    std::memset(win_dir, 0, sizeof win_dir);
    disk_too_full = 0;
}

void fresh_machine()
{
    fresh_program();
    sim_reset();
}

void comspec_machine(const std::vector<std::string> &other_vars)
{
    fresh_machine();
    sim_add_file("C:\\COMMAND.COM", "MZ");
    std::vector<std::string> env = {"COMSPEC=C:\\COMMAND.COM"};
    env.insert(env.end(), other_vars.begin(), other_vars.end());
    sim_set_env(env);
}

void win95_machine(const std::string &windir, const std::string &netinf)
{
    comspec_machine({"PATH=C:\\WINDOWS;C:\\WINDOWS\\COMMAND", "winbootdir=" + windir, "windir=" + windir});
    sim_add_dir("C:\\WINDOWS\\INF");
    sim_add_dir("C:\\DRIVER");
    sim_add_file("C:\\DRIVER\\NETINF.INF", netinf);
    sim_set_cwd("C:\\DRIVER");
}

std::string windows_dir_of_length(size_t n)
{
    std::string w = "C:";
    for (char letter = 'A'; w.size() < n; letter++) {
        size_t left = n - w.size() - 1;
        // With 9 characters left, taking 8 would leave room for a backslash and no name, so it
        // takes 7. For n = 12, 7 letters bring the path to 10 characters, and a backslash and one
        // letter end it at 12.
        size_t take = left > 8 ? (left == 9 ? 7 : 8) : left;
        w += "\\" + std::string(take, letter);
    }
    return w;
}

std::string on_console(const std::string &text)
{
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '\n')
            out += '\r';
    }
    return out;
}

std::vector<std::string> transcript_lines(const std::string &prefix)
{
    std::vector<std::string> out;
    for (const std::string &line : sim_transcript())
        if (line.compare(0, prefix.size(), prefix) == 0)
            out.push_back(line);
    return out;
}
