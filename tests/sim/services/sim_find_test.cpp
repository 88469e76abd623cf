// Find first and find next: mask rules, the record, and searches over a changing directory.
#include "tests/sim/sim_test_support.h"

#include <gtest/gtest.h>

namespace {

// Checks find first and find next on small directories: which entries a mask lets through, what
// gets written to the record, and how a search goes on while files come and go. dos_find_first
// stores the whole search in the dos_find_record and dos_find_next continues from it, so a test
// has to hand the same record, or a copy of it, to the next call. Changes in mid-search are mostly
// made with interpreter commands through sim_test_run. Errors are compared as DOS numbers through
// dos_error: 18 for no more files, 3 for a missing path and 5 for an injected fault.
struct mask_case {
    const char *label;
    unsigned attr;
    unsigned mask;
    bool found;
};

// Hidden (0x02), system (0x04) and label (0x08) each need their own bit in the mask, while
// read-only and archive don't matter. So 0x06 with mask 2 is skipped for its system bit. Mask 8
// finds the label alone and not a plain file.
const mask_case mask_cases[] = {
    {"plain: mask 0 finds a plain file", 0x00, 0, true},
    {"plain: mask 0 finds an archive file", 0x20, 0, true},
    {"plain: mask 0 finds a read-only file", 0x21, 0, true},
    {"plain: mask 0 skips a hidden file", 0x22, 0, false},
    {"plain: mask 0 skips a system file", 0x24, 0, false},
    {"plain: mask 0 skips a label", 0x08, 0, false},
    {"all: mask 7 finds a hidden file", 0x22, 7, true},
    {"all: mask 7 finds a system file", 0x24, 7, true},
    {"all: mask 7 finds hidden, system and read-only", 0x27, 7, true},
    {"all: mask 7 skips a label", 0x08, 7, false},
    {"some: mask 2 finds hidden", 0x02, 2, true},
    {"some: mask 2 skips hidden and system", 0x06, 2, false},
    {"some: mask 4 skips hidden", 0x02, 4, false},
    {"label: mask 8 finds the label", 0x08, 8, true},
    {"label: mask 8 skips a file", 0x20, 8, false},
};

TEST(SimFind, MaskRules)
{
    for (const mask_case &c : mask_cases) {
        SCOPED_TRACE(c.label);
        sim_reset();
        sim_add_file("C:\\ENTRY.INF", "", c.attr);
        dos_find_record rec;
        // ENTRY.INF is the only file added and fits *.*, so a result of 18 means that the mask
        // kept it out.
        EXPECT_EQ(dos_error(dos_find_first("C:\\*.*", c.mask, &rec)), c.found ? 0 : 18);
    }
}

TEST(SimFind, DirectoriesOnlyWithTheirBit)
{
    sim_reset();
    // The directory's name fits *.inf, so only its attribute decides whether it is found.
    sim_add_dir("C:\\W\\INF\\SUB.INF");
    dos_find_record rec;
    EXPECT_EQ(dos_error(dos_find_first("C:\\W\\INF\\*.inf", 0, &rec)), 18);
    // Mask 7 covers read-only, hidden and system, but not the directory bit, so the result is the
    // same as with mask 0.
    EXPECT_EQ(dos_error(dos_find_first("C:\\W\\INF\\*.inf", 7, &rec)), 18);
    ASSERT_EQ(dos_find_first("C:\\W\\INF\\*.inf", dos_attr_directory, &rec), 0);
    EXPECT_STREQ(rec.name, "SUB.INF");
    EXPECT_EQ(rec.attr, dos_attr_directory);
}

TEST(SimFind, RecordIsFilled)
{
    sim_reset();
    sim_add_file("C:\\D\\LONGNAME.INF", "12345", 0x21);
    sim_add_file("C:\\D\\AB", "", 0x20);
    // The second record is never passed to a call; it lies right behind the first and keeps its
    // 0x5A bytes unless a write runs over the end.
    dos_find_record rec[2];
    std::memset(rec, 0x5A, sizeof rec);
    ASSERT_EQ(dos_find_first("c:\\d\\*.*", 0, &rec[0]), 0);
    EXPECT_EQ(rec[0].attr, 0x21);
    EXPECT_EQ(rec[0].size, 5u);
    // Time and date are constants in sim_find.cpp, so records don't depend on the clock. DOS packs
    // hours from bit 11, months from bit 5 and years from bit 9.
    EXPECT_EQ(rec[0].time, 12 << 11);
    EXPECT_EQ(rec[0].date, (15 << 9) | (8 << 5) | 24);
    // An 8.3 name of full length has 12 characters, and its zero is the 13th byte.
    EXPECT_EQ(std::memcmp(rec[0].name, "LONGNAME.INF\0", 13), 0);
    ASSERT_EQ(dos_find_next(&rec[0]), 0);
    // The shorter name follows a longer one in the same record, so the zeros show that the rest of
    // LONGNAME.INF was cleared.
    EXPECT_EQ(std::memcmp(rec[0].name, "AB\0\0\0\0\0\0\0\0\0\0\0", 13), 0);
    EXPECT_EQ(rec[0].size, 0u);
    const unsigned char *sentinel = (const unsigned char *)&rec[1];
    for (size_t i = 0; i < sizeof rec[1]; i++)
        EXPECT_EQ(sentinel[i], 0x5A) << "byte " << i << " after the record";
}

TEST(SimFind, NoMatchAndMissingDirectory)
{
    sim_reset();
    sim_add_dir("C:\\W\\INF");
    dos_find_record rec;
    std::memset(&rec, 0x5A, sizeof rec);
    EXPECT_EQ(dos_error(dos_find_first("C:\\W\\INF\\*.inf", 7, &rec)), 18);
    // A search without a match leaves the name field as it was, so callers must go by the result
    // and not by the name.
    EXPECT_EQ((unsigned char)rec.name[0], 0x5A);
    // The failed find first has marked the search as over in the record, and find next answers 18
    // from that mark.
    EXPECT_EQ(dos_error(dos_find_next(&rec)), 18);
    // A missing directory gives 3, unlike the 18 for an existing directory without a match.
    EXPECT_EQ(dos_error(dos_find_first("C:\\W\\NONE\\*.inf", 7, &rec)), 3);
    EXPECT_EQ(dos_error(dos_find_first("C:\\W\\INF\\X\\*.inf", 7, &rec)), 3);
    // The path ends in a backslash and leaves no name to search for, which counts as no match.
    EXPECT_EQ(dos_error(dos_find_first("C:\\W\\INF\\", 7, &rec)), 18);
}

TEST(SimFind, FreshZeroRecordFindsNothingNext)
{
    sim_reset();
    sim_add_file("C:\\A.INF", "");
    dos_find_record rec;
    // With all bytes zero the drive byte isn't 3, so find next gives up before it looks for a
    // directory.
    std::memset(&rec, 0, sizeof rec);
    EXPECT_EQ(dos_error(dos_find_next(&rec)), 18);
}

// The move-out pass: each found file is copied away and deleted before find next.
TEST(SimFind, NextGoesOnWhileFilesAreDeleted)
{
    sim_test_fresh();
    for (const char *name : {"A.INF", "B.TXT", "C.INF", "D.INF"})
        sim_add_file(std::string("C:\\W\\INF\\") + name, name);
    sim_test_run("md C:\\W\\INF\\TEMP");
    std::vector<std::string> found;
    dos_find_record rec;
    // The search goes on by slot number, so deleting the file just found doesn't shift those still
    // to come. TEMP isn't found itself, since mask 7 lacks the directory bit.
    for (int err = dos_find_first("C:\\W\\INF\\*.inf", 7, &rec); err == 0; err = dos_find_next(&rec)) {
        found.push_back(rec.name);
        sim_test_run(std::string("copy C:\\W\\INF\\") + rec.name + " C:\\W\\INF\\TEMP");
        sim_test_run(std::string("del C:\\W\\INF\\") + rec.name);
    }
    EXPECT_EQ(found, sim_test_names({"A.INF", "C.INF", "D.INF"}));
    EXPECT_EQ(sim_list("C:\\W\\INF"), sim_test_names({"B.TXT", "TEMP"}));
    EXPECT_EQ(sim_list("C:\\W\\INF\\TEMP"), sim_test_names({"A.INF", "C.INF", "D.INF"}));
}

// A file created in a slot before the search position is not seen; one
// appended after it is, as on a FAT directory.
TEST(SimFind, NextSeesOnlySlotsAfterTheLastMatch)
{
    sim_test_fresh();
    sim_add_file("C:\\W\\A.INF", "a");
    sim_add_file("C:\\W\\B.INF", "b");
    dos_find_record rec;
    ASSERT_EQ(dos_find_first("C:\\W\\*.INF", 0, &rec), 0);
    ASSERT_EQ(dos_find_next(&rec), 0);
    EXPECT_STREQ(rec.name, "B.INF");
    sim_test_run("del C:\\W\\A.INF");
    sim_test_run("copy C:\\COMMAND.COM C:\\W\\FRONT.INF");  // takes A's slot
    sim_test_run("copy C:\\COMMAND.COM C:\\W\\BACK.INF");   // appended
    // sim_list gives slot order: FRONT.INF is in slot 0, B.INF in 1 and BACK.INF in 2. The last
    // match was slot 1, so the next call starts at 2 and misses FRONT.INF.
    EXPECT_EQ(sim_list("C:\\W"), sim_test_names({"FRONT.INF", "B.INF", "BACK.INF"}));
    ASSERT_EQ(dos_find_next(&rec), 0);
    EXPECT_STREQ(rec.name, "BACK.INF");
    EXPECT_EQ(dos_error(dos_find_next(&rec)), 18);
    // The end of the search is stored in the record, so asking again gives 18 again.
    EXPECT_EQ(dos_error(dos_find_next(&rec)), 18);
}

TEST(SimFind, RemovedDirectoryEndsTheSearch)
{
    sim_test_fresh();
    sim_add_file("C:\\W\\T\\A.INF", "a");
    sim_add_file("C:\\W\\T\\B.INF", "b");
    dos_find_record rec;
    ASSERT_EQ(dos_find_first("C:\\W\\T\\*.INF", 0, &rec), 0);
    sim_test_run("del C:\\W\\T\\A.INF");
    sim_test_run("del C:\\W\\T\\B.INF");
    sim_test_run("rd C:\\W\\T");
    sim_add_file("C:\\W\\T\\C.INF", "c");  // a new directory of the same name
    // The record holds the directory's id and not its path, so the search isn't taken up in the
    // new directory at the old path.
    EXPECT_EQ(dos_error(dos_find_next(&rec)), 18);
}

// Everything a search needs is in the record: two records, and a copy of
// one, go on independently.
TEST(SimFind, SearchStateLivesInTheRecord)
{
    sim_reset();
    for (const char *name : {"A.INF", "B.INF", "C.INF"})
        sim_add_file(std::string("C:\\ONE\\") + name, "");
    for (const char *name : {"X.TXT", "Y.TXT"})
        sim_add_file(std::string("C:\\TWO\\") + name, "");
    dos_find_record one, two, copy;
    ASSERT_EQ(dos_find_first("C:\\ONE\\*.INF", 0, &one), 0);
    ASSERT_EQ(dos_find_first("C:\\TWO\\*.TXT", 0, &two), 0);
    // The copy is made while A.INF is the last match, so it still gives B.INF after the original
    // has moved on.
    std::memcpy(&copy, &one, sizeof one);
    ASSERT_EQ(dos_find_next(&one), 0);
    EXPECT_STREQ(one.name, "B.INF");
    ASSERT_EQ(dos_find_next(&two), 0);
    EXPECT_STREQ(two.name, "Y.TXT");
    ASSERT_EQ(dos_find_next(&copy), 0);
    EXPECT_STREQ(copy.name, "B.INF");
    ASSERT_EQ(dos_find_next(&one), 0);
    EXPECT_STREQ(one.name, "C.INF");
    EXPECT_EQ(dos_error(dos_find_next(&two)), 18);
    EXPECT_EQ(dos_error(dos_find_next(&one)), 18);
}

TEST(SimFind, CurrentDirectorySearch)
{
    sim_reset();
    sim_add_file("C:\\SRC\\NETINF.INF", "n");
    sim_add_file("C:\\NETINF.INF", "root", 0x22);
    dos_find_record rec;
    // The hidden file in the root has the right name, but mask 0 skips it.
    EXPECT_EQ(dos_error(dos_find_first("NETINF.INF", 0, &rec)), 18);
    sim_set_cwd("C:\\SRC");
    ASSERT_EQ(dos_find_first("NETINF.INF", 0, &rec), 0);
    // Size 1 proves that the file in C:\SRC was found, since the one in the root has 4 bytes.
    EXPECT_EQ(rec.size, 1u);
}

TEST(SimFind, InjectedFault)
{
    sim_reset();
    sim_add_file("C:\\W\\INF\\ABC.INF", "");
    // The fault is tied to the pattern, in either case of letters, and not to the files it would
    // find: the full name of the same file works below.
    sim_fail_service("find_first", "c:\\w\\inf\\*.INF");
    dos_find_record rec;
    EXPECT_EQ(dos_error(dos_find_first("C:\\W\\INF\\*.inf", 7, &rec)), 5);
    EXPECT_EQ(dos_find_first("C:\\W\\INF\\ABC.INF", 7, &rec), 0);
    EXPECT_EQ(sim_transcript_text(),
              "find_first C:\\W\\INF\\*.inf 7 -> error 5\n"
              "find_first C:\\W\\INF\\ABC.INF 7 -> ABC.INF\n");
}

TEST(SimFind, Transcript)
{
    sim_reset();
    sim_add_file("C:\\W\\INF\\ABC.INF", "");
    dos_find_record rec;
    dos_find_first("C:\\W\\INF\\*.inf", 7, &rec);
    dos_find_next(&rec);
    dos_find_first("C:\\W\\NONE\\*.inf", 7, &rec);
    dos_find_first("C:\\W\\*.inf", 0, &rec);
    // The pattern stands as the caller wrote it, followed by the mask in decimal. Error 18 is
    // written as "none" and other errors by number; the last search gives "none" because C:\W
    // holds only a directory.
    EXPECT_EQ(sim_transcript(), sim_test_names({
        "find_first C:\\W\\INF\\*.inf 7 -> ABC.INF",
        "find_next -> none",
        "find_first C:\\W\\NONE\\*.inf 7 -> error 3",
        "find_first C:\\W\\*.inf 0 -> none",
    }));
}

} // namespace
