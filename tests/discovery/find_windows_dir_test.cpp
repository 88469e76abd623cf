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

// A capture file with exactly these bytes: the listing command fails and
// leaves the file that was put there.
void machine_with_listing(const std::string &bytes)
{
    comspec_machine({});
    sim_fail_command("set > c:envtemp.txt");
    sim_add_file("C:\\ENVTEMP.TXT", bytes);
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
        {"plain", {"winbootdir=C:\\WINDOWS"}, 1, "C:\\WINDOWS"},
        {"value empty", {"winbootdir="}, 1, ""},
        {"capitals do not match", {"WINBOOTDIR=C:\\WINDOWS"}, 0, untouched},
        {"mixed case does not match", {"WinBootDir=C:\\WINDOWS"}, 0, untouched},
        {"key inside a longer name", {"mywinbootdir=D:\\W"}, 1, "D:\\W"},
        {"key inside a value", {"X=a winbootdir=E:\\WIN"}, 1, "E:\\WIN"},
        {"last match wins", {"winbootdir=C:\\A", "PATH=C:\\", "winbootdir=D:\\B"}, 1, "D:\\B"},
        {"trailing blanks kept", {"winbootdir=C:\\WIN  "}, 1, "C:\\WIN  "},
        {"no such line", {"PATH=C:\\DOS", "windir=C:\\WINDOWS"}, 0, untouched},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        comspec_machine(c.env);
        outcome got = discover();
        EXPECT_EQ(got.found, c.found);
        EXPECT_EQ(got.dir, c.dir);
        EXPECT_EQ(sim_commands(),
                  (std::vector<std::string>{"set > c:envtemp.txt", "del c:envtemp.txt"}));
        EXPECT_FALSE(sim_exists("C:\\ENVTEMP.TXT"));
    }
}

TEST(FindWindowsDir, SearchesOnlyWholeLinesThatFit)
{
    const std::string long_value(250, 'X');
    const struct {
        const char *label;
        std::string listing;
        int found;
        std::string dir;
    } cases[] = {
        {"only match on the last line, no line feed", "A=1\r\nwinbootdir=C:\\WINDOWS", 0, untouched},
        {"over-long match yields nothing", "winbootdir=C:\\" + long_value + "\r\n", 0, untouched},
        {"over-long match then a short one", "winbootdir=C:\\" + long_value + "\r\nwinbootdir=C:\\W\r\n",
         1, "C:\\W"},
        {"short match then an over-long one", "winbootdir=C:\\W\r\nwinbootdir=C:\\" + long_value + "\r\n",
         1, "C:\\W"},
        {"match after 0x1a is never read", "A=1\r\n\x1awinbootdir=C:\\W\r\n", 0, untouched},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        machine_with_listing(c.listing);
        outcome got = discover();
        EXPECT_EQ(got.found, c.found);
        EXPECT_EQ(got.dir, c.dir);
        EXPECT_FALSE(sim_exists("C:\\ENVTEMP.TXT"));
    }
}

TEST(FindWindowsDir, StillDeletesWhenTheOpenFails)
{
    comspec_machine({"winbootdir=C:\\WINDOWS"});
    sim_fail_service("open", "c:envtemp.txt");
    outcome got = discover();
    EXPECT_EQ(got.found, 0);
    EXPECT_EQ(got.dir, untouched);
    EXPECT_EQ(sim_commands(), (std::vector<std::string>{"set > c:envtemp.txt", "del c:envtemp.txt"}));
    EXPECT_FALSE(sim_exists("C:\\ENVTEMP.TXT"));
}
