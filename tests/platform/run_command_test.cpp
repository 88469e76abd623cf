// The command runner: which interpreter runs a line, and lines too long for DOS's command tail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/sim/sim_dos.h"
#include "tests/support/machine.h"

TEST(RunCommand, ChoosesComspecThenCommandComAlongPath)
{
    const struct {
        const char *label;
        std::vector<std::string> env;
        std::vector<std::string> programs;  // files on the drive
        int result;
        std::string ran;                    // the program that ran, "" for none
    } cases[] = {
        {"comspec", {"PATH=C:\\DOS", "COMSPEC=C:\\COMMAND.COM"}, {"C:\\COMMAND.COM", "C:\\DOS\\COMMAND.COM"},
         0, "C:\\COMMAND.COM"},
        {"comspec unset", {"PATH=C:\\NOPE;C:\\DOS"}, {"C:\\DOS\\COMMAND.COM"}, 0, "C:\\DOS\\command.com"},
        {"comspec names a missing file", {"COMSPEC=C:\\GONE.COM", "PATH=C:\\DOS"}, {"C:\\DOS\\COMMAND.COM"},
         0, "C:\\DOS\\command.com"},
        {"comspec empty", {"COMSPEC=", "PATH=C:\\DOS"}, {"C:\\DOS\\COMMAND.COM"}, 0, "C:\\DOS\\command.com"},
        {"trailing backslash", {"PATH=C:\\BIN\\"}, {"C:\\BIN\\COMMAND.COM"}, 0, "C:\\BIN\\command.com"},
        {"empty entries skipped", {"PATH=;;C:\\BIN;"}, {"C:\\BIN\\COMMAND.COM"}, 0, "C:\\BIN\\command.com"},
        {"root entry", {"PATH=C:\\"}, {"C:\\COMMAND.COM"}, 0, "C:\\command.com"},
        {"names match whole and in case", {"XCOMSPEC=C:\\A.COM", "comspec=C:\\A.COM", "PATHS=C:\\"},
         {"C:\\A.COM", "C:\\COMMAND.COM"}, -1, ""},
        {"no interpreter anywhere", {"COMSPEC=C:\\GONE.COM", "PATH=C:\\DOS"}, {}, -1, ""},
        {"empty environment", {}, {"C:\\COMMAND.COM"}, -1, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        fresh_machine();
        sim_set_env(c.env);
        for (const std::string &p : c.programs)
            sim_add_file(p, "MZ");
        EXPECT_EQ(dos_run_command("md C:\\NEW"), c.result);
        std::vector<std::string> ran = transcript_lines("exec ");
        if (c.ran.empty()) {
            EXPECT_TRUE(ran.empty());
            EXPECT_FALSE(sim_exists("C:\\NEW"));
        } else {
            EXPECT_EQ(ran, std::vector<std::string>{"exec " + c.ran + " /c md C:\\NEW"});
            EXPECT_TRUE(sim_is_dir("C:\\NEW"));
        }
    }
}

TEST(RunCommand, RefusesALineTheTailCannotHold)
{
    fresh_machine();
    sim_add_file("C:\\COMMAND.COM", "MZ");
    sim_set_env({"COMSPEC=C:\\COMMAND.COM"});
    // "/c " and the line fill DOS's 126 characters exactly.
    const std::string fits = "md C:\\" + std::string(dos_command_max - 6, 'A');
    const std::string too_long = fits + "B";
    EXPECT_EQ(dos_run_command(too_long.c_str()), -1);
    EXPECT_TRUE(sim_commands().empty());
    EXPECT_EQ(dos_run_command(fits.c_str()), 0);
    EXPECT_EQ(sim_commands(), std::vector<std::string>{fits});
}
