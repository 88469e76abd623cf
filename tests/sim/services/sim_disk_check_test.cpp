// The entry check on the simulated drive: every damage kind a cut leaves, met
// by the judging the DOS backend's check makes too, and DOSBox, which gives
// no sectors.
#include "tests/sim/sim_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const char temp[] = "C:\\W\\INF\\TEMP";

// W\INF and TEMP as a run finds them: files of one and of several clusters
// (2048 bytes), an empty one, a subdirectory, and files outside.
void used_drive()
{
    sim_test_fresh();
    sim_add_file("C:\\W\\INF\\A.INF", "aaa");
    sim_add_file("C:\\W\\INF\\BIG.INF", std::string(5000, 'b'));
    sim_add_file("C:\\W\\INF\\EMPTY.INF", "");
    sim_add_dir("C:\\W\\INF\\SUB");
    sim_add_file("C:\\W\\INF\\TEMP\\C.INF", std::string(2048, 'c'));
    sim_add_file("C:\\OTHER\\X.TXT", "x");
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
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        used_drive();
        c.damage();
        verdict v = check();
        EXPECT_EQ(v.result, c.result);
        EXPECT_EQ(v.bad, c.bad);
    }
}

TEST(SimDiskCheck, DirectoriesThatAreNotThereArePassedBy)
{
    used_drive();
    EXPECT_EQ(check("C:\\W\\NOPE\\TEMP").result, dos_entries_sound);
    sim_add_cross_linked_file("C:\\W\\INF\\TEMP\\A.INF", 3, dos_attr_archive, "C:\\W\\INF\\A.INF");
    EXPECT_EQ(check("C:\\W\\INF\\NOPE").result, dos_entries_sound);   // TEMP is not among them
    EXPECT_EQ(check("C:\\W\\INF\\A.INF").result, dos_entries_sound);  // nor is a file
    EXPECT_EQ(sim_transcript().back(), "check entries -> sound");
    EXPECT_EQ(check().bad, "C:\\W\\INF\\TEMP\\A.INF");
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
