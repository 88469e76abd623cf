// A damaged entry in W\INF or TEMP, a damaged chain of a directory on the
// way to them, or a chain elsewhere on the drive that shares one of theirs,
// as a power cut leaves one, ends the run before any change, on FAT12,
// FAT16 and FAT32; on a DOS that gives no sectors the run goes on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/chain_check.h"
#include "tests/sim/sim_dos.h"
#include "reorder/reorder.h"
#include "tests/reorder/expected_texts.h"
#include "tests/reorder/inf_dir.h"
#include "tests/support/machine.h"

namespace {

const std::string inf = "C:\\WINDOWS\\INF\\", temp_dir = "C:\\WINDOWS\\INF\\TEMP", temp = temp_dir + "\\";

const std::vector<inf_file> files = {{"A.INF", "a", 0x20}, {"B.INF", std::string(5000, 'b'), 0x22}};

const struct {
    const char *label;
    std::function<void()> damage;
    std::string named;
    bool fat32_only = false;
    std::string outside = "";   // a file elsewhere that shares the entry's clusters
} damaged[] = {
    // The pair a DEL cut between freeing the chain and marking the entry leaves.
    {"a one-cluster file in TEMP over a freed cluster, its whole copy in W\\INF",
     [] {
         sim_add_dir(temp_dir);
         sim_add_file_over_freed_chain(temp + "A.INF", "a");
     },
     temp + "A.INF"},
    {"a file in W\\INF over a freed chain", [] { sim_add_file_over_freed_chain(inf + "C.INF", "c"); },
     inf + "C.INF"},
    {"a chain that ends before its size", [] { sim_add_file_with_short_chain(inf + "C.INF", std::string(5000, 'c')); },
     inf + "C.INF"},
    {"an empty file of W\\INF beside one in TEMP over another file's clusters",
     [] {
         sim_add_file(inf + "C.INF", "");
         sim_add_dir(temp_dir);
         sim_add_cross_linked_file(temp + "C.INF", 5000, 0x20, inf + "B.INF");
     },
     temp + "C.INF"},
    {"two files of W\\INF sharing a tail", [] { sim_add_cross_linked_file(inf + "C.INF", 2000, 0x20, inf + "B.INF", 2); },
     inf + "C.INF"},
    {"TEMP over a free cluster", [] { sim_add_dir_on_free_cluster(temp_dir); }, temp_dir},
    // A DEL of TEMP\FONTS.INF cut after its FAT write, and W\INF given the
    // freed cluster for a new slot: the entry and W\INF's last cluster are one.
    {"an entry of TEMP over W\\INF's own last cluster",
     [] {
         sim_add_dir(temp_dir);
         sim_add_file_over_freed_chain(temp + "FONTS.INF", "fonts");
         sim_grow_dir_over_freed_entry(inf, temp + "FONTS.INF");
     },
     temp + "FONTS.INF"},
    {"W\\INF's chain looping", [] { sim_loop_dir_chain(inf); }, "C:\\WINDOWS\\INF"},
    {"TEMP's chain looping",
     [] {
         sim_add_dir(temp_dir);
         sim_loop_dir_chain(temp_dir);
     },
     temp_dir},
    {"the root's chain looping, on FAT32", [] { sim_loop_dir_chain("C:\\"); }, "C:\\", true},
    // A file written elsewhere after a cut DEL took the clusters that an
    // entry still names, or another system's lost chain: each chain of W\INF
    // and TEMP looks whole, and only the rest of the drive shows the sharing.
    {"a file in the root starting inside the chain of one of W\\INF",
     [] { sim_add_cross_linked_file("C:\\NEW.TXT", 100, 0x20, inf + "B.INF", 1); }, inf + "B.INF", false,
     "C:\\NEW.TXT"},
    {"a file in TEMP starting inside the chain of a file elsewhere",
     [] {
         sim_add_dir(temp_dir);
         sim_add_file("C:\\WINDOWS\\SYSTEM\\LONG.DLL", std::string(5000, 'l'));
         sim_add_cross_linked_file(temp + "A.INF", 1, 0x20, "C:\\WINDOWS\\SYSTEM\\LONG.DLL", 1);
     },
     temp + "A.INF", false, "C:\\WINDOWS\\SYSTEM\\LONG.DLL"},
    {"a file written to C:\\ whose chain runs on through the clusters of one in TEMP",
     [] {
         sim_add_dir(temp_dir);
         sim_add_file(temp + "APPLETS.INF", std::string(2548, 'p'));
         sim_add_file_joining_chain("C:\\NEW.TXT", std::string(900, 'n'), 0x20, temp + "APPLETS.INF");
     },
     temp + "APPLETS.INF", false, "C:\\NEW.TXT"},
    {"a file of W whose chain merges into one of W\\INF part-way",
     [] { sim_add_file_joining_chain("C:\\WINDOWS\\SYSTEM.DAT", "s", 0x20, inf + "B.INF", 1); }, inf + "B.INF", false,
     "C:\\WINDOWS\\SYSTEM.DAT"},
    {"a lost chain running into W\\INF's own", [] { sim_add_lost_chain("l", "C:\\WINDOWS\\INF"); },
     "C:\\WINDOWS\\INF"},
    // The discovery's listing left by a del cut after its FAT write, and a
    // file written since over its freed cluster: its del would free that.
    {"a listing left from before over the cluster of a file written since",
     [] {
         sim_add_file("C:\\NEW.TXT", std::string(700, 'n'));
         sim_add_cross_linked_file("C:\\DRIVER\\ENVTEMP.TXT", 30, 0x20, "C:\\NEW.TXT");
     },
     "C:\\DRIVER\\ENVTEMP.TXT", false, "C:\\NEW.TXT"},
};

// The drives the cases are met on; only FAT32's root has a chain.
const struct {
    const char *label;
    sim_drive_kind kind;
    sim_free_hint hint;
} drives[] = {
    {"FAT16", sim_fat16, sim_hint_kept},
    {"FAT12", sim_fat12, sim_hint_kept},
    {"FAT32, its next-free hint kept", sim_fat32, sim_hint_kept},
    {"FAT32, its next-free hint unknown", sim_fat32, sim_hint_unknown},
};

}  // namespace

