// Raw open, read and close; the environment block.
#include "tests/sim/sim_test_support.h"

#include <gtest/gtest.h>

namespace {

std::string read_all(int handle)
{
    std::string bytes;
    char c;
    int got;
    while ((got = dos_read_raw(handle, &c, 1)) == 1)
        bytes += c;
    return got == 0 ? bytes : bytes + "<error>";
}

TEST(SimFilesTest, ReadsBytesUntranslated)
{
    sim_reset();
    std::string bytes("A\r\nB\x1A" "C\0D", 8);
    sim_add_file("C:\\F.TXT", bytes);
    int h = dos_open_raw("c:f.txt");
    ASSERT_EQ(5, h);
    EXPECT_EQ(bytes, read_all(h));
    char c = 'x';
    EXPECT_EQ(0, dos_read_raw(h, &c, 1));
    EXPECT_EQ('x', c);
    dos_close_raw(h);
    EXPECT_EQ(-1, dos_read_raw(h, &c, 1));
}

TEST(SimFilesTest, HandleKeepsTheBytesItOpened)
{
    sim_test_fresh();
    sim_add_file("C:\\F.TXT", "old");
    int h = dos_open_raw("C:\\F.TXT");
    sim_test_run("del C:\\F.TXT");
    EXPECT_FALSE(sim_exists("C:\\F.TXT"));
    EXPECT_EQ("old", read_all(h));
    dos_close_raw(h);
}

TEST(SimFilesTest, SeveralHandlesAtOnce)
{
    sim_reset();
    sim_add_file("C:\\A.TXT", "aaa");
    sim_add_file("C:\\B.TXT", "bb");
    int a = dos_open_raw("C:\\A.TXT");
    int b = dos_open_raw("C:\\B.TXT");
    int a2 = dos_open_raw("C:\\A.TXT");
    EXPECT_EQ(5, a);
    EXPECT_EQ(6, b);
    EXPECT_EQ(7, a2);
    char c;
    ASSERT_EQ(1, dos_read_raw(a, &c, 1));
    EXPECT_EQ("bb", read_all(b));
    EXPECT_EQ("aa", read_all(a));
    EXPECT_EQ("aaa", read_all(a2));
    dos_close_raw(b);
    EXPECT_EQ(6, dos_open_raw("C:\\A.TXT"));  // the lowest free handle again
}

TEST(SimFilesTest, HandlesRunOut)
{
    sim_reset();
    sim_add_file("C:\\A.TXT", "a");
    for (int i = 5; i < 20; i++)
        EXPECT_EQ(i, dos_open_raw("C:\\A.TXT"));
    EXPECT_EQ(-1, dos_open_raw("C:\\A.TXT"));
    EXPECT_EQ("open C:\\A.TXT -> error 4", sim_transcript().back());
}

struct open_case {
    const char *label;
    const char *path;
    const char *line;
};

const open_case open_failures[] = {
    {"missing: file", "C:\\NONE.TXT", "open C:\\NONE.TXT -> error 2"},
    {"missing: directory", "C:\\NONE\\A.TXT", "open C:\\NONE\\A.TXT -> error 3"},
    {"kind: a directory", "C:\\DIR", "open C:\\DIR -> error 5"},
    {"fault: injected", "C:\\BAD.TXT", "open C:\\BAD.TXT -> error 5"},
};

TEST(SimFilesTest, OpenFailures)
{
    for (const open_case &c : open_failures) {
        SCOPED_TRACE(c.label);
        sim_reset();
        sim_add_dir("C:\\DIR");
        sim_add_file("C:\\BAD.TXT", "b");
        sim_fail_service("open", "c:\\bad.txt");
        EXPECT_EQ(-1, dos_open_raw(c.path));
        EXPECT_EQ(sim_test_names({c.line}), sim_transcript());
    }
}

TEST(SimFilesTest, HiddenFilesOpen)
{
    sim_reset();
    sim_add_file("C:\\H.TXT", "h", 0x27);
    int h = dos_open_raw("C:\\H.TXT");
    EXPECT_EQ("h", read_all(h));
}

TEST(SimFilesTest, ReadFaultAtAnOffset)
{
    sim_reset();
    sim_add_file("C:\\A.TXT", "abcdef");
    sim_add_file("C:\\B.TXT", "xy");
    sim_fail_read_at(3);
    int a = dos_open_raw("C:\\A.TXT");
    int b = dos_open_raw("C:\\B.TXT");
    EXPECT_EQ("abc<error>", read_all(a));
    char c;
    EXPECT_EQ(-1, dos_read_raw(a, &c, 1));
    EXPECT_EQ("xy", read_all(b));
    EXPECT_EQ(sim_test_names({
                  "open C:\\A.TXT -> 5",
                  "open C:\\B.TXT -> 6",
                  "read 5 at 3 -> error",
                  "read 5 at 3 -> error",
              }),
              sim_transcript());
}

TEST(SimFilesTest, OpenAndCloseTranscript)
{
    sim_reset();
    sim_add_file("C:\\ENVTEMP.TXT", "x");
    int h = dos_open_raw("c:envtemp.txt");
    char c;
    dos_read_raw(h, &c, 1);
    dos_read_raw(h, &c, 1);
    dos_close_raw(h);
    dos_close_raw(9);
    EXPECT_EQ(sim_test_names({"open c:envtemp.txt -> 5", "close 5", "close 9 -> error 6"}), sim_transcript());
}

TEST(SimFilesTest, EnvironmentBlock)
{
    sim_reset();
    EXPECT_EQ(0, dos_env_byte(0));
    sim_set_env({"PATH=C:\\DOS", "winbootdir=C:\\WIN"});
    std::string expected("PATH=C:\\DOS\0winbootdir=C:\\WIN\0\0", 31);
    std::string block;
    for (unsigned i = 0; i < expected.size(); i++)
        block += (char)dos_env_byte(i);
    EXPECT_EQ(expected, block);
    EXPECT_EQ(0, dos_env_byte(31));
    EXPECT_EQ(0, dos_env_byte(100000));
    sim_set_env({});
    EXPECT_EQ(0, dos_env_byte(0));
    EXPECT_EQ(0, dos_env_byte(1));
}

} // namespace
