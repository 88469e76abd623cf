// Damaged states: a directory over a free cluster or over other bytes, a file
// over a freed chain, the allocation that takes free clusters, the critical
// errors that reading freed data raises, and directories' own chains grown
// over a freed entry or looping.
#include "tests/sim/sim_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Each test builds one damaged state, through damaged_temp, damaged_file or a direct sim_add_
// call, then runs commands or raw reads against it and checks what the directory or file shows
// afterwards. The state set up starts from sim_test_fresh, so nothing carries over between tests.
// The passed_by count says how many allocations leave the damaged clusters alone before the next
// one takes them, and sim_on_free_clusters tells the two phases apart. The bytes that land in the
// directory are laid out as directory entries, so they can be read back as a listing.
const char temp[] = "C:\\W\\INF\\TEMP";

// Names a search of the directory returns, "." and ".." too, in order.
std::vector<std::string> found_in(const std::string &dir)
{
    std::vector<std::string> names;
    dos_find_record rec;
    // Mask 0x17 adds read-only, hidden, system and directory entries. The volume bit 8 stays out,
    // as with it a search finds only labels. A failing first search gives an empty list.
    for (int r = dos_find_first((dir + "\\*.*").c_str(), 0x17, &rec); r == 0; r = dos_find_next(&rec))
        names.push_back(rec.name);
    return names;
}

const std::string junk_bytes = sim_test_record("JUNK", "INF", 0x20) + sim_test_record("OTHER", "TXT", 0x21);

// Set-up calls to sim_add_file do not count as allocations: tests add files after this and still
// have all their passes.
void damaged_temp(int passed_by)
{
    sim_test_fresh();
    sim_add_file("C:\\SRC.TXT", junk_bytes);
    sim_add_file("C:\\EMPTY.TXT", "");
    sim_add_dir_on_free_cluster(temp, passed_by);
}

TEST(SimDamage, DirectoryOnAFreeClusterLooksSoundUntilTaken)
{
    damaged_temp(0);
    EXPECT_EQ(found_in(temp), sim_test_names({".", ".."}));
    // Writing no byte allocates nothing.
    EXPECT_EQ(sim_test_run("type C:\\EMPTY.TXT > C:\\W\\E.TXT"), "");
    // The refused md stops before it allocates, so the cluster must still be free afterwards.
    EXPECT_EQ(sim_test_run("md C:\\W\\INF\\TEMP"), "Directory already exists\r\n");
    EXPECT_TRUE(sim_on_free_clusters(temp));
    // With passed_by 0, this first write of any bytes takes TEMP's cluster. The copy itself is
    // sound, but TEMP now reads the same 64 bytes as two entries.
    EXPECT_EQ(sim_test_run("copy C:\\SRC.TXT C:\\W"), "        1 File(s) copied\r\n");
    EXPECT_EQ(sim_bytes("C:\\W\\SRC.TXT"), junk_bytes);
    EXPECT_FALSE(sim_on_free_clusters(temp));
    EXPECT_EQ(found_in(temp), sim_test_names({"JUNK.INF", "OTHER.TXT"}));
    EXPECT_TRUE(sim_is_junk(temp, "JUNK.INF"));
    EXPECT_FALSE(sim_is_junk("C:\\W", "SRC.TXT"));
    // The dot entries went with the old contents, and rd refuses a directory whose first entry is
    // not ".".
    EXPECT_EQ(sim_test_run("rd C:\\W\\INF\\TEMP"), "Invalid path, not directory,\r\nor directory not empty\r\n");
    EXPECT_TRUE(sim_is_dir(temp));
}

TEST(SimDamage, AllocationsPassTheFreeClusterBy)
{
    for (int passed_by : {1, 2}) {
        SCOPED_TRACE(passed_by);
        damaged_temp(passed_by);
        for (int i = 0; i < passed_by; i++) {
            sim_test_run("copy C:\\SRC.TXT C:\\W\\S" + std::to_string(i) + ".TXT");
            EXPECT_EQ(found_in(temp), sim_test_names({".", ".."}));
        }
        // A new directory allocates too, and its cluster receives its "." and ".." entries. After
        // one or two copies have used up the passes, md is the allocation that takes TEMP's
        // cluster.
        sim_test_run("md C:\\W\\NEW");
        EXPECT_TRUE(sim_is_dir("C:\\W\\NEW"));
        EXPECT_FALSE(sim_on_free_clusters(temp));
        // TEMP now holds the dot entries of NEW, which sim_list leaves out, so the listing is
        // empty.
        EXPECT_TRUE(sim_list(temp).empty());
    }
}