TEST(DamagedEntries, EndTheRunBeforeAnyChangeNamingTheEntry)
{
    for (const auto &d : drives) {
        for (const auto &c : damaged) {
            if (c.fat32_only && d.kind != sim_fat32)
                continue;
            SCOPED_TRACE(d.label);
            SCOPED_TRACE(c.label);
            machine_with_inf_dir(files);
            sim_set_drive_kind(d.kind);
            sim_set_free_hint(d.hint);
            c.damage();
            std::vector<std::string> before = sim_list(inf);
            const std::string outside_bytes = c.outside.empty() ? "" : sim_bytes(c.outside);
            EXPECT_EQ(run_program(), exit_check_disk);
            // Told before the prompt, and before any search of W\INF, which
            // a looping chain would keep going.
            EXPECT_EQ(sim_console(), on_console(TEXT_CHECKING_DISK + program_text(TEXT_ENTRY_DAMAGED, c.named)));
            EXPECT_EQ(sim_keys_read(), 0);
            const std::vector<std::string> calls = sim_transcript();
            for (size_t i = 0; i < calls.size() && calls[i].rfind("check entries", 0) != 0; i++)
                EXPECT_NE(calls[i].rfind("find", 0), 0u) << calls[i];
            for (const std::string &line : sim_commands())
                EXPECT_TRUE(line.rfind("set", 0) == 0 || line == "del c:envtemp.txt") << line;
            EXPECT_EQ(sim_list(inf), before);
            EXPECT_EQ(sim_bytes(inf + "A.INF"), "a");
            EXPECT_EQ(sim_bytes(inf + "B.INF"), files[1].bytes);
            if (!c.outside.empty()) {
                EXPECT_EQ(sim_bytes(c.outside), outside_bytes);
                EXPECT_FALSE(sim_on_free_clusters(c.outside));
            }
        }
    }
}

