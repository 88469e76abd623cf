// Get and set attributes.
#include "tests/sim/sim_test_support.h"

#include <gtest/gtest.h>

namespace {

// Checks get and set attributes against the simulated DOS: each test resets it, builds a small
// disk, makes the calls and compares the returned error with the attribute byte the disk then
// holds. The table covers values set on plain files. The other tests take directories, missing
// paths, a DOS that ignores the set, injected faults and the recorded transcript.
struct set_case {
    const char *label;
    unsigned before;
    unsigned short set;
    int err;
    int after;
};

// A refused set must leave the old byte. In the last row 0x120 has a settable low byte, 0x20, but
// bit 0x100 is outside the mask, so the whole value is refused rather than cut to eight bits.
const set_case set_cases[] = {
    {"file: clear all", 0x27, 0x00, 0, 0x00},
    {"file: read-only", 0x20, 0x01, 0, 0x01},
    {"file: hidden system archive", 0x00, 0x26, 0, 0x26},
    {"file: directory bit refused", 0x20, 0x10, 5, 0x20},
    {"file: volume bit refused", 0x20, 0x08, 5, 0x20},
    {"file: high bits refused", 0x20, 0x120, 5, 0x20},
};

TEST(SimAttr, SetChangesOnlyTheFileBits)
{
    for (const set_case &c : set_cases) {
        SCOPED_TRACE(c.label);
        sim_reset();
        sim_add_file("C:\\W\\A.INF", "a", c.before);
        EXPECT_EQ(dos_error(dos_set_attr("C:\\W\\A.INF", c.set)), c.err);
        EXPECT_EQ(sim_attr("C:\\W\\A.INF"), c.after);
        // A value no entry here holds, so a get that reports success without writing the word
        // shows up.
        unsigned short attr = 0xBEEF;
        EXPECT_EQ(dos_get_attr("c:\\w\\a.inf", &attr), 0);
        EXPECT_EQ(c.after, attr);
    }
}

TEST(SimAttr, DirectoriesKeepTheirBit)
{
    sim_reset();
    sim_add_dir("C:\\W\\INF");
    unsigned short attr = 0xBEEF;
    EXPECT_EQ(dos_get_attr("C:\\W\\INF", &attr), 0);
    EXPECT_EQ(attr, dos_attr_directory);
    EXPECT_EQ(dos_set_attr("C:\\W\\INF", dos_attr_hidden), 0);
    EXPECT_EQ(sim_attr("C:\\W\\INF"), dos_attr_directory | dos_attr_hidden);
    // The directory bit is refused even on a directory, so what get returned for one cannot be
    // handed straight back to set.
    EXPECT_EQ(dos_error(dos_set_attr("C:\\W\\INF", dos_attr_directory)), 5);
}

TEST(SimAttr, MissingFileLeavesTheWordAlone)
{
    sim_reset();
    sim_add_dir("C:\\W");
    unsigned short attr = 0xBEEF;
    // Get folds errors 2 and 3 into dos_absent, while set below keeps a missing file (2) apart
    // from a missing directory (3).
    EXPECT_EQ(dos_get_attr("C:\\W\\NONE.INF", &attr), dos_absent);
    EXPECT_EQ(dos_get_attr("C:\\X\\NONE.INF", &attr), dos_absent);
    EXPECT_NE(dos_get_attr("C:\\", &attr), 0);
    EXPECT_EQ(attr, 0xBEEF);
    EXPECT_EQ(dos_error(dos_set_attr("C:\\W\\NONE.INF", 0)), 2);
    EXPECT_EQ(dos_error(dos_set_attr("C:\\X\\NONE.INF", 0)), 3);
}

// As DOSBox's does; a reboot brings back a DOS that sets them.
TEST(SimAttr, SetThatChangesNothing)
{
    sim_reset();
    sim_add_file("C:\\W\\A.INF", "a", 0x21);
    sim_follow(sim_set_attr_changes_nothing);
    EXPECT_EQ(dos_set_attr("C:\\W\\A.INF", 0x00), 0);
    EXPECT_EQ(sim_attr("C:\\W\\A.INF"), 0x21);
    // The reboot drops the followed difference but keeps the disk, so the same call now clears
    // 0x21.
    sim_reboot();
    EXPECT_EQ(dos_set_attr("C:\\W\\A.INF", 0x00), 0);
    EXPECT_EQ(sim_attr("C:\\W\\A.INF"), 0x00);
}

TEST(SimAttr, InjectedFaults)
{
    sim_reset();
    sim_add_file("C:\\W\\A.INF", "a", 0x21);
    sim_fail_service("get_attr", "c:\\w\\a.inf");
    sim_fail_service_with("set_attr", "C:\\W\\A.INF", 19);
    unsigned short attr = 0xBEEF;
    EXPECT_EQ(dos_error(dos_get_attr("C:\\W\\A.INF", &attr)), 5);
    EXPECT_EQ(attr, 0xBEEF);
    EXPECT_EQ(dos_error(dos_set_attr("C:\\W\\A.INF", 0)), 19);
    EXPECT_EQ(sim_attr("C:\\W\\A.INF"), 0x21);
    // The fault is on the path text: another spelling of the same file works.
    EXPECT_EQ(dos_get_attr("C:\\W\\.\\A.INF", &attr), 0);
    EXPECT_EQ(attr, 0x21);
}

TEST(SimAttr, Transcript)
{
    sim_reset();
    sim_add_file("C:\\W\\A.INF", "a", 0x21);
    // May stay unset: the first get fills it, and the failing one leaves it alone.
    unsigned short attr;
    dos_get_attr("C:\\W\\A.INF", &attr);
    dos_set_attr("C:\\W\\A.INF", 0);
    dos_get_attr("C:\\W\\B.INF", &attr);
    dos_set_attr("C:\\W\\B.INF", 0x21);
    EXPECT_EQ(sim_transcript(), sim_test_names({
        "get_attr C:\\W\\A.INF -> 0x21",
        "set_attr C:\\W\\A.INF 0x00",
        "get_attr C:\\W\\B.INF -> error 2",
        "set_attr C:\\W\\B.INF 0x21 -> error 2",
    }));
}

} // namespace