TEST(SimDamage, RemovedBeforeItIsTakenLeavesNothingBehind)
{
    damaged_temp(0);
    // The damage belongs to the directory's entry, so rd removes it too. The md after it makes a
    // sound directory that the later copy cannot touch.
    EXPECT_EQ(sim_test_run("rd C:\\W\\INF\\TEMP"), "");
    EXPECT_EQ(sim_test_run("md C:\\W\\INF\\TEMP"), "");
    sim_test_run("copy C:\\SRC.TXT C:\\W");
    EXPECT_EQ(found_in(temp), sim_test_names({".", ".."}));
}

// MS-DOS 4 cut in the last rd: the next run moves a file into TEMP, and the
// copy back is given TEMP's own cluster; nothing is left in TEMP to bring back.
TEST(SimDamage, CopyBackTakesTheHoldingDirectorysCluster)
{
    damaged_temp(2);
    sim_add_file("C:\\W\\INF\\A.INF", junk_bytes);
    sim_add_file("C:\\W\\INF\\B.INF", "bbb");
    // The two copies use up both passes and the dels allocate nothing, so the copy back is the
    // third allocation.
    for (const char *line : {"copy C:\\W\\INF\\A.INF C:\\W\\INF\\TEMP", "del C:\\W\\INF\\A.INF",
                             "copy C:\\W\\INF\\B.INF C:\\W\\INF\\TEMP", "del C:\\W\\INF\\B.INF"})
        sim_test_run(line);
    EXPECT_EQ(sim_list(temp), sim_test_names({"A.INF", "B.INF"}));
    sim_test_run("copy C:\\W\\INF\\TEMP\\A.INF C:\\W\\INF");
    EXPECT_EQ(sim_bytes("C:\\W\\INF\\A.INF"), junk_bytes);
    EXPECT_EQ(found_in(temp), sim_test_names({"JUNK.INF", "OTHER.TXT"}));
    // The original B.INF was deleted above, so with TEMP's listing replaced no copy of it is left.
    EXPECT_FALSE(sim_exists("C:\\W\\INF\\TEMP\\B.INF"));
}

// A file written into the damaged directory itself: its entry is overwritten by its own bytes.
TEST(SimDamage, FileWrittenIntoTheDirectoryOverwritesItsOwnEntry)
{
    damaged_temp(0);
    // COPY places the new entry in TEMP first and allocates for its bytes after that, so the bytes
    // replace the listing that already includes SRC.TXT.
    sim_test_run("copy C:\\SRC.TXT C:\\W\\INF\\TEMP");
    EXPECT_EQ(found_in(temp), sim_test_names({"JUNK.INF", "OTHER.TXT"}));
    EXPECT_FALSE(sim_is_junk(temp, "SRC.TXT"));
}

TEST(SimDamage, ClusterBytesEndAtAZeroAndSkipDeletedEntries)
{
    damaged_temp(0);
    std::string bytes = sim_test_record("ONE", "", 0x20) + sim_test_record("\xE5WO", "INF", 0x20) + sim_test_record("THREE", "INF", 0x20) +
                        std::string(32, '\0') + sim_test_record("AFTER", "END", 0x20);
    sim_add_file("C:\\SRC.TXT", bytes);
    sim_test_run("copy C:\\SRC.TXT C:\\W");
    EXPECT_EQ(sim_list(temp), sim_test_names({"ONE", "THREE.INF"}));
}

