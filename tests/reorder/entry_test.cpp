// The entry's early ends: exact console bytes, exit status, keys read, and nothing changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/sim_dos.h"
#include "reorder/reorder.h"
#include "tests/reorder/texts.h"
#include "tests/support/machine.h"

namespace {

void expect_nothing_changed()
{
    EXPECT_EQ(sim_commands(), (std::vector<std::string>{"set > c:envtemp.txt", "del c:envtemp.txt"}));
    EXPECT_EQ(transcript_lines("set_attr"), std::vector<std::string>{});
    EXPECT_FALSE(sim_exists("C:\\DRIVER\\ENVTEMP.TXT"));
}

}  // namespace

TEST(Entry, NoWindowsDirectoryEndsBeforeAnyKey)
{
    win95_machine();
    sim_set_env({"COMSPEC=C:\\COMMAND.COM", "WINBOOTDIR=C:\\WINDOWS", "windir=C:\\WINDOWS"});
    sim_push_key('y');
    EXPECT_EQ(inffirst_main(), exit_no_windows_dir);
    EXPECT_EQ(sim_console(), on_console(not_found_text));
    EXPECT_EQ(sim_keys_read(), 0);
    expect_nothing_changed();
}

TEST(Entry, RefusesAWindowsDirectoryCommandsCannotCarry)
{
    const std::string longest = windows_dir_of_length(45);
    const struct {
        const char *label;
        std::string windir;
        bool refused;
    } cases[] = {
        {"empty", "", true},
        {"blank", "C:\\WIN DOWS", true},
        {"trailing blank", "C:\\WINDOWS ", true},
        {"redirection", "C:\\WIN>NUL", true},
        {"input redirection", "C:\\WIN<X", true},
        {"pipe", "C:\\W|X", true},
        {"plus", "C:\\W+X", true},
        {"comma", "C:\\W,X", true},
        {"semicolon", "C:\\W;X", true},
        {"equals", "C:\\W=X", true},
        {"slash", "C:/WINDOWS", true},
        {"wildcards", "C:\\WIN*", true},
        {"question mark", "C:\\WIN?", true},
        {"quote", "C:\\\"W\"", true},
        {"control character", "C:\\W\tX", true},
        {"short-name specials", "C:\\!#$%&'()-@^_`{}~.9", false},
        {"high bytes", "C:\\\x80\xe9\xff", false},
        {"longest that fits", longest, false},
        {"one too long", windows_dir_of_length(46), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        win95_machine(c.windir);
        sim_push_key(27);
        int status = inffirst_main();
        if (c.refused) {
            EXPECT_EQ(status, exit_unusable_windows_dir);
            EXPECT_EQ(sim_console(), on_console(unusable_text));
            EXPECT_EQ(sim_keys_read(), 0);
        } else {
            EXPECT_EQ(status, exit_declined);
            EXPECT_EQ(sim_console(), on_console(announcement_text(c.windir)));
        }
        expect_nothing_changed();
    }
}

TEST(Entry, EscapeEndsAfterTheWarning)
{
    win95_machine();
    sim_push_key(27);
    EXPECT_EQ(inffirst_main(), exit_declined);
    EXPECT_EQ(sim_console(), on_console(announcement_text("C:\\WINDOWS")));
    EXPECT_EQ(sim_keys_read(), 1);
    expect_nothing_changed();
}

TEST(Entry, OurInfFileMustBeInTheCurrentDirectory)
{
    const struct {
        const char *label;
        int key;
        const char *file;  // where our INF file lies, "" for nowhere
        unsigned attr;
        const char *cwd;
    } cases[] = {
        {"absent, extended key goes on", 0, "", 0x20, "C:\\DRIVER"},
        {"hidden", 'y', "C:\\DRIVER\\NETINF.INF", 0x22, "C:\\DRIVER"},
        {"system", 'y', "C:\\DRIVER\\NETINF.INF", 0x24, "C:\\DRIVER"},
        {"beside the program, another current directory", 13, "C:\\DRIVER\\NETINF.INF", 0x20, "C:\\"},
        {"under another name", 'y', "C:\\DRIVER\\NETINF.IN_", 0x20, "C:\\DRIVER"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        fresh_machine();
        sim_add_file("C:\\COMMAND.COM", "MZ");
        sim_set_env({"COMSPEC=C:\\COMMAND.COM", "winbootdir=C:\\WINDOWS"});
        sim_add_dir("C:\\WINDOWS\\INF");
        sim_add_dir("C:\\DRIVER");
        if (*c.file != 0)
            sim_add_file(c.file, "[Version]\r\n", c.attr);
        sim_set_cwd(c.cwd);
        sim_push_key(c.key);
        EXPECT_EQ(inffirst_main(), exit_no_source_inf);
        EXPECT_EQ(sim_console(), on_console(announcement_text("C:\\WINDOWS") + missing_text("NETINF.INF")));
        EXPECT_EQ(sim_keys_read(), 1);
        expect_nothing_changed();
    }
}
