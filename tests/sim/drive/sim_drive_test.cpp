// The directory model: FAT slot order, paths, set-up and inspection.
#include "tests/sim/sim_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Checks the model of drive C: from outside: set-up calls build a tree, interpreter commands
// change it, and the inspection calls or DOS searches read it back. The tests work on one shared
// simulated machine, so they clear it with sim_reset, or with sim_test_fresh where a command needs
// COMMAND.COM to copy. Path resolution runs from a table, with the tree rebuilt for each row.
TEST(SimDrive, ResetLeavesAnEmptyRoot)
{
    // A file is added first so that the reset has something to clear.
    sim_add_file("C:\\LEFT.TXT", "x");
    sim_reset();
    EXPECT_TRUE(sim_list("C:\\").empty());
    EXPECT_TRUE(sim_is_dir("C:\\"));
    EXPECT_EQ(sim_console(), "");
    EXPECT_TRUE(sim_transcript().empty());
    EXPECT_TRUE(sim_commands().empty());
    EXPECT_EQ(sim_keys_read(), 0);
}

TEST(SimDrive, DeletedSlotIsReusedFirst)
{
    sim_test_fresh();
    sim_add_file("C:\\D\\A.INF", "a");
    sim_add_file("C:\\D\\B.INF", "b");
    sim_add_file("C:\\D\\C.INF", "c");
    sim_test_run("del C:\\D\\A.INF");
    sim_test_run("del C:\\D\\C.INF");
    // A.INF and C.INF left free slots on either side of B.INF. N1 takes the first, N2 the one
    // after B.INF, and N3 finds none free and goes at the end.
    sim_test_run("copy C:\\COMMAND.COM C:\\D\\N1.INF");
    EXPECT_EQ(sim_list("C:\\D"), sim_test_names({"N1.INF", "B.INF"}));
    sim_test_run("copy C:\\COMMAND.COM C:\\D\\N2.INF");
    sim_test_run("copy C:\\COMMAND.COM C:\\D\\N3.INF");
    EXPECT_EQ(sim_list("C:\\D"), sim_test_names({"N1.INF", "B.INF", "N2.INF", "N3.INF"}));
}

TEST(SimDrive, SubdirectoriesStartWithDotEntries)
{
    sim_reset();
    sim_add_dir("C:\\D");
    dos_find_record rec;
    // The dot entries carry the directory attribute, so a search without that bit would not return
    // them.
    ASSERT_EQ(dos_find_first("C:\\D\\*.*", dos_attr_directory, &rec), 0);
    EXPECT_STREQ(rec.name, ".");
    EXPECT_EQ(rec.attr, dos_attr_directory);
    ASSERT_EQ(dos_find_next(&rec), 0);
    EXPECT_STREQ(rec.name, "..");
    // Error 18 is DOS's "no more files", the normal end of a search.
    EXPECT_EQ(dos_error(dos_find_next(&rec)), 18);
    // The search returns the dot entries but sim_list leaves them out, so a new directory lists as
    // empty.
    EXPECT_TRUE(sim_list("C:\\D").empty());
}

TEST(SimDrive, RootHasNoDotEntries)
{
    sim_reset();
    sim_add_dir("C:\\D");
    dos_find_record rec;
    ASSERT_EQ(dos_find_first("C:\\*.*", dos_attr_directory, &rec), 0);
    // The root has no parent, so its first entry is a real one.
    EXPECT_STREQ(rec.name, "D");
    EXPECT_EQ(dos_error(dos_find_next(&rec)), 18);
}

// One row of the path table: cwd is set before path is looked up, and exists and attr are checked
// apart because the root exists yet has no attributes to give.
struct path_case {
    const char *label;
    const char *cwd;
    const char *path;
    bool exists;
    int attr;   // what get_attr gives, -1 for a failure
};

