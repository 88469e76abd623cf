// The entry check on the simulated drive: every damage kind a cut leaves, on
// FAT12, FAT16 and FAT32, met by the judging the DOS backend's check makes
// too, in its order, and DOSBox, which gives no sectors.
#include "tests/sim/sim_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const char temp[] = "C:\\W\\INF\\TEMP";

const struct {
    const char *label;
    sim_drive_kind kind;
} kinds[] = {{"FAT12", sim_fat12}, {"FAT16", sim_fat16}, {"FAT32", sim_fat32}};

// W\INF and TEMP as a run finds them: files of one and of several clusters
// (2048 bytes), an empty one, a subdirectory, and files outside.
void used_drive(sim_drive_kind kind = sim_fat16)
{
    sim_test_fresh();
    sim_add_file("C:\\W\\INF\\A.INF", "aaa");
    sim_add_file("C:\\W\\INF\\BIG.INF", std::string(5000, 'b'));
    sim_add_file("C:\\W\\INF\\EMPTY.INF", "");
    sim_add_dir("C:\\W\\INF\\SUB");
    sim_add_file("C:\\W\\INF\\TEMP\\C.INF", std::string(2048, 'c'));
    sim_add_file("C:\\OTHER\\X.TXT", "x");
    sim_set_drive_kind(kind);
}

struct verdict {
    int result;
    std::string bad;
};

// The check of the directory and of the one that holds it: W\INF and TEMP
// unless another is given.
verdict check(const char *path = temp)
{
    char bad[dos_path_max + 1];
    std::memset(bad, '#', sizeof bad);
    verdict v{dos_check_entries(path, bad), ""};
    EXPECT_EQ(bad[dos_path_max], '#');
    if (v.result == dos_entries_damaged)
        v.bad = bad;
    else
        EXPECT_EQ(bad[0], '#') << "a sound check wrote its buffer";
    return v;
}

TEST(SimDiskCheck, EachDamageKindNamesItsEntry)
{
    const struct {
        const char *label;
        void (*damage)();
        int result;
        const char *bad;
    } cases[] = {
        {"a sound drive", [] {}, dos_entries_sound, ""},
        {"a file of one cluster over a freed one",
         [] { sim_add_file_over_freed_chain("C:\\W\\INF\\D.INF", "ddd", dos_attr_archive, 1000); },
         dos_entries_damaged, "C:\\W\\INF\\D.INF"},
        {"a file over a freed chain, in TEMP",
         [] { sim_add_file_over_freed_chain("C:\\W\\INF\\TEMP\\D.INF", std::string(3000, 'd')); },
         dos_entries_damaged, "C:\\W\\INF\\TEMP\\D.INF"},
        {"a chain that ends before the size needs",
         [] { sim_add_file_with_short_chain("C:\\W\\INF\\S.INF", std::string(3000, 's')); }, dos_entries_damaged,
         "C:\\W\\INF\\S.INF"},
        {"a file of one cluster with none",
         [] { sim_add_file_with_short_chain("C:\\W\\INF\\S.INF", "s"); }, dos_entries_damaged, "C:\\W\\INF\\S.INF"},
        {"two entries at one first cluster",
         [] { sim_add_cross_linked_file("C:\\W\\INF\\TEMP\\A.INF", 3, dos_attr_archive, "C:\\W\\INF\\A.INF"); },
         dos_entries_damaged, "C:\\W\\INF\\TEMP\\A.INF"},
        {"one entry that starts inside another's chain",
         [] { sim_add_cross_linked_file("C:\\W\\INF\\TEMP\\B.INF", 900, dos_attr_archive, "C:\\W\\INF\\BIG.INF", 2); },
         dos_entries_damaged, "C:\\W\\INF\\TEMP\\B.INF"},
        {"a directory over a free cluster", [] { sim_add_dir_on_free_cluster(temp); }, dos_entries_damaged,
         "C:\\W\\INF\\TEMP"},
        {"a subdirectory over a free cluster", [] { sim_add_dir_on_free_cluster("C:\\W\\INF\\SUB"); },
         dos_entries_damaged, "C:\\W\\INF\\SUB"},
        // Its own entry is sound and the junk names no cluster: that TEMP
        // does not begin with "." and ".." is the program's own check.
        {"a directory over other bytes", [] { sim_add_dir_over_other_bytes(temp, {"A.INF", "COMSPEC=C"}); },
         dos_entries_sound, ""},
        {"damage outside the two directories",
         [] { sim_add_file_over_freed_chain("C:\\OTHER\\D.INF", "d"); }, dos_entries_sound, ""},
        {"DOSBox, which gives no sectors",
         [] {
             sim_add_file_over_freed_chain("C:\\W\\INF\\D.INF", "ddd");
             sim_follow(sim_no_sectors);
         },
         dos_entries_unchecked, ""},
    };
    for (const auto &kind : kinds) {
        for (const auto &c : cases) {
            SCOPED_TRACE(kind.label);
            SCOPED_TRACE(c.label);
            used_drive(kind.kind);
            c.damage();
            verdict v = check();
            EXPECT_EQ(v.result, c.result);
            EXPECT_EQ(v.bad, c.bad);
        }
    }
}