TEST(SimDamage, DirectoryOverOtherBytes)
{
    sim_test_fresh();
    sim_add_file("C:\\SRC.TXT", "s");
    sim_add_dir_over_other_bytes(temp, {"COMSPEC=C", "A.INF"});
    EXPECT_EQ(found_in(temp), sim_test_names({"COMSPEC=C", "A.INF"}));
    dos_find_record rec;
    // COMSPEC=C has no extension, so *.INF passes it by and the first hit is A.INF.
    ASSERT_EQ(dos_find_first("C:\\W\\INF\\TEMP\\*.INF", 7, &rec), 0);
    EXPECT_STREQ(rec.name, "A.INF");
    EXPECT_EQ(sim_test_run("rd C:\\W\\INF\\TEMP"), "Invalid path, not directory,\r\nor directory not empty\r\n");
    EXPECT_EQ(sim_test_run("md C:\\W\\INF\\TEMP"), "Directory already exists\r\n");
    sim_test_run("copy C:\\SRC.TXT C:\\W\\INF\\TEMP");
    // This directory is not over a free cluster, so the copy leaves its names alone, and with no
    // free slot the new entry goes at the end.
    EXPECT_EQ(found_in(temp), sim_test_names({"COMSPEC=C", "A.INF", "SRC.TXT"}));
    EXPECT_TRUE(sim_is_junk(temp, "A.INF"));
    EXPECT_FALSE(sim_is_junk(temp, "SRC.TXT"));
}

// rd takes only a directory that starts with "." then "..".
TEST(SimDamage, RdNeedsTheTwoDotEntriesFirst)
{
    // The second case has both names in the wrong order; the last two have fewer than two entries.
    const struct {
        std::vector<std::string> junk;
        bool removed;
    } cases[] = {{{".", ".."}, true}, {{"..", "."}, false}, {{"."}, false}, {{}, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.junk.size());
        sim_test_fresh();
        sim_add_dir_over_other_bytes(temp, c.junk);
        sim_test_run("rd C:\\W\\INF\\TEMP");
        EXPECT_EQ(sim_exists(temp), !c.removed);
    }
}

// One cluster of the default 2048 bytes, and a chain of two.
const std::string chain_bytes(300, 'd'), long_chain_bytes = std::string(2048, 'd') + std::string(952, 'e');

void damaged_file(int passed_by = 0, const std::string &bytes = chain_bytes)
{
    sim_test_fresh();
    sim_add_file("C:\\SRC.TXT", "new bytes");
    sim_add_file_over_freed_chain("C:\\W\\INF\\D.INF", bytes, 0x20, passed_by);
}

// DOS finds a file's first cluster in its entry and the others in the FAT,
// so only a read that needs the second cluster meets the freed link.
TEST(SimDamage, ReadingAFreedChainWaitsAtThePromptUnlessCaught)
{
    damaged_file(0, long_chain_bytes);
    int h = dos_open_raw("C:\\W\\INF\\D.INF");
    ASSERT_GE(h, 5);
    char buf[4];
    EXPECT_EQ(dos_read_raw(h, buf, sizeof buf), 4);
    EXPECT_EQ(dos_seek_raw(h, 2046, dos_seek_start), 2046);
    EXPECT_THROW(dos_read_raw(h, buf, sizeof buf), sim_prompt_waits);
    EXPECT_NE(sim_console().find("General failure reading drive C\r\nAbort, Retry, Ignore, Fail?"), std::string::npos);
    EXPECT_NE(sim_transcript().back().find("waits at"), std::string::npos);

    dos_catch_critical();
    EXPECT_EQ(dos_critical_drive(), 0);
    EXPECT_EQ(dos_read_raw(h, buf, sizeof buf), -1);
    EXPECT_EQ(dos_critical_drive(), 'C');
    EXPECT_EQ(sim_transcript().back(), "read 5 -> critical error, failed");
    EXPECT_EQ(dos_read_raw(h, buf, 2), 2);
    EXPECT_EQ(std::string(buf, 2), "dd");
    dos_close_raw(h);
    // Opening reads only the directory; the size stays the entry's.
    dos_find_record rec;
    ASSERT_EQ(dos_find_first("C:\\W\\INF\\D.INF", 7, &rec), 0);
    EXPECT_EQ(rec.size, long_chain_bytes.size());
    dos_release_critical();
    h = dos_open_raw("C:\\W\\INF\\D.INF");
    EXPECT_EQ(dos_seek_raw(h, -1, dos_seek_end), long(long_chain_bytes.size()) - 1);
    EXPECT_THROW(dos_read_raw(h, buf, 1), sim_prompt_waits);
}

