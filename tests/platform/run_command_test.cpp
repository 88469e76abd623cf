// The command runner: which interpreter runs a line, and lines too long for DOS's command tail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos.h"
#include "tests/sim/sim_dos.h"
#include "tests/support/machine.h"

namespace {

// The programs EXEC was asked to start, in order.
std::vector<std::string> programs_tried()
{
    std::vector<std::string> out;
    for (const std::string &line : transcript_lines("exec "))
        out.push_back(line.substr(5, line.find(" /c ") - 5));
    return out;
}

}  // namespace

TEST(RunCommand, ChoosesComspecThenCommandComAlongPath)
{
    const struct {
        const char *label;
        std::vector<std::string> env;
        std::vector<std::string> programs;  // files on the drive
        int result;
        std::vector<std::string> tried;     // the last one ran when the result is 0
    } cases[] = {
        {"comspec", {"PATH=C:\\DOS", "COMSPEC=C:\\COMMAND.COM"}, {"C:\\COMMAND.COM", "C:\\DOS\\COMMAND.COM"},
         0, {"C:\\COMMAND.COM"}},
        {"comspec unset", {"PATH=C:\\NOPE;C:\\DOS"}, {"C:\\DOS\\COMMAND.COM"}, 0,
         {"C:\\NOPE\\command.com", "C:\\DOS\\command.com"}},
        {"comspec names a missing file", {"COMSPEC=C:\\GONE.COM", "PATH=C:\\DOS"}, {"C:\\DOS\\COMMAND.COM"},
         0, {"C:\\GONE.COM", "C:\\DOS\\command.com"}},
        {"comspec empty", {"COMSPEC=", "PATH=C:\\DOS"}, {"C:\\DOS\\COMMAND.COM"}, 0, {"C:\\DOS\\command.com"}},
        {"trailing backslash", {"PATH=C:\\BIN\\"}, {"C:\\BIN\\COMMAND.COM"}, 0, {"C:\\BIN\\command.com"}},
        {"empty entries skipped", {"PATH=;;C:\\BIN;"}, {"C:\\BIN\\COMMAND.COM"}, 0, {"C:\\BIN\\command.com"}},
        {"root entry", {"PATH=C:\\"}, {"C:\\COMMAND.COM"}, 0, {"C:\\command.com"}},
        {"stops at the first that runs", {"PATH=C:\\A;C:\\B"}, {"C:\\A\\COMMAND.COM", "C:\\B\\COMMAND.COM"}, 0,
         {"C:\\A\\command.com"}},
        {"names match whole and in case", {"XCOMSPEC=C:\\A.COM", "comspec=C:\\A.COM", "PATHS=C:\\"},
         {"C:\\A.COM", "C:\\COMMAND.COM"}, -1, {}},
        {"no interpreter anywhere", {"COMSPEC=C:\\GONE.COM", "PATH=C:\\DOS"}, {}, -1,
         {"C:\\GONE.COM", "C:\\DOS\\command.com"}},
        {"entry too long to be a path", {"PATH=C:\\" + std::string(120, 'D') + ";C:\\"}, {"C:\\COMMAND.COM"}, 0,
         {"C:\\command.com"}},
        {"empty environment", {}, {"C:\\COMMAND.COM"}, -1, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        fresh_machine();
        sim_set_env(c.env);
        for (const std::string &p : c.programs)
            sim_add_file(p, "MZ");
        EXPECT_EQ(dos_run_command("md C:\\NEW"), c.result);
        EXPECT_EQ(programs_tried(), c.tried);
        EXPECT_EQ(sim_is_dir("C:\\NEW"), c.result == 0);
    }
}

TEST(RunCommand, RefusesALineTheTailCannotHold)
{
    comspec_machine();
    // "/c " and the line fill DOS's 126 characters exactly.
    const std::string fits = "md C:\\" + std::string(dos_command_max - 6, 'A');
    const std::string too_long = fits + "B";
    EXPECT_EQ(dos_run_command(too_long.c_str()), -1);
    EXPECT_TRUE(sim_commands().empty());
    EXPECT_EQ(dos_run_command(fits.c_str()), 0);
    EXPECT_EQ(sim_commands(), std::vector<std::string>{fits});
}