// Each directory of the path has its own chain judged when the walk reads
// it, the root's on FAT32 first, and its last cluster compared with the
// others: W\INF's chain before its entries, TEMP's after them.
TEST(SimDiskCheck, DirectoriesChainsAreJudgedOnTheWayInItsOrder)
{
    const struct {
        const char *label;
        void (*damage)();
        const char *bad;
        bool fat32_only;
    } cases[] = {
        {"the root's chain loops", [] { sim_loop_dir_chain("C:\\"); }, "C:\\", true},
        {"W's chain loops", [] { sim_loop_dir_chain("C:\\W"); }, "C:\\W", false},
        {"W\\INF's chain loops", [] { sim_loop_dir_chain("C:\\W\\INF"); }, "C:\\W\\INF", false},
        {"TEMP's chain loops", [] { sim_loop_dir_chain(temp); }, temp, false},
        {"W\\INF over a free cluster", [] { sim_add_dir_on_free_cluster("C:\\W\\INF"); }, "C:\\W\\INF", false},
        {"W\\INF's chain before its entries",
         [] {
             sim_add_file_over_freed_chain("C:\\W\\INF\\D.INF", "d");
             sim_loop_dir_chain("C:\\W\\INF");
         },
         "C:\\W\\INF", false},
        {"TEMP's chain after W\\INF's entries",
         [] {
             sim_add_dir_on_free_cluster(temp);
             sim_add_file_over_freed_chain("C:\\W\\INF\\D.INF", "d");
         },
         "C:\\W\\INF\\D.INF", false},
        {"an entry of TEMP over W\\INF's own last cluster",
         [] {
             sim_add_file_over_freed_chain("C:\\W\\INF\\TEMP\\FONTS.INF", "f");
             sim_grow_dir_over_freed_entry("C:\\W\\INF", "C:\\W\\INF\\TEMP\\FONTS.INF");
         },
         "C:\\W\\INF\\TEMP\\FONTS.INF", false},
        {"an entry of W\\INF over TEMP's last cluster",
         [] {
             sim_add_file_over_freed_chain("C:\\W\\INF\\FONTS.INF", "f");
             sim_grow_dir_over_freed_entry(temp, "C:\\W\\INF\\FONTS.INF");
         },
         temp, false},
        {"a file of W\\INF whose chain meets TEMP's",
         [] { sim_add_cross_linked_file("C:\\W\\INF\\X.INF", 100, dos_attr_archive, temp); }, temp, false},
        {"a file of W\\INF over W's cluster",
         [] { sim_add_cross_linked_file("C:\\W\\INF\\X.INF", 100, dos_attr_archive, "C:\\W"); },
         "C:\\W\\INF\\X.INF", false},
        {"an entry of TEMP over the root's last cluster",
         [] {
             sim_add_file_over_freed_chain("C:\\W\\INF\\TEMP\\FONTS.INF", "f");
             sim_grow_dir_over_freed_entry("C:\\", "C:\\W\\INF\\TEMP\\FONTS.INF");
         },
         "C:\\W\\INF\\TEMP\\FONTS.INF", true},
        // Not on the way: a directory outside, and the subdirectory's own
        // entries, which no walk reads.
        {"a chain that loops outside the way", [] { sim_loop_dir_chain("C:\\OTHER"); }, "", false},
        {"a subdirectory's entry over a freed chain",
         [] { sim_add_file_over_freed_chain("C:\\W\\INF\\SUB\\D.INF", "d"); }, "", false},
    };
    for (const auto &kind : kinds) {
        for (const auto &c : cases) {
            if (c.fat32_only && kind.kind != sim_fat32)
                continue;
            SCOPED_TRACE(kind.label);
            SCOPED_TRACE(c.label);
            used_drive(kind.kind);
            c.damage();
            verdict v = check();
            EXPECT_EQ(v.result, *c.bad ? dos_entries_damaged : dos_entries_sound);
            EXPECT_EQ(v.bad, c.bad);
        }
    }
}

