// Raw open, read and close; the environment block.
#include "tests/sim/sim_test_support.h"

#include <gtest/gtest.h>

namespace {

// Tests the raw file handles: what they read, how they seek, which numbers they get, how they fail
// and what they leave in the transcript; the last test reads the environment block byte by byte.
// Files are put on the drive first, then opened, read and closed through the dos_*_raw calls.
// read_all reads one byte at a time until a call returns something other than 1, and appends
// "<error>" unless that was the 0 of a normal end, so a failed read can't pass for a short file.
std::string read_all(int handle)
{
    std::string bytes;
    char c;
    int got;
    while ((got = dos_read_raw(handle, &c, 1)) == 1)
        bytes += c;
    return got == 0 ? bytes : bytes + "<error>";
}

TEST(SimFiles, ReadsBytesUntranslated)
{
    sim_reset();
    // The literal is split after \x1A because the C would otherwise be taken as another hex digit.
    // The length of 8 is given because the string holds a zero byte.
    std::string bytes("A\r\nB\x1A" "C\0D", 8);
    sim_add_file("C:\\F.TXT", bytes);
    int h = dos_open_raw("c:f.txt");
    ASSERT_EQ(h, 5);
    EXPECT_EQ(read_all(h), bytes);
    // The preset value shows that a read at the end returns 0 and leaves the buffer untouched.
    char c = 'x';
    EXPECT_EQ(dos_read_raw(h, &c, 1), 0);
    EXPECT_EQ(c, 'x');
    dos_close_raw(h);
    EXPECT_EQ(dos_read_raw(h, &c, 1), -1);
}

// As function 42h: from the start, the position or the end, past the end
// too; the new position back, or -1 for a bad handle or a place before the start.
TEST(SimFiles, SeeksFromEachOrigin)
{
    sim_reset();
    sim_add_file("C:\\F.TXT", "ABCDEF");
    int h = dos_open_raw("C:\\F.TXT");
    char c = 0;
    EXPECT_EQ(dos_seek_raw(h, 5, dos_seek_start), 5);
    EXPECT_EQ(dos_read_raw(h, &c, 1), 1);
    EXPECT_EQ(c, 'F');
    // Reading the F moved the position from 5 to 6, so 4 back gives 2, where the C stands.
    EXPECT_EQ(dos_seek_raw(h, -4, dos_seek_current), 2);
    EXPECT_EQ(dos_read_raw(h, &c, 1), 1);
    EXPECT_EQ(c, 'C');
    EXPECT_EQ(dos_seek_raw(h, 0, dos_seek_end), 6);
    EXPECT_EQ(dos_read_raw(h, &c, 1), 0);
    // A position past the end is legal: 6 + 3 gives 9, and the read there returns 0 like one at
    // the end.
    EXPECT_EQ(dos_seek_raw(h, 3, dos_seek_end), 9);
    EXPECT_EQ(dos_read_raw(h, &c, 1), 0);
    EXPECT_EQ(dos_seek_raw(h, -1, dos_seek_start), -1);
    dos_close_raw(h);
    EXPECT_EQ(dos_seek_raw(h, 0, dos_seek_start), -1);
}

TEST(SimFiles, HandleKeepsTheBytesItOpened)
{
    sim_test_fresh();
    sim_add_file("C:\\F.TXT", "old");
    int h = dos_open_raw("C:\\F.TXT");
    // The delete takes away the directory entry, while the handle reads from the copy of the bytes
    // made at open.
    sim_test_run("del C:\\F.TXT");
    EXPECT_FALSE(sim_exists("C:\\F.TXT"));
    EXPECT_EQ(read_all(h), "old");
    dos_close_raw(h);
}

TEST(SimFiles, SeveralHandlesAtOnce)
{
    sim_reset();
    sim_add_file("C:\\A.TXT", "aaa");
    sim_add_file("C:\\B.TXT", "bb");
    int a = dos_open_raw("C:\\A.TXT");
    int b = dos_open_raw("C:\\B.TXT");
    int a2 = dos_open_raw("C:\\A.TXT");
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 6);
    EXPECT_EQ(a2, 7);
    char c;
    // One byte is taken from the first handle only; that "aa" is left there and "aaa" on a2 shows
    // that two handles on one file keep separate positions.
    ASSERT_EQ(dos_read_raw(a, &c, 1), 1);
    EXPECT_EQ(read_all(b), "bb");
    EXPECT_EQ(read_all(a), "aa");
    EXPECT_EQ(read_all(a2), "aaa");
    dos_close_raw(b);
    EXPECT_EQ(dos_open_raw("C:\\A.TXT"), 6);  // the lowest free handle again
}