// Its one cluster is where its entry says, with its old bytes in it.
TEST(SimDamage, AFreedClusterOfOneReadsItsOldBytes)
{
    damaged_file();
    int h = dos_open_raw("C:\\W\\INF\\D.INF");
    char buf[400];
    EXPECT_EQ(dos_read_raw(h, buf, sizeof buf), int(chain_bytes.size()));
    EXPECT_EQ(std::string(buf, chain_bytes.size()), chain_bytes);
    EXPECT_EQ(sim_test_run("type C:\\W\\INF\\D.INF"), chain_bytes);
    EXPECT_EQ(sim_test_run("copy C:\\W\\INF\\D.INF C:\\W"), "        1 File(s) copied\r\n");
    EXPECT_EQ(sim_bytes("C:\\W\\D.INF"), chain_bytes);
}

TEST(SimDamage, InterpreterPromptsEvenWhenTheProgramCatches)
{
    for (const char *line : {"copy C:\\W\\INF\\D.INF C:\\W", "type C:\\W\\INF\\D.INF > C:\\W\\D.INF",
                             "type C:\\W\\INF\\D.INF"}) {
        SCOPED_TRACE(line);
        damaged_file(0, long_chain_bytes);
        dos_catch_critical();
        EXPECT_THROW(sim_test_run(line), sim_prompt_waits);
        EXPECT_EQ(dos_critical_drive(), 0);
    }
}

// Its clusters are free already: deleting it makes no room.
TEST(SimDamage, FreedChainGivesNoRoomBack)
{
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged);
        sim_test_fresh();
        sim_add_file("C:\\SRC.TXT", std::string(150, 's'));
        if (damaged)
            sim_add_file_over_freed_chain("C:\\W\\D.INF", chain_bytes, 0x20, 5);
        else
            sim_add_file("C:\\W\\D.INF", chain_bytes);
        // Deleting the sound file gives back at least 300 bytes, so the 150-byte copy fits.
        // Deleting the damaged one gives nothing, and 100 free bytes are too few.
        sim_set_free_bytes(100);
        EXPECT_EQ(sim_test_run("del C:\\W\\D.INF"), "");
        sim_test_run("copy C:\\SRC.TXT C:\\W");
        EXPECT_EQ(sim_exists("C:\\W\\SRC.TXT"), !damaged);
    }
}

TEST(SimDamage, AllocationTakesTheFreedChain)
{
    for (int passed_by : {0, 1}) {
        SCOPED_TRACE(passed_by);
        damaged_file(passed_by);
        // One copy more than passed_by: the file is still over free clusters before each copy and
        // taken after the last.
        for (int i = 0; i <= passed_by; i++) {
            EXPECT_TRUE(sim_on_free_clusters("C:\\W\\INF\\D.INF"));
            sim_test_run("copy C:\\SRC.TXT C:\\W\\S" + std::to_string(i) + ".TXT");
        }
        EXPECT_FALSE(sim_on_free_clusters("C:\\W\\INF\\D.INF"));
        std::string now = "new bytes";
        // The entry keeps its size of 300, so the file reads as 9 new bytes and 291 zeros.
        now.resize(chain_bytes.size(), '\0');
        EXPECT_EQ(sim_bytes("C:\\W\\INF\\D.INF"), now);
        EXPECT_EQ(sim_test_run("type C:\\W\\INF\\D.INF"), now);
    }
}

// A copy written over it replaces the entry's chain with a sound one.
TEST(SimDamage, WrittenOverIsSound)
{
    damaged_file();
    sim_test_run("copy C:\\SRC.TXT C:\\W\\INF\\D.INF");
    // Writing over the entry clears its free-chain mark before allocating, so the new bytes are
    // its own.
    EXPECT_FALSE(sim_on_free_clusters("C:\\W\\INF\\D.INF"));
    int h = dos_open_raw("C:\\W\\INF\\D.INF");
    char buf[16];
    EXPECT_EQ(dos_read_raw(h, buf, sizeof buf), 9);
}

TEST(SimDamage, KeptOnReboot)
{
    damaged_file();
    // Both kinds of damage are set up, since a reboot must leave what is on the disk as it was.
    sim_add_dir_on_free_cluster(temp);
    sim_reboot();
    EXPECT_TRUE(sim_on_free_clusters("C:\\W\\INF\\D.INF"));
    EXPECT_TRUE(sim_on_free_clusters(temp));
}