// FAT32's clusters above 65535, as the run's own copies take them there.
TEST(SimDiskCheck, JudgesFat32ClustersAboveSixteenBits)
{
    used_drive(sim_fat32);
    sim_allocate_after(70000);
    sim_test_run("copy C:\\OTHER\\X.TXT C:\\W\\INF\\TEMP");
    EXPECT_EQ(sim_chain("C:\\W\\INF\\TEMP\\X.TXT"), std::vector<unsigned long>({70001}));
    EXPECT_EQ(check().result, dos_entries_sound);
    sim_power_loss_at(sim_calls() + 1, 0, sim_del_cut_after_fat);
    EXPECT_THROW(sim_test_run("del C:\\W\\INF\\TEMP\\X.TXT"), sim_power_lost);
    sim_reboot();
    EXPECT_EQ(check().bad, "C:\\W\\INF\\TEMP\\X.TXT");
    sim_test_run("copy C:\\OTHER\\X.TXT C:\\W\\INF");
    EXPECT_EQ(sim_chain("C:\\W\\INF\\X.TXT"), std::vector<unsigned long>({70002}));
}

// The whole drive is still read: TEMP is then an entry of W\INF like any
// other, and its slots are another directory's, which may share a cluster
// of ours but are not judged.
TEST(SimDiskCheck, DirectoriesThatAreNotThereArePassedBy)
{
    used_drive();
    EXPECT_EQ(check("C:\\W\\NOPE\\TEMP").result, dos_entries_sound);
    sim_add_file_over_freed_chain("C:\\W\\INF\\TEMP\\D.INF", "d");
    EXPECT_EQ(check("C:\\W\\INF\\NOPE").result, dos_entries_sound);
    sim_add_cross_linked_file("C:\\W\\INF\\TEMP\\A.INF", 3, dos_attr_archive, "C:\\W\\INF\\A.INF");
    EXPECT_EQ(check("C:\\W\\INF\\NOPE").bad, "C:\\W\\INF\\A.INF");
    EXPECT_EQ(check("C:\\W\\INF\\A.INF").bad, "C:\\W\\INF\\A.INF");   // nor is a file a directory
    EXPECT_EQ(sim_transcript().back(), "check entries -> damaged: C:\\W\\INF\\A.INF");
    EXPECT_EQ(check().bad, "C:\\W\\INF\\TEMP\\D.INF");
}

// What the commands themselves leave: a cut DEL, a freed cluster taken by
// the next file written, a directory's cluster taken by a file.
TEST(SimDiskCheck, FindsWhatCommandsLeave)
{
    used_drive();
    sim_power_loss_at(1, 0, sim_del_cut_after_fat);
    EXPECT_THROW(sim_test_run("del C:\\W\\INF\\A.INF"), sim_power_lost);
    EXPECT_EQ(check().bad, "C:\\W\\INF\\A.INF");
    sim_reboot();
    sim_test_run("copy C:\\OTHER\\X.TXT C:\\W\\INF\\TEMP");
    EXPECT_EQ(sim_chain("C:\\W\\INF\\TEMP\\X.TXT"), sim_chain("C:\\W\\INF\\A.INF"));
    EXPECT_EQ(check().bad, "C:\\W\\INF\\TEMP\\X.TXT");
    sim_test_run("del C:\\W\\INF\\A.INF");
    EXPECT_EQ(check().bad, "C:\\W\\INF\\TEMP\\X.TXT");   // its cluster freed with A.INF's
    sim_test_run("del C:\\W\\INF\\TEMP\\X.TXT");
    EXPECT_EQ(check().result, dos_entries_sound);

    used_drive();
    sim_add_dir_on_free_cluster(temp);
    sim_test_run("copy C:\\OTHER\\X.TXT C:\\W\\INF");
    // TEMP's chain is judged after W\INF's other entries, when the walk goes into it.
    EXPECT_EQ(check().bad, "C:\\W\\INF\\TEMP");
}

}  // namespace