TEST(SimFiles, HandlesRunOut)
{
    sim_reset();
    sim_add_file("C:\\A.TXT", "a");
    // Handles 5 to 19 make fifteen opens; the next would be number 20, which is handle_count, and
    // so fails with error 4.
    for (int i = 5; i < 20; i++)
        EXPECT_EQ(dos_open_raw("C:\\A.TXT"), i);
    EXPECT_EQ(dos_open_raw("C:\\A.TXT"), -1);
    EXPECT_EQ(sim_transcript().back(), "open C:\\A.TXT -> error 4");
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

TEST(SimFiles, OpenFailures)
{
    for (const open_case &c : open_failures) {
        SCOPED_TRACE(c.label);
        sim_reset();
        sim_add_dir("C:\\DIR");
        sim_add_file("C:\\BAD.TXT", "b");
        sim_fail_service("open", "c:\\bad.txt");
        EXPECT_EQ(dos_open_raw(c.path), -1);
        EXPECT_EQ(sim_transcript(), sim_test_names({c.line}));
    }
}

TEST(SimFiles, HiddenFilesOpen)
{
    sim_reset();
    // 0x27 is read-only, hidden, system and archive together; none of these bits stops an open.
    sim_add_file("C:\\H.TXT", "h", 0x27);
    int h = dos_open_raw("C:\\H.TXT");
    EXPECT_EQ(read_all(h), "h");
}

TEST(SimFiles, ReadFaultAtAnOffset)
{
    sim_reset();
    sim_add_file("C:\\A.TXT", "abcdef");
    sim_add_file("C:\\B.TXT", "xy");
    // The failing offset holds for any file handle, but B.TXT has only 2 bytes and never gets to
    // offset 3.
    sim_fail_read_at(3);
    int a = dos_open_raw("C:\\A.TXT");
    int b = dos_open_raw("C:\\B.TXT");
    EXPECT_EQ(read_all(a), "abc<error>");
    char c;
    // A failed read doesn't move the position, so the second try meets offset 3 again and the
    // transcript shows the same line twice.
    EXPECT_EQ(dos_read_raw(a, &c, 1), -1);
    EXPECT_EQ(read_all(b), "xy");
    EXPECT_EQ(sim_transcript(), sim_test_names({
        "open C:\\A.TXT -> 5",
        "open C:\\B.TXT -> 6",
        "read 5 at 3 -> error",
        "read 5 at 3 -> error",
    }));
}

TEST(SimFiles, OpenAndCloseTranscript)
{
    sim_reset();
    sim_add_file("C:\\ENVTEMP.TXT", "x");
    int h = dos_open_raw("c:envtemp.txt");
    char c;
    // The first read gets the byte and the second meets the end; reads that succeed on a file
    // handle write no transcript line.
    dos_read_raw(h, &c, 1);
    dos_read_raw(h, &c, 1);
    dos_close_raw(h);
    dos_close_raw(9);
    EXPECT_EQ(sim_transcript(), sim_test_names({"open c:envtemp.txt -> 5", "close 5", "close 9 -> error 6"}));
}

TEST(SimFiles, EnvironmentBlock)
{
    sim_reset();
    EXPECT_EQ(backend_env_byte(0), 0);
    sim_set_env({"PATH=C:\\DOS", "winbootdir=C:\\WIN"});
    // The two strings with their zeros take 12 and 18 bytes, and one more zero ends the block,
    // which makes 31.
    std::string expected("PATH=C:\\DOS\0winbootdir=C:\\WIN\0\0", 31);
    std::string block;
    for (unsigned i = 0; i < expected.size(); i++)
        block += (char)backend_env_byte(i);
    EXPECT_EQ(block, expected);
    EXPECT_EQ(backend_env_byte(31), 0);
    EXPECT_EQ(backend_env_byte(100000), 0);
    sim_set_env({});
    EXPECT_EQ(backend_env_byte(0), 0);
    EXPECT_EQ(backend_env_byte(1), 0);
}

} // namespace