// DOSBox gives no sectors: the run is today's, unchecked, and a sound
// machine still completes.
TEST(DamagedEntries, UncheckedWhereNoSectorsAreGiven)
{
    machine_with_inf_dir(files);
    sim_follow(sim_no_sectors);
    sim_add_file_with_short_chain(inf + "C.INF", std::string(5000, 'c'));
    EXPECT_NE(run_program(), exit_check_disk);
    EXPECT_EQ(sim_console().find("The disk is damaged"), std::string::npos);

    machine_with_inf_dir(files);
    sim_follow(sim_no_sectors);
    EXPECT_EQ(run_program(), exit_completed);
    expect_reordered(files);
}

// A listing left from before is judged for what its del would free alone: one
// over the clusters its cut del freed, which no file took since, is deleted,
// and the run goes on, its check told twice.
TEST(DamagedEntries, AListingLeftOverItsFreedClustersIsDeleted)
{
    for (const auto &d : drives) {
        SCOPED_TRACE(d.label);
        machine_with_inf_dir(files);
        sim_set_drive_kind(d.kind);
        sim_set_free_hint(d.hint);
        sim_add_file_over_freed_chain("C:\\DRIVER\\ENVTEMP.TXT", std::string(700, 'e'));
        EXPECT_EQ(run_program(), exit_completed);
        expect_reordered(files);
        EXPECT_FALSE(sim_exists("C:\\DRIVER\\ENVTEMP.TXT"));
        EXPECT_EQ(sim_console().rfind(on_console(TEXT_CHECKING_DISK TEXT_CHECKING_DISK), 0), 0u);
    }
}

// Other files' own damage is not the run's to judge: chains elsewhere that
// share each other's clusters, or a lost chain into one, stop nothing.
TEST(DamagedEntries, SharingAmongOtherFilesIsNoneOfTheRuns)
{
    for (const auto &d : drives) {
        SCOPED_TRACE(d.label);
        machine_with_inf_dir(files);
        sim_set_drive_kind(d.kind);
        sim_set_free_hint(d.hint);
        sim_add_file("C:\\WINDOWS\\SYSTEM\\LONG.DLL", std::string(5000, 'l'));
        sim_add_cross_linked_file("C:\\NEW.TXT", 100, 0x20, "C:\\WINDOWS\\SYSTEM\\LONG.DLL", 1);
        sim_add_lost_chain("l", "C:\\WINDOWS\\SYSTEM\\LONG.DLL");
        EXPECT_EQ(run_program(), exit_completed);
        expect_reordered(files);
    }
}

// A listing left from before whose chain runs through clusters of its own
// for longer than a directory's most, then on into the tail of a file
// elsewhere: its del frees as far as the FAT leads, so that file's tail is
// what the del would free too, and the run ends before it.
TEST(DamagedEntries, AListingWhoseChainRunsPastADirectorysMostIntoAFileIsKept)
{
    for (const auto &d : drives) {
        SCOPED_TRACE(d.label);
        machine_with_inf_dir(files);
        sim_set_drive_kind(d.kind);
        sim_set_free_hint(d.hint);
        sim_add_file("C:\\NEW.TXT", std::string(3000, 'n'));
        sim_add_file_joining_chain("C:\\DRIVER\\ENVTEMP.TXT", std::string(dir_max_bytes + 4096, 'e'), 0x20,
                                   "C:\\NEW.TXT", 1);
        const std::string new_bytes = sim_bytes("C:\\NEW.TXT");
        EXPECT_EQ(run_program(), exit_check_disk);
        EXPECT_TRUE(sim_exists("C:\\DRIVER\\ENVTEMP.TXT"));
        EXPECT_EQ(sim_bytes("C:\\NEW.TXT"), new_bytes);
        EXPECT_FALSE(sim_on_free_clusters("C:\\NEW.TXT"));
    }
}
