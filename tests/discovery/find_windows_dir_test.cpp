// find_windows_dir: the listing through "set", the last winbootdir= line, and the capture file's life.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "reorder/state.h"
#include "discovery/discovery.h"
#include "tests/sim/sim_dos.h"
#include "tests/support/machine.h"

namespace {

const char untouched[] = "untouched";

// A listing of COMSPEC's line and then these variables, each line ended by
// CR LF; with room on C: for all of it but its last cut bytes (for none of
// it when that is all).
void machine_with_listing(const std::vector<std::string> &vars, size_t cut = 0)
{
    comspec_machine(vars);
    if (cut == 0)
        return;
    size_t size = std::string("COMSPEC=C:\\COMMAND.COM\r\n").size();
    for (const std::string &v : vars)
        size += v.size() + 2;
    sim_set_free_bytes(cut >= size ? 0 : long(size - cut));
}

struct outcome {
    int found;
    std::string dir;
};

outcome discover()
{
    char dest[win_dir_max + 2];
    std::strcpy(dest, untouched);
    int found = find_windows_dir(dest, win_dir_max);
    return {found, dest};
}

}  // namespace

TEST(FindWindowsDir, TakesTheLastMatchingListingLine)
{
    const struct {
        const char *label;
        std::vector<std::string> env;
        int found;
        std::string dir;
    } cases[] = {
        {"plain", {"winbootdir=C:\\WINDOWS"}, listing_found, "C:\\WINDOWS"},
        {"value empty", {"winbootdir="}, listing_found, ""},
        {"capitals do not match", {"WINBOOTDIR=C:\\WINDOWS"}, listing_without_key, untouched},
        {"mixed case does not match", {"WinBootDir=C:\\WINDOWS"}, listing_without_key, untouched},
        {"key inside a longer name", {"mywinbootdir=D:\\W"}, listing_found, "D:\\W"},
        {"key inside a value", {"X=a winbootdir=E:\\WIN"}, listing_found, "E:\\WIN"},
        {"last match wins", {"winbootdir=C:\\A", "PATH=C:\\", "winbootdir=D:\\B"}, listing_found, "D:\\B"},
        {"trailing blanks kept", {"winbootdir=C:\\WIN  "}, listing_found, "C:\\WIN  "},
        {"no such line", {"PATH=C:\\DOS", "windir=C:\\WINDOWS"}, listing_without_key, untouched},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        comspec_machine(c.env);
        outcome got = discover();
        EXPECT_EQ(got.found, c.found);
        if (c.found == listing_found) {
            EXPECT_EQ(got.dir, c.dir);
        }
        EXPECT_EQ(sim_commands(),
                  (std::vector<std::string>{"set > c:envtemp.txt", "del c:envtemp.txt"}));
        EXPECT_FALSE(sim_exists("C:\\ENVTEMP.TXT"));
    }
}

// A listing that a full C: cut short says nothing of winbootdir=, not even
// in the lines it holds whole, unless one of them gives W.
TEST(FindWindowsDir, SearchesOnlyWholeLinesThatFit)
{
    const std::string long_value(250, 'X');
    const struct {
        const char *label;
        std::vector<std::string> vars;
        size_t cut;
        int found;
        std::string dir;
    } cases[] = {
        {"only match on the last line, cut before its line feed", {"A=1", "winbootdir=C:\\WINDOWS"}, 2,
         listing_not_written, untouched},
        {"cut inside the value", {"A=1", "winbootdir=C:\\WINDOWS"}, 6, listing_not_written, untouched},
        {"cut inside a later line", {"winbootdir=C:\\WINDOWS", "PATH=C:\\DOS"}, 4, listing_found, "C:\\WINDOWS"},
        {"cut after the COMSPEC line, no match", {"A=1"}, 3, listing_not_written, untouched},
        {"ended after a whole line, no match", {"A=1"}, 5, listing_without_key, untouched},
        {"nothing written at all", {"winbootdir=C:\\WINDOWS"}, 200, listing_not_written, untouched},
        {"over-long match yields nothing", {"winbootdir=C:\\" + long_value}, 0, listing_without_key, untouched},
        {"over-long match then a short one", {"winbootdir=C:\\" + long_value, "winbootdir=C:\\W"}, 0,
         listing_found, "C:\\W"},
        {"short match then an over-long one", {"winbootdir=C:\\W", "winbootdir=C:\\" + long_value}, 0,
         listing_found, "C:\\W"},
        {"match after 0x1a is never read", {"A=1\r\n\x1awinbootdir=C:\\W"}, 0, listing_without_key, untouched},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        machine_with_listing(c.vars, c.cut);
        outcome got = discover();
        EXPECT_EQ(got.found, c.found);
        if (c.found == listing_found) {
            EXPECT_EQ(got.dir, c.dir);
        }
        EXPECT_FALSE(sim_exists("C:\\ENVTEMP.TXT"));
    }
}

TEST(FindWindowsDir, StillDeletesWhenTheOpenFails)
{
    comspec_machine({"winbootdir=C:\\WINDOWS"});
    sim_fail_service("open", "c:envtemp.txt");
    outcome got = discover();
    EXPECT_EQ(got.found, listing_not_written);
    EXPECT_EQ(got.dir, untouched);
    EXPECT_EQ(sim_commands(), (std::vector<std::string>{"set > c:envtemp.txt", "del c:envtemp.txt"}));
    EXPECT_FALSE(sim_exists("C:\\ENVTEMP.TXT"));
}

// A listing its del leaves would be read as the next run's, and may stand
// over the clusters of a file a power cut left damaged: the run ends there.
TEST(FindWindowsDir, AListingThatStaysEndsTheRun)
{
    comspec_machine({"winbootdir=C:\\WINDOWS"});
    sim_fail_command("del c:envtemp.txt");
    EXPECT_EQ(discover().found, listing_in_way);
    EXPECT_TRUE(sim_exists("C:\\ENVTEMP.TXT"));
}