// FAT32 keeps a first cluster's high word at offset 20 of the entry; FAT16
// has none there.
TEST(SimDamage, JunkEntriesHaveTheHighWordOfTheirFirstClusterOnFat32)
{
    std::string bytes = sim_test_record("JUNK", "INF", 0x20);
    bytes[20] = 1;
    bytes[26] = 0x34;
    bytes[27] = 0x12;
    for (sim_drive_kind kind : {sim_fat16, sim_fat32}) {
        SCOPED_TRACE(kind);
        sim_test_fresh();
        sim_set_drive_kind(kind);
        sim_add_file("C:\\SRC.TXT", bytes);
        sim_add_dir_on_free_cluster(temp);
        sim_test_run("copy C:\\SRC.TXT C:\\W");
        EXPECT_EQ(sim_chain("C:\\W\\INF\\TEMP\\JUNK.INF"),
                  std::vector<unsigned long>({kind == sim_fat32 ? 0x11234ul : 0x1234ul}));
    }
}

// TEMP\FONTS.INF cut in its del after the FAT write; W\INF then took its
// cluster for a new slot.
void grown_inf_dir(sim_drive_kind kind)
{
    sim_test_fresh();
    sim_set_drive_kind(kind);
    sim_add_file("C:\\W\\INF\\A.INF", "aaa");
    sim_add_file("C:\\SRC.TXT", "s");
    sim_add_dir(temp);
    sim_add_file_over_freed_chain("C:\\W\\INF\\TEMP\\FONTS.INF", "fonts");
    sim_grow_dir_over_freed_entry("C:\\W\\INF", "C:\\W\\INF\\TEMP\\FONTS.INF");
}

TEST(SimDamage, ADirectoryGrownOverTheClusterAFreedEntryNames)
{
    for (sim_drive_kind kind : {sim_fat12, sim_fat16, sim_fat32}) {
        SCOPED_TRACE(kind);
        grown_inf_dir(kind);
        const std::vector<unsigned long> inf = sim_chain("C:\\W\\INF"), fonts = sim_chain(temp + std::string("\\FONTS.INF"));
        ASSERT_EQ(inf.size(), 2u);
        EXPECT_EQ(fonts, std::vector<unsigned long>({inf[1]}));
        EXPECT_FALSE(sim_on_free_clusters("C:\\W\\INF\\TEMP\\FONTS.INF"));
        EXPECT_EQ(sim_bytes("C:\\W\\INF\\TEMP\\FONTS.INF"), std::string(5, '\0'));
        EXPECT_EQ(sim_list("C:\\W\\INF"), sim_test_names({"A.INF", "TEMP"}));
        // Its cluster is the directory's now: no allocation gives it out.
        sim_test_run("copy C:\\SRC.TXT C:\\W\\INF\\TEMP");
        sim_test_run("copy C:\\SRC.TXT C:\\W\\INF");
        EXPECT_EQ(sim_chain("C:\\W\\INF"), inf);
        EXPECT_NE(sim_chain("C:\\W\\INF\\SRC.TXT"), fonts);
        EXPECT_NE(sim_chain("C:\\W\\INF\\TEMP\\SRC.TXT"), fonts);
        EXPECT_THROW(sim_set_cluster_bytes(512), std::invalid_argument);
    }
}

TEST(SimDamage, ADirectoryChainThatLoopsBackOnItself)
{
    // One cluster linked to itself; two, the second linked to the first.
    for (bool grown : {false, true}) {
        SCOPED_TRACE(grown);
        if (grown) {
            grown_inf_dir(sim_fat16);
        } else {
            sim_test_fresh();
            sim_add_file("C:\\W\\INF\\A.INF", "aaa");
        }
        const std::vector<unsigned long> inf = sim_chain("C:\\W\\INF");
        EXPECT_EQ(inf.size(), grown ? 2u : 1u);
        sim_loop_dir_chain("C:\\W\\INF");
        EXPECT_EQ(sim_chain("C:\\W\\INF"), inf);
        EXPECT_EQ(sim_list("C:\\W\\INF").front(), "A.INF");
        EXPECT_THROW(sim_set_drive_kind(sim_fat32), std::invalid_argument);
    }
    // An empty one is removed, its chain freed without end.
    sim_test_fresh();
    sim_add_dir(temp);
    sim_loop_dir_chain(temp);
    const std::vector<unsigned long> was = sim_chain(temp);
    EXPECT_EQ(sim_test_run("rd C:\\W\\INF\\TEMP"), "");
    EXPECT_FALSE(sim_exists(temp));
    sim_test_run("copy C:\\COMMAND.COM C:\\W\\X.TXT");
    EXPECT_EQ(sim_chain("C:\\W\\X.TXT"), was);
}

