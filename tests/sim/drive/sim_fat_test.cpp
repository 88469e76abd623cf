// The drive's clusters: the order MS-DOS gives them out in, DEL's order
// and a cut between its two writes, freed clusters that keep their bytes,
// and chains read to their end.
#include "tests/sim/sim_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using chain = std::vector<unsigned long>;

const char copied[] = "        1 File(s) copied\r\n";

// COMMAND.COM in cluster 2, A.TXT in 3, C:\W in 4.
void small_drive()
{
    sim_test_fresh();
    sim_add_file("C:\\A.TXT", "aaa");
    sim_add_dir("C:\\W");
}

TEST(SimFat, CommandsTakeTheNextFreeClusterAfterTheLastGiven)
{
    small_drive();
    EXPECT_EQ(sim_chain("C:\\A.TXT"), chain({3}));
    EXPECT_EQ(sim_chain("C:\\W"), chain({4}));
    // The listing's file takes the lowest free cluster, the next file the one
    // after it, though the listing's is free again.
    sim_set_env({"A=1"});
    sim_test_run("set > C:\\W\\ENV.TXT");
    EXPECT_EQ(sim_chain("C:\\W\\ENV.TXT"), chain({5}));
    sim_test_run("del C:\\W\\ENV.TXT");
    EXPECT_EQ(sim_test_run("copy C:\\A.TXT C:\\W\\B.TXT"), copied);
    EXPECT_EQ(sim_chain("C:\\W\\B.TXT"), chain({6}));
    sim_test_run("md C:\\W\\SUB");
    EXPECT_EQ(sim_chain("C:\\W\\SUB"), chain({7}));
    // Writing over a file frees its chain first; the new one comes after.
    sim_test_run("copy C:\\A.TXT C:\\W\\B.TXT");
    EXPECT_EQ(sim_chain("C:\\W\\B.TXT"), chain({8}));
    // After a boot DOS starts from the lowest free cluster again.
    sim_reboot();
    sim_test_run("copy C:\\A.TXT C:\\W\\C.TXT");
    EXPECT_EQ(sim_chain("C:\\W\\C.TXT"), chain({5}));
    sim_test_run("copy C:\\A.TXT C:\\W\\D.TXT");
    EXPECT_EQ(sim_chain("C:\\W\\D.TXT"), chain({6}));
    // Set-up fills the lowest free clusters and moves nothing of that.
    sim_add_file("C:\\E.TXT", "e");
    EXPECT_EQ(sim_chain("C:\\E.TXT"), chain({9}));
    sim_test_run("copy C:\\A.TXT C:\\W\\F.TXT");
    EXPECT_EQ(sim_chain("C:\\W\\F.TXT"), chain({10}));
}

TEST(SimFat, AChainPassesOverTheEndOfTheFatToTheLowestFreeCluster)
{
    sim_test_fresh();
    sim_set_cluster_bytes(1);
    EXPECT_EQ(sim_chain(sim_test_shell), chain({2, 3}));
    const unsigned long top = 65519;      // the highest cluster
    sim_add_file("C:\\A.TXT", "a");       // 4
    sim_add_file("C:\\ABC.TXT", "abc");   // 5 to 7
    sim_add_file("C:\\FILL.TXT", std::string(top - 10, 'x'));
    EXPECT_EQ(sim_chain("C:\\FILL.TXT").back(), top - 3);
    sim_test_run("copy C:\\A.TXT C:\\B.TXT");
    EXPECT_EQ(sim_chain("C:\\B.TXT"), chain({top - 2}));
    sim_test_run("del C:\\A.TXT");
    sim_test_run("copy C:\\ABC.TXT C:\\C.TXT");
    EXPECT_EQ(sim_chain("C:\\C.TXT"), chain({top - 1, top, 4}));
    EXPECT_EQ(sim_bytes("C:\\C.TXT"), "abc");
}

const struct {
    const char *label;
    sim_drive_kind kind;
} kinds[] = {{"FAT12", sim_fat12}, {"FAT16", sim_fat16}, {"FAT32", sim_fat32}};