// Rows assume C:\WIN\INF\A.INF with attribute 0x20 and C:\ROOT.TXT with 0x21. A drive letter alone
// does not make a path absolute: from C:\WIN, c:ROOT.TXT means C:\WIN\ROOT.TXT and is missing. A
// doubled backslash leaves an empty part, which is no valid name.
const path_case path_cases[] = {
    {"absolute: with drive", "C:\\", "C:\\WIN\\INF\\A.INF", true, 0x20},
    {"absolute: lower-case drive", "C:\\", "c:\\win\\inf\\a.inf", true, 0x20},
    {"absolute: without drive", "C:\\WIN", "\\WIN\\INF\\A.INF", true, 0x20},
    {"relative: drive only, from root", "C:\\", "c:ROOT.TXT", true, 0x21},
    {"relative: drive only, from cwd", "C:\\WIN", "c:ROOT.TXT", false, -1},
    {"relative: drive only, file in cwd", "C:\\WIN\\INF", "c:a.inf", true, 0x20},
    {"relative: plain name", "C:\\WIN\\INF", "A.INF", true, 0x20},
    {"relative: subdirectory", "C:\\WIN", "INF\\A.INF", true, 0x20},
    {"dots: dot component", "C:\\", "C:\\WIN\\.\\INF\\A.INF", true, 0x20},
    {"dots: dot-dot component", "C:\\", "C:\\WIN\\INF\\..\\INF\\A.INF", true, 0x20},
    {"dots: dot-dot from cwd", "C:\\WIN\\INF", "..\\..\\ROOT.TXT", true, 0x21},
    {"dots: dot-dot above root", "C:\\", "C:\\..\\ROOT.TXT", false, -1},
    {"dirs: trailing backslash names the directory", "C:\\", "C:\\WIN\\INF\\", true, 0x10},
    {"dirs: root", "C:\\WIN", "C:\\", true, -1},
    {"missing: file", "C:\\", "C:\\WIN\\INF\\B.INF", false, -1},
    {"missing: directory", "C:\\", "C:\\NOWIN\\INF\\A.INF", false, -1},
    {"missing: file used as directory", "C:\\", "C:\\ROOT.TXT\\A.INF", false, -1},
    {"invalid: other drive", "C:\\", "D:\\WIN\\INF\\A.INF", false, -1},
    {"invalid: long directory name", "C:\\", "C:\\WINDOWSXX\\INF\\A.INF", false, -1},
    {"invalid: doubled backslash", "C:\\", "C:\\WIN\\\\INF\\A.INF", false, -1},
};

TEST(SimDrive, PathResolution)
{
    for (const path_case &c : path_cases) {
        SCOPED_TRACE(c.label);
        sim_reset();
        sim_add_file("C:\\WIN\\INF\\A.INF", "a");
        sim_add_file("C:\\ROOT.TXT", "r", 0x21);
        sim_set_cwd(c.cwd);
        EXPECT_EQ(sim_exists(c.path), c.exists);
        // The marker value shows that a failed call leaves the caller's variable alone.
        unsigned short attr = 0xBEEF;
        int err = dos_get_attr(c.path, &attr);
        EXPECT_EQ(c.attr < 0, err != 0);
        EXPECT_EQ(c.attr < 0 ? 0xBEEF : c.attr, attr);
    }
}

TEST(SimDrive, SetUpAndInspection)
{
    sim_reset();
    // The missing parents A and B are made on the way. Attribute 0x23 is read-only, hidden and
    // archive.
    sim_add_file("C:\\A\\B\\FILE.TXT", "bytes", 0x23);
    EXPECT_TRUE(sim_is_dir("C:\\A"));
    EXPECT_TRUE(sim_is_dir("C:\\A\\B"));
    EXPECT_FALSE(sim_is_dir("C:\\A\\B\\FILE.TXT"));
    EXPECT_EQ(sim_bytes("c:\\a\\b\\file.txt"), "bytes");
    EXPECT_EQ(sim_attr("C:\\A\\B\\FILE.TXT"), 0x23);
    EXPECT_EQ(sim_attr("C:\\A"), 0x10);
    EXPECT_EQ(sim_attr("C:\\A\\NONE"), -1);
    EXPECT_EQ(sim_bytes("C:\\A\\NONE"), "");
    EXPECT_TRUE(sim_list("C:\\NONE").empty());
    // Adding the same path again replaces bytes and attribute in the one entry, even though the
    // file was read-only.
    sim_add_file("C:\\A\\B\\FILE.TXT", "new", 0x20);
    EXPECT_EQ(sim_bytes("C:\\A\\B\\FILE.TXT"), "new");
    EXPECT_EQ(sim_list("C:\\A\\B"), sim_test_names({"FILE.TXT"}));
}

TEST(SimDrive, SetUpMistakesThrow)
{
    // Bad set-up throws instead of returning a DOS error, so a mistake in a test cannot pass for
    // simulated behaviour.
    sim_reset();
    sim_add_file("C:\\F.TXT", "x");
    EXPECT_THROW(sim_set_cwd("C:\\NONE"), std::invalid_argument);
    EXPECT_THROW(sim_set_cwd("C:\\F.TXT"), std::invalid_argument);
    EXPECT_THROW(sim_add_dir("C:\\F.TXT\\SUB"), std::invalid_argument);
    // The base name has 11 characters where 8 fit.
    EXPECT_THROW(sim_add_file("C:\\TOOLONGNAME.TXT", "x"), std::invalid_argument);
    EXPECT_THROW(sim_fail_service("delete", "C:\\F.TXT"), std::invalid_argument);
}

} // namespace