// The root has a chain only on FAT32; a directory grows only over a freed entry.
TEST(SimDamage, DirectoryChainDamageNeedsAChainAndAFreedEntry)
{
    for (sim_drive_kind kind : {sim_fat16, sim_fat32}) {
        SCOPED_TRACE(kind);
        sim_test_fresh();
        sim_set_drive_kind(kind);
        sim_add_file("C:\\W\\A.INF", "a");
        sim_add_file_over_freed_chain("C:\\W\\B.INF", "b");
        EXPECT_THROW(sim_grow_dir_over_freed_entry("C:\\W", "C:\\W\\A.INF"), std::invalid_argument);
        EXPECT_THROW(sim_grow_dir_over_freed_entry("C:\\W\\A.INF", "C:\\W\\B.INF"), std::invalid_argument);
        EXPECT_THROW(sim_loop_dir_chain("C:\\NONE"), std::invalid_argument);
        if (kind == sim_fat32) {
            sim_grow_dir_over_freed_entry("C:\\", "C:\\W\\B.INF");
            EXPECT_EQ(sim_chain("C:\\"), std::vector<unsigned long>({2, sim_chain("C:\\W\\B.INF")[0]}));
            sim_loop_dir_chain("C:\\");
            EXPECT_EQ(sim_chain("C:\\").size(), 2u);
        } else {
            EXPECT_THROW(sim_grow_dir_over_freed_entry("C:\\", "C:\\W\\B.INF"), std::invalid_argument);
            EXPECT_THROW(sim_loop_dir_chain("C:\\"), std::invalid_argument);
        }
    }
}

// Chains run on into another's: a file's reads its own bytes, then what the
// other's clusters hold, and its size counts them all; a lost chain's
// clusters are no file's and taken by none; the other entry reads as
// before. The root's chain too, on FAT32, and not past any chain's end.
TEST(SimDamage, ChainsThatRunOnIntoAnothers)
{
    for (sim_drive_kind kind : {sim_fat16, sim_fat32}) {
        SCOPED_TRACE(kind);
        sim_test_fresh();
        sim_set_drive_kind(kind);
        const std::string b_bytes = std::string(2048, 'b') + std::string(100, 'c');
        sim_add_file("C:\\W\\INF\\B.INF", b_bytes);
        const std::vector<unsigned long> b = sim_chain("C:\\W\\INF\\B.INF");
        sim_add_file_joining_chain("C:\\NEW.TXT", "new", 0x20, "C:\\W\\INF\\B.INF", 1);
        const std::vector<unsigned long> joined = sim_chain("C:\\NEW.TXT");
        ASSERT_EQ(joined.size(), 2u);
        EXPECT_EQ(joined[1], b[1]);
        const std::string joined_bytes = sim_bytes("C:\\NEW.TXT");
        EXPECT_TRUE(joined_bytes == "new" + std::string(2045, '\0') + std::string(100, 'c') + std::string(1948, '\0'));
        const unsigned long lost = sim_add_lost_chain(std::string(3000, 'l'), "C:\\W\\INF\\B.INF");
        sim_add_file("C:\\X.TXT", std::string(5000, 'x'));
        for (unsigned long c : sim_chain("C:\\X.TXT"))
            EXPECT_TRUE(c != lost && c != lost + 1) << c;
        EXPECT_EQ(sim_chain("C:\\W\\INF\\B.INF"), b);
        EXPECT_TRUE(sim_bytes("C:\\W\\INF\\B.INF") == b_bytes);
        EXPECT_THROW(sim_add_lost_chain("l", "C:\\W\\INF\\B.INF", 2), std::invalid_argument);
        EXPECT_THROW(sim_add_file_joining_chain("C:\\N.TXT", "n", 0x20, "C:\\NONE"), std::invalid_argument);
        if (kind == sim_fat32) {
            sim_add_cross_linked_file("C:\\W\\R.TXT", 10, 0x20, "C:\\");
            EXPECT_EQ(sim_chain("C:\\W\\R.TXT"), sim_chain("C:\\"));
        } else {
            EXPECT_THROW(sim_add_lost_chain("l", "C:\\"), std::invalid_argument);
        }
    }
}

}  // namespace