// The FAT's size is the kind's, and an allocation wraps at its end; FAT32's
// root is a chain of its own, from cluster 2. A reset gives FAT16 again.
TEST(SimFat, EachDriveKindHasItsClustersAndFat32ItsRootChain)
{
    const struct {
        sim_drive_kind kind;
        unsigned long top;      // the highest cluster
        chain root, shell;
    } cases[] = {
        {sim_fat12, 4085, {}, {2}},
        {sim_fat16, 65519, {}, {2}},
        {sim_fat32, 523263, {2}, {3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.top);
        sim_test_fresh();
        sim_add_file("C:\\A.TXT", "aaa");
        sim_set_drive_kind(c.kind);
        EXPECT_EQ(sim_chain("C:\\"), c.root);
        EXPECT_EQ(sim_chain(sim_test_shell), c.shell);
        EXPECT_EQ(sim_bytes("C:\\A.TXT"), "aaa");
        EXPECT_THROW(sim_allocate_after(c.top + 1), std::invalid_argument);
        sim_allocate_after(c.top - 1);
        sim_test_run("copy C:\\A.TXT C:\\B.TXT");
        EXPECT_EQ(sim_chain("C:\\B.TXT"), chain({c.top}));
        sim_test_run("copy C:\\COMMAND.COM C:\\C.TXT");
        EXPECT_EQ(sim_chain("C:\\C.TXT"), chain({c.shell[0] + 2}));
        sim_reboot();
        EXPECT_EQ(sim_chain("C:\\"), c.root);
    }
    sim_reset();
    sim_add_file("C:\\A.TXT", "a");
    EXPECT_EQ(sim_chain("C:\\"), chain());
    EXPECT_EQ(sim_chain("C:\\A.TXT"), chain({2}));
}

// In one boot every kind goes on after the cluster given out last; after a
// reboot FAT32 goes on after its hint, if kept, and the others start from
// the lowest free cluster.
TEST(SimFat, AfterARebootFat32GoesOnFromItsHint)
{
    const struct {
        const char *label;
        sim_drive_kind kind;
        sim_free_hint hint;
        unsigned long first_boot, second_boot;
    } cases[] = {
        {"FAT12", sim_fat12, sim_hint_kept, 5, 7},
        {"FAT16", sim_fat16, sim_hint_kept, 5, 7},
        {"FAT32, its hint kept", sim_fat32, sim_hint_kept, 8, 9},
        {"FAT32, its hint unknown", sim_fat32, sim_hint_unknown, 6, 8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        sim_test_fresh();
        sim_set_drive_kind(c.kind);
        sim_set_free_hint(c.hint);
        sim_add_file("C:\\A.TXT", "aaa");
        sim_add_dir("C:\\W");
        sim_test_run("copy C:\\A.TXT C:\\W\\B.TXT");
        sim_test_run("copy C:\\A.TXT C:\\W\\C.TXT");
        sim_test_run("del C:\\W\\B.TXT");
        sim_reboot();
        sim_test_run("copy C:\\A.TXT C:\\W\\D.TXT");
        EXPECT_EQ(sim_chain("C:\\W\\D.TXT"), chain({c.first_boot}));
        sim_reboot();
        sim_test_run("copy C:\\A.TXT C:\\W\\E.TXT");
        EXPECT_EQ(sim_chain("C:\\W\\E.TXT"), chain({c.second_boot}));
    }
}

// FAT32's clusters above 65535: given out, read and freed as any.
TEST(SimFat, Fat32GivesClustersAboveSixteenBits)
{
    small_drive();
    sim_set_drive_kind(sim_fat32);
    sim_allocate_after(70000);
    sim_test_run("copy C:\\COMMAND.COM C:\\W\\B.TXT");
    sim_test_run("md C:\\W\\SUB");
    sim_test_run("copy C:\\A.TXT C:\\W\\SUB");
    EXPECT_EQ(sim_chain("C:\\W\\B.TXT"), chain({70001}));
    EXPECT_EQ(sim_chain("C:\\W\\SUB"), chain({70002}));
    EXPECT_EQ(sim_bytes("C:\\W\\SUB\\A.TXT"), "aaa");
    sim_test_run("del C:\\W\\B.TXT");
    sim_reboot();
    sim_test_run("copy C:\\A.TXT C:\\W\\C.TXT");
    EXPECT_EQ(sim_chain("C:\\W\\C.TXT"), chain({70004}));
}

// DEL frees the chain in the FAT before it marks the entry, on every kind;
// a power cut between the two leaves the entry over free clusters that
// hold its bytes.
TEST(SimFat, APowerCutInsideDelCanFallBetweenItsTwoWrites)
{
    const struct {
        const char *label;
        sim_del_cut in_del;
        bool entry_left, chain_free;
    } cases[] = {
        {"before its first write", sim_del_cut_before, true, false},
        {"after the FAT, before the entry", sim_del_cut_after_fat, true, true},
    };
    for (const auto &kind : kinds) {
        for (const auto &c : cases) {
            SCOPED_TRACE(kind.label);
            SCOPED_TRACE(c.label);
            small_drive();
            sim_set_drive_kind(kind.kind);
            sim_add_file("C:\\W\\D.INF", "ddd", dos_attr_archive | dos_attr_hidden);
            sim_add_file("C:\\W\\R.INF", "rrr", dos_attr_archive | dos_attr_read_only);
            for (const char *line : {"del C:\\W\\D.INF", "del C:\\W\\R.INF", "del C:\\W\\NONE.INF"}) {
                sim_reboot();
                sim_power_loss_at(1, 0, c.in_del);
                EXPECT_THROW(sim_test_run(line), sim_power_lost);
            }
            sim_reboot();
            sim_power_loss_at(1, 0, c.in_del);
            EXPECT_THROW(sim_test_run("del C:\\A.TXT"), sim_power_lost);
            EXPECT_EQ(sim_exists("C:\\A.TXT"), c.entry_left);
            EXPECT_EQ(sim_on_free_clusters("C:\\A.TXT"), c.chain_free);
            EXPECT_EQ(sim_bytes("C:\\A.TXT"), "aaa");
            // A hidden file is none to DEL, nor is a read-only one, which it refuses.
            EXPECT_FALSE(sim_on_free_clusters("C:\\W\\D.INF"));
            EXPECT_FALSE(sim_on_free_clusters("C:\\W\\R.INF"));
            sim_reboot();
            sim_test_run("copy C:\\W\\R.INF C:\\NEW.TXT");
            EXPECT_EQ(sim_bytes("C:\\A.TXT"), c.chain_free ? "rrr" : "aaa");
            EXPECT_EQ(sim_bytes("C:\\NEW.TXT"), "rrr");
        }
    }
}

TEST(SimFat, ACtrlCNeverCutsDelBetweenItsWrites)
{
    small_drive();
    sim_ctrl_c_during("del C:\\A.TXT");
    sim_power_loss_at(0, 0, sim_del_cut_after_fat);
    sim_test_run("del C:\\A.TXT");
    EXPECT_TRUE(sim_exists("C:\\A.TXT"));
    EXPECT_FALSE(sim_on_free_clusters("C:\\A.TXT"));
}

// Another entry over a deleted file's cluster still reads the old bytes
// there, until an allocation writes its own.
TEST(SimFat, AFreedClusterKeepsItsBytesUntilItIsTaken)
{
    small_drive();
    sim_add_file("C:\\W\\OLD.TXT", "old bytes");
    sim_add_cross_linked_file("C:\\W\\SEE.TXT", 9, dos_attr_archive, "C:\\W\\OLD.TXT");
    sim_test_run("del C:\\W\\OLD.TXT");
    EXPECT_EQ(sim_bytes("C:\\W\\SEE.TXT"), "old bytes");
    EXPECT_TRUE(sim_on_free_clusters("C:\\W\\SEE.TXT"));
    sim_test_run("copy C:\\A.TXT C:\\W\\NEW.TXT");
    EXPECT_EQ(sim_chain("C:\\W\\NEW.TXT"), sim_chain("C:\\W\\SEE.TXT"));
    EXPECT_EQ(sim_bytes("C:\\W\\SEE.TXT"), std::string("aaa") + std::string(6, '\0'));
}

// Reading follows the chain: a short one reads short, a shared one reads
// what its clusters hold, from the cluster it starts at.
TEST(SimFat, ReadsFollowTheChain)
{
    small_drive();
    sim_set_cluster_bytes(4);
    const std::string ten = "0123456789";
    sim_add_file("C:\\W\\TEN.TXT", ten);
    EXPECT_EQ(sim_chain("C:\\W\\TEN.TXT").size(), 3u);
    sim_add_file_with_short_chain("C:\\W\\SHORT.TXT", ten);
    sim_add_file_with_short_chain("C:\\W\\NONE.TXT", "abc");
    sim_add_cross_linked_file("C:\\W\\FROM1.TXT", 6, dos_attr_archive, "C:\\W\\TEN.TXT", 1);
    sim_add_cross_linked_file("C:\\W\\LONG.TXT", 12, dos_attr_archive, "C:\\W\\TEN.TXT");
    const struct {
        const char *name;
        std::string bytes;
        size_t chain;
        long size;        // the entry's, where a seek from the end starts
    } cases[] = {
        {"TEN.TXT", ten, 3, 10},
        {"SHORT.TXT", "01234567", 2, 10},
        {"NONE.TXT", "", 0, 3},
        {"FROM1.TXT", "456789", 2, 6},
        {"LONG.TXT", ten + std::string(2, '\0'), 3, 12},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("C:\\W\\") + c.name;
        EXPECT_EQ(sim_bytes(path), c.bytes);
        EXPECT_EQ(sim_chain(path).size(), c.chain);
        int h = dos_open_raw(path.c_str());
        char buf[32];
        EXPECT_EQ(dos_read_raw(h, buf, sizeof buf), int(c.bytes.size()));
        EXPECT_EQ(dos_seek_raw(h, 0, dos_seek_end), c.size);
        dos_close_raw(h);
        EXPECT_EQ(sim_test_run("type " + path), c.bytes);
    }
}

}  // namespace
