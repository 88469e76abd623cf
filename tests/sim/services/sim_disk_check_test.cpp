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
    verdict v{dos_check_entries(path, bad, 0), ""};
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

// A damage on a used drive, and the entry it names ("" for none), on each
// drive kind but FAT32's alone where it says so.
struct drive_case {
    const char *label;
    void (*damage)();
    const char *bad;
    bool fat32_only;
};

template <size_t n>
void expect_verdicts(const drive_case (&cases)[n])
{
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

// Each directory of the path has its own chain judged when the walk reads
// it, the root's on FAT32 first, and its last cluster compared with the
// others: W\INF's chain before its entries, TEMP's after them.
TEST(SimDiskCheck, DirectoriesChainsAreJudgedOnTheWayInItsOrder)
{
    const drive_case cases[] = {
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
    expect_verdicts(cases);
}

// A chain elsewhere on the drive that shares one of ours, which only the
// reading of the whole drive finds: a file in any directory, or a lost
// chain, whose first cluster is in ours, or whose own clusters run on into
// ours at its first cluster or part-way; and our entry starting inside the
// chain of a file elsewhere. Our file is named, in W\INF and in TEMP.
TEST(SimDiskCheck, ChainsElsewhereThatShareAnEntryNameIt)
{
    const struct {
        const char *label;
        void (*damage)(const std::string &ours);
    } shapes[] = {
        {"a file in the root at our first cluster",
         [](const std::string &ours) { sim_add_cross_linked_file("C:\\NEW.TXT", 100, dos_attr_archive, ours); }},
        {"a file in another directory starting inside our chain",
         [](const std::string &ours) { sim_add_cross_linked_file("C:\\OTHER\\NEW.TXT", 100, 0x27, ours, 1); }},
        {"a file in a subdirectory of W\\INF's starting at our last cluster",
         [](const std::string &ours) { sim_add_cross_linked_file("C:\\W\\INF\\SUB\\NEW.TXT", 9, 0x20, ours, 2); }},
        {"a file of W whose chain runs into our first cluster",
         [](const std::string &ours) { sim_add_file_joining_chain("C:\\W\\NEW.TXT", "n", 0x20, ours); }},
        {"a file deeper elsewhere whose chain merges into ours part-way",
         [](const std::string &ours) {
             sim_add_file_joining_chain("C:\\OTHER\\DEEP\\NEW.TXT", std::string(3000, 'n'), 0x20, ours, 1);
         }},
        {"a lost chain running into our first cluster", [](const std::string &ours) { sim_add_lost_chain("l", ours); }},
        {"a lost chain running into ours part-way",
         [](const std::string &ours) { sim_add_lost_chain(std::string(5000, 'l'), ours, 2); }},
        {"our entry starting inside the chain of a file elsewhere",
         [](const std::string &ours) {
             sim_add_file("C:\\OTHER\\LONG.TXT", std::string(5000, 'o'));
             sim_add_cross_linked_file(ours, 3000, dos_attr_archive, "C:\\OTHER\\LONG.TXT", 1);
         }},
    };
    for (const auto &kind : kinds) {
        for (const char *ours : {"C:\\W\\INF\\BIG.INF", "C:\\W\\INF\\TEMP\\LONG.INF"}) {
            for (const auto &shape : shapes) {
                SCOPED_TRACE(kind.label);
                SCOPED_TRACE(ours);
                SCOPED_TRACE(shape.label);
                used_drive(kind.kind);
                sim_add_file("C:\\W\\INF\\TEMP\\LONG.INF", std::string(5000, 't'));
                shape.damage(ours);
                verdict v = check();
                EXPECT_EQ(v.result, dos_entries_damaged);
                EXPECT_EQ(v.bad, ours);
            }
        }
    }
}

// What shares a directory's chain names the directory, and where two of
// ours are shared the first the check judged is named, whichever the FAT
// or the walk shows first; damage to a chain of ours itself is named before
// any sharing. What is no sharing raises none: each entry's own slot, "."
// and "..", a directory elsewhere that loops, chains elsewhere that share
// only each other's clusters.
TEST(SimDiskCheck, TheDriveIsReadForOurChainsOnly)
{
    const drive_case cases[] = {
        {"a file elsewhere at W\\INF's first cluster",
         [] { sim_add_cross_linked_file("C:\\OTHER\\NEW.TXT", 10, 0x20, "C:\\W\\INF"); }, "C:\\W\\INF", false},
        {"a lost chain running into TEMP", [] { sim_add_lost_chain("l", temp); }, temp, false},
        {"a file of the root whose chain runs into W's",
         [] { sim_add_file_joining_chain("C:\\NEW.TXT", "n", 0x20, "C:\\W"); }, "C:\\W", false},
        {"a file at the root's first cluster",
         [] { sim_add_cross_linked_file("C:\\OTHER\\NEW.TXT", 10, 0x20, "C:\\"); },
         "C:\\", true},
        {"a lost chain running into the root", [] { sim_add_lost_chain("l", "C:\\"); }, "C:\\", true},
        {"a lost chain into TEMP's file, then a file elsewhere at one of W\\INF",
         [] {
             sim_add_lost_chain("l", "C:\\W\\INF\\TEMP\\C.INF");
             sim_add_cross_linked_file("C:\\OTHER\\NEW.TXT", 10, 0x20, "C:\\W\\INF\\A.INF");
         },
         "C:\\W\\INF\\A.INF", false},
        {"a file elsewhere at W's cluster and one at W\\INF's file",
         [] {
             sim_add_cross_linked_file("C:\\OTHER\\NEW.TXT", 10, 0x20, "C:\\W\\INF\\A.INF");
             sim_add_lost_chain("l", "C:\\W");
         },
         "C:\\W", false},
        {"a file of TEMP over a freed chain, and a file elsewhere at one of W\\INF",
         [] {
             sim_add_cross_linked_file("C:\\OTHER\\NEW.TXT", 10, 0x20, "C:\\W\\INF\\A.INF");
             sim_add_file_over_freed_chain("C:\\W\\INF\\TEMP\\D.INF", "d");
         },
         "C:\\W\\INF\\TEMP\\D.INF", false},
        {"each entry's own slot, and the dot entries, which name ours", [] { sim_add_dir("C:\\W\\INF\\SUB\\DEEP"); },
         "", false},
        {"a directory elsewhere whose chain loops", [] { sim_loop_dir_chain("C:\\OTHER"); }, "", false},
        {"a file elsewhere inside another's chain, and a lost chain into it",
         [] {
             sim_add_file("C:\\OTHER\\LONG.TXT", std::string(5000, 'o'));
             sim_add_cross_linked_file("C:\\OTHER\\NEW.TXT", 10, 0x20, "C:\\OTHER\\LONG.TXT", 1);
             sim_add_lost_chain("l", "C:\\OTHER\\LONG.TXT");
         },
         "", false},
    };
    expect_verdicts(cases);
}

// A directory elsewhere read from other bytes: its slots are what they
// hold, one of them a directory at its own cluster, which is walked once;
// a slot there that names a cluster of ours shares it.
TEST(SimDiskCheck, DirectoriesOfOtherBytesAreReadAsTheyStand)
{
    for (bool naming_ours : {false, true}) {
        SCOPED_TRACE(naming_ours);
        used_drive();
        sim_add_dir_on_free_cluster("C:\\OTHER\\LOOP");
        const unsigned long own = sim_chain("C:\\OTHER\\LOOP").front(), ours = sim_chain("C:\\W\\INF\\A.INF").front();
        const std::string bytes =
            sim_test_record("SELF", "", dos_attr_directory, own) + sim_test_record("X", "TXT", 0x20, naming_ours ? ours : 0);
        sim_add_file("C:\\SRC.TXT", bytes);
        sim_test_run("copy C:\\SRC.TXT C:\\OTHER");
        ASSERT_EQ(sim_list("C:\\OTHER\\LOOP"), sim_test_names({"SELF", "X.TXT"}));
        verdict v = check();
        EXPECT_EQ(v.result, naming_ours ? dos_entries_damaged : dos_entries_sound);
        EXPECT_EQ(v.bad, naming_ours ? "C:\\W\\INF\\A.INF" : "");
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
