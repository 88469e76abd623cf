// The reordering run when commands or services fail: no file lost or changed,
// and success claimed only for the right end state.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/sim/sim_dos.h"
#include "reorder/reorder.h"
#include "tests/reorder/expected_texts.h"
#include "tests/reorder/inf_dir.h"
#include "tests/support/machine.h"

namespace {

// Both end in a backslash so that a file name can be appended directly. Commands that take the
// directory itself are spelled out without it, because a failed command is registered by its text.
const std::string inf = "C:\\WINDOWS\\INF\\", temp = "C:\\WINDOWS\\INF\\TEMP\\";

// Looks for the words anywhere in the console output, so a claim of success followed by further
// messages still counts.
bool claims_success()
{
    return sim_console().find("Completed successfully!") != std::string::npos;
}

}  // namespace

TEST(Faults, NoFileIsLostAndSuccessIsNeverClaimedFalsely)
{
    const std::vector<inf_file> files = {{"A.INF", std::string(300, 'a'), 0x21},
                                         {"B.INF", std::string(200, 'b'), 0x22},
                                         {"C.INF", std::string(100, 'c'), 0x20}};
    const struct {
        const char *label;
        std::function<void()> fault;
        int status;
        std::vector<std::string> left_in_temp;
        bool ours_first;
        std::vector<std::string> before_ours;   // INF files that stand before it in W\INF
        bool too_full = false;                   // a copy was not tried for the free space
    } cases[] = {
        {"first copy out fails", [] { sim_fail_command("copy " + inf + "A.INF C:\\WINDOWS\\INF\\TEMP"); },
         exit_incomplete, {}, false, {"A.INF"}},
        {"later copy out fails", [] { sim_fail_command("copy " + inf + "C.INF C:\\WINDOWS\\INF\\TEMP"); },
         exit_completed, {}, true, {}},
        // Hidden B.INF goes back by TYPE, then, that failing, by COPY.
        {"copy back fails", [] {
             sim_fail_command("type " + temp + "B.INF > " + inf + "B.INF");
             sim_fail_command("copy " + temp + "B.INF C:\\WINDOWS\\INF");
         },
         exit_incomplete, {"B.INF"}, true, {}},
        {"delete out fails", [] { sim_fail_command("del " + inf + "A.INF"); }, exit_incomplete, {}, false,
         {"A.INF"}},
        {"delete back fails", [] { sim_fail_command("del " + temp + "C.INF"); }, exit_incomplete, {"C.INF"}, true,
         {}},
        {"attributes not clearable", [] { sim_fail_service("set_attr", inf + "A.INF"); }, exit_incomplete, {},
         false, {"A.INF"}},
        // B.INF's copy can not take its attributes, so B.INF stays behind ours, where it was.
        {"attributes not settable in TEMP", [] { sim_fail_service("set_attr", temp + "B.INF"); },
         exit_completed, {}, true, {}},
        {"our copy fails", [] { sim_fail_command("copy NETINF.INF C:\\WINDOWS\\inf\\QUILMARK.INF"); },
         exit_incomplete, {}, false, {}},
        {"disk too full for the largest file", [] { sim_set_free_bytes(250); }, exit_incomplete, {}, false,
         {"A.INF"}, true},
        // Where a byte is a cluster, a file needs its bytes and one more for its directory.
        {"disk too full for the largest file by a byte", [] { sim_set_free_bytes(300); }, exit_incomplete, {}, false,
         {"A.INF"}, true},
        // Then the copy is tried, as DOS gives no figures to judge it by.
        {"short copies left on a full disk that DOS reports no free space of", [] {
             sim_set_free_bytes(250);
             sim_fail_service("free_space", "C:");
             sim_follow(sim_keep_short_copies);
         },
         exit_incomplete, {}, false, {"A.INF"}},
        {"disk full once all are out", [] { sim_set_free_bytes(301); }, exit_incomplete, {"A.INF"}, true, {}, true},
        {"md fails, TEMP there from an interrupted run", [] {
             sim_add_dir("C:\\WINDOWS\\INF\\TEMP");
             sim_add_file(temp + "A.INF", std::string(300, 'a'));
             sim_fail_command("md C:\\WINDOWS\\INF\\TEMP");
         },
         exit_completed, {}, true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        machine_with_inf_dir(files);
        c.fault();
        EXPECT_EQ(run_program(), c.status);
        expect_none_lost(files);
        EXPECT_EQ(claims_success(), c.status == exit_completed);
        if (c.status == exit_completed) {
            expect_reordered(files);
        } else {
            std::string summary = TEXT_INCOMPLETE;
            if (!c.left_in_temp.empty())
                summary += program_text(TEXT_HELD_HEAD);
            for (const std::string &name : c.left_in_temp)
                summary += program_text(TEXT_HELD, name);
            if (!c.ours_first)
                summary += program_text(TEXT_NOT_FIRST);
            if (!c.before_ours.empty())
                summary += TEXT_BEFORE_OURS_HEAD;
            for (const std::string &name : c.before_ours)
                summary += program_text(TEXT_BEFORE_OURS, name);
            summary += program_text(c.too_full ? TEXT_DELETED TEXT_DISK_FULL TEXT_THEN_RUN_AGAIN : TEXT_DELETED TEXT_RUN_AGAIN);
            const std::string console = sim_console(), tail = on_console(summary);
            EXPECT_EQ(console.substr(console.size() - std::min(console.size(), tail.size())), tail);
        }
        for (const inf_file &f : files) {
            SCOPED_TRACE(f.name);
            bool in_temp = sim_exists(temp + f.name);
            bool expected_in_temp = false;
            for (const std::string &name : c.left_in_temp)
                expected_in_temp |= name == f.name;
            if (!expected_in_temp) {
                EXPECT_TRUE(sim_exists(inf + f.name));
            }
            // Wherever a file stands, it has its own attributes.
            EXPECT_EQ(sim_attr(in_temp && !sim_exists(inf + f.name) ? temp + f.name : inf + f.name), int(f.attr));
        }
        EXPECT_EQ(sim_exists("C:\\WINDOWS\\INF\\TEMP"), !c.left_in_temp.empty());
    }
}

// A hidden file is copied by TYPE, a read-only one by COPY, and either is
// cleared only once its copy has its attributes; a source that can not be
// cleared stays, alone.
TEST(Faults, FileWhoseAttributesCanNotBeClearedIsLeftUntouched)
{
    const struct {
        const char *label;
        unsigned attr;
        std::vector<std::string> calls;
    } cases[] = {
        {"hidden", 0x22,
         {"run type C:\\WINDOWS\\INF\\B.INF > C:\\WINDOWS\\INF\\TEMP\\B.INF",
          "set_attr C:\\WINDOWS\\INF\\TEMP\\B.INF 0x22", "set_attr C:\\WINDOWS\\INF\\B.INF 0x00 -> error 5",
          "set_attr C:\\WINDOWS\\INF\\TEMP\\B.INF 0x00", "run del C:\\WINDOWS\\INF\\TEMP\\B.INF"}},
        {"read-only", 0x21,
         {"run copy C:\\WINDOWS\\INF\\B.INF C:\\WINDOWS\\INF\\TEMP", "set_attr C:\\WINDOWS\\INF\\TEMP\\B.INF 0x21",
          "set_attr C:\\WINDOWS\\INF\\B.INF 0x00 -> error 5", "set_attr C:\\WINDOWS\\INF\\TEMP\\B.INF 0x00",
          "run del C:\\WINDOWS\\INF\\TEMP\\B.INF"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        machine_with_inf_dir({{"A.INF", "a", 0x20}, {"B.INF", "b", c.attr}});
        sim_fail_service("set_attr", inf + "B.INF");
        run_program();
        EXPECT_EQ(calls_naming("B.INF"), c.calls);
        EXPECT_EQ(sim_attr(inf + "B.INF"), int(c.attr));
        EXPECT_FALSE(sim_exists(temp + "B.INF"));
    }
}

// In a command line a blank, a tab or a semicolon separates arguments, a plus sign joins files in
// COPY, and > redirects output.
TEST(Faults, FileWhoseNameWouldChangeACommandIsLeftUntouched)
{
    for (const char *odd : {"A B.INF", "A+B.INF", "A>B.INF", "A;B.INF", "A\tB.INF"}) {
        SCOPED_TRACE(odd);
        // C.INF is added first and so stands before the odd file. Its place goes to ours, which is
        // why the run can complete although the odd file does not move.
        machine_with_inf_dir({{"C.INF", "c", 0x21}});
        sim_add_odd_file("C:\\WINDOWS\\INF", odd, "odd", 0x21);
        EXPECT_EQ(run_program(), exit_completed);
        expect_reordered({{"C.INF", "c", 0x21}});
        // The search finds it; nothing else names it.
        for (const std::string &line : sim_transcript()) {
            if (line.rfind("find_", 0) != 0) {
                EXPECT_EQ(line.find(odd), std::string::npos) << line;
            }
        }
        EXPECT_EQ(sim_console().find(odd), std::string::npos);
        std::vector<std::string> names = sim_list("C:\\WINDOWS\\INF");
        EXPECT_NE(std::find(names.begin(), names.end(), odd), names.end());
    }
}

// A name no command can carry keeps its file where it is for good; standing
// before ours, it is named with why, and running again is advised only after
// a rename.
TEST(Faults, FileWhoseNameNoCommandCanCarryIsNamedWithWhatToDo)
{
    machine_with_inf_dir({});
    // Added before C.INF, the reverse of the test above, so the file that can not move holds the
    // place ours would need.
    sim_add_odd_file("C:\\WINDOWS\\INF", "A B.INF", "odd", 0x21);
    sim_add_file(inf + "C.INF", "c", 0x21);
    EXPECT_EQ(run_program(), exit_incomplete);
    expect_none_lost({{"C.INF", "c", 0x21}});
    // C.INF is not listed, since it did move out and back. The advice to rename takes the place of
    // the plain advice to run again.
    const std::string summary =
        program_text(TEXT_INCOMPLETE TEXT_NOT_FIRST TEXT_BEFORE_OURS_HEAD) + program_text(TEXT_NAME_UNUSABLE, "A B.INF") +
        program_text(TEXT_DELETED TEXT_RENAME_FIRST TEXT_THEN_RUN_AGAIN);
    const std::string console = sim_console(), tail = on_console(summary);
    EXPECT_EQ(console.substr(console.size() - std::min(console.size(), tail.size())), tail);
    std::vector<std::string> names = sim_list("C:\\WINDOWS\\INF");
    EXPECT_NE(std::find(names.begin(), names.end(), "A B.INF"), names.end());
}

// A plain file named TEMP keeps md from making the directory. A.INF's unchanged 0x21 shows that
// the run stopped before clearing any attributes.
TEST(Faults, FileNamedTempInTheWayStopsBeforeAnyMove)
{
    machine_with_inf_dir({{"A.INF", "a", 0x21}, {"TEMP", "not a directory", 0x20}});
    EXPECT_EQ(run_program(), exit_no_holding_dir);
    EXPECT_EQ(sim_bytes(inf + "TEMP"), "not a directory");
    EXPECT_EQ(sim_attr(inf + "A.INF"), 0x21);
    for (const std::string &line : sim_commands())
        EXPECT_NE(line.rfind("copy ", 0), 0u) << line;
    const std::string console = sim_console();
    EXPECT_NE(console.find(on_console(program_text(TEXT_NO_HOLDING_DIR))),
              std::string::npos);
    EXPECT_FALSE(claims_success());
}

TEST(Faults, OldCopyOfOursNeverRidesAlong)
{
    // Read-only alone, then with hidden, then with system as well: DEL passes over such files, so
    // the old copy's attributes must be cleared first.
    for (unsigned attr : {0x21u, 0x23u, 0x27u}) {
        SCOPED_TRACE(attr);
        machine_with_inf_dir({{"QUILMARK.INF", "old", attr}, {"A.INF", "a", 0x20}});
        EXPECT_EQ(run_program(), exit_completed);
        // The old copy is not among the files expected back; the 0x20 below belongs to the fresh
        // copy, not to the old one.
        expect_reordered({{"A.INF", "a", 0x20}});
        EXPECT_EQ(sim_attr(inf + "QUILMARK.INF"), 0x20);
        for (const std::string &line : sim_commands())
            EXPECT_EQ(line.find("TEMP\\QUILMARK.INF"), std::string::npos) << line;
    }
}

TEST(Faults, OldCopyOfOursThatSurvivesItsDeleteStopsBeforeAnyMove)
{
    // Of our file's size, so that only its survival tells it from ours.
    machine_with_inf_dir({{"QUILMARK.INF", std::string(netinf_bytes.size(), 'o'), 0x21}, {"A.INF", "a", 0x21}});
    // With its attributes stuck at read-only, the old copy can not be deleted.
    sim_fail_service("set_attr", inf + "QUILMARK.INF");
    EXPECT_EQ(run_program(), exit_old_copy_left);
    EXPECT_EQ(sim_bytes(inf + "QUILMARK.INF"), std::string(netinf_bytes.size(), 'o'));
    EXPECT_EQ(sim_attr(inf + "A.INF"), 0x21);
    for (const std::string &line : sim_commands())
        EXPECT_NE(line.rfind("copy ", 0), 0u) << line;
    EXPECT_FALSE(sim_exists("C:\\WINDOWS\\INF\\TEMP"));
    const std::string console = sim_console();
    const std::string tail = on_console(program_text(TEXT_OLD_COPY_LEFT, "C:\\WINDOWS\\inf\\QUILMARK.INF"));
    EXPECT_EQ(console.substr(console.size() - std::min(console.size(), tail.size())), tail);
}

// A.INF stands first, so its staying keeps ours from the first place and the run is incomplete. In
// the table above the same fault on B.INF still lets the run complete.
TEST(Faults, CopyThatWouldNotTakeTheAttributesLeavesTheFileInPlace)
{
    machine_with_inf_dir({{"A.INF", "a", 0x23}, {"B.INF", "b", 0x21}});
    sim_fail_service("set_attr", temp + "A.INF");
    EXPECT_EQ(run_program(), exit_incomplete);
    EXPECT_EQ(sim_bytes(inf + "A.INF"), "a");
    EXPECT_EQ(sim_attr(inf + "A.INF"), 0x23);
    EXPECT_EQ(sim_attr(inf + "B.INF"), 0x21);
    EXPECT_FALSE(sim_exists("C:\\WINDOWS\\INF\\TEMP"));
    EXPECT_FALSE(claims_success());
}

TEST(Faults, InterruptedEarlierRunIsFinished)
{
    machine_with_inf_dir({{"A.INF", "a", 0x20}});
    sim_add_dir("C:\\WINDOWS\\INF\\TEMP");
    // D.INF and E.INF exist only in TEMP, as after a run cut off between the moves out and back.
    // They must come back behind ours, D.INF still hidden and read-only.
    sim_add_file(temp + "D.INF", "d", 0x23);
    sim_add_file(temp + "E.INF", "e", 0x20);
    EXPECT_EQ(run_program(), exit_completed);
    expect_reordered({{"A.INF", "a", 0x20}, {"D.INF", "d", 0x23}, {"E.INF", "e", 0x20}});
}

TEST(Faults, DifferentFileOfTheSameNameIsNeverOverwritten)
{
    machine_with_inf_dir({{"A.INF", "current", 0x20}});
    sim_add_dir("C:\\WINDOWS\\INF\\TEMP");
    // The contents differ and neither is the beginning of the other, so this is no cut-off copy
    // that could be dropped. Both files must stay as they are, and A.INF is not copied out at all.
    sim_add_file(temp + "A.INF", "an older one", 0x20);
    EXPECT_EQ(run_program(), exit_incomplete);
    EXPECT_EQ(sim_bytes(inf + "A.INF"), "current");
    EXPECT_EQ(sim_bytes(temp + "A.INF"), "an older one");
    for (const std::string &line : sim_commands())
        EXPECT_EQ(line.rfind("copy C:\\WINDOWS\\INF\\A.INF", 0), std::string::npos) << line;
}

// A TEMP left from before is used only when it holds an interrupted run's INF
// files; one that holds none is made anew, and one that stays ends the run
// before any change.
TEST(Faults, HoldingDirFromBeforeIsMadeAnewOrEndsTheRun)
{
    const std::string temp_dir = "C:\\WINDOWS\\INF\\TEMP";
    const struct {
        const char *label;
        std::function<void()> before;
        int status;
    } cases[] = {
        {"empty", [] {}, exit_completed},
        {"holding a file of its own", [&] { sim_add_file(temp + "NOTES.TXT", "n"); }, exit_check_disk},
        {"empty, but its rd fails", [&] { sim_fail_command("rd " + temp_dir); }, exit_check_disk},
    };
    const std::vector<inf_file> files = {{"A.INF", "a", 0x21}, {"B.INF", "b", 0x20}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        machine_with_inf_dir(files);
        // The old copy of ours shows whether the run ended before its first change to W\INF: it
        // must survive the two failing cases.
        sim_add_file(inf + "QUILMARK.INF", "an old copy");
        sim_add_dir(temp_dir);
        c.before();
        EXPECT_EQ(run_program(), c.status);
        std::vector<std::string> changes;
        // Leaves out the commands that write and delete the environment listing, which come with
        // each run and do not touch W\INF.
        for (const std::string &line : sim_commands())
            if (line.rfind("set", 0) != 0 && line.rfind("del c:envtemp.txt", 0) != 0)
                changes.push_back(line);
        if (c.status == exit_completed) {
            expect_reordered(files);
            // ASSERT ends the test here if there are fewer than two commands, so the indexing
            // below stays in range.
            ASSERT_GE(changes.size(), 2u);
            // The rd and md come before all other changes, the delete of the old copy included.
            EXPECT_EQ(changes[0], "rd " + temp_dir);
            EXPECT_EQ(changes[1], "md " + temp_dir);
            continue;
        }
        const std::string console = sim_console(), tail = on_console(program_text(TEXT_HOLDING_DIR_DAMAGED));
        EXPECT_EQ(console.substr(console.size() - std::min(console.size(), tail.size())), tail);
        // The one rd is all that was tried; when TEMP survives it, nothing else follows.
        EXPECT_EQ(changes, std::vector<std::string>{"rd " + temp_dir});
        EXPECT_EQ(sim_bytes(inf + "QUILMARK.INF"), "an old copy");
        EXPECT_EQ(inf_entries(inf), (std::vector<std::string>{"A.INF", "B.INF", "QUILMARK.INF"}));
        EXPECT_TRUE(sim_is_dir(temp_dir));
    }
}

// A cut-off copy at the target that its delete does not remove is never
// written over: COPY would ask, or take its place unasked.
TEST(Faults, CutOffCopyThatSurvivesItsDeleteIsNotCopiedOnto)
{
    machine_with_inf_dir({{"A.INF", "the whole file", 0x20}});
    sim_add_dir("C:\\WINDOWS\\INF\\TEMP");
    // Holds the first 9 of the 14 bytes in W\INF, as a copy broken off midway would. The run tries
    // to delete it, and the fault below makes that fail.
    sim_add_file(temp + "A.INF", "the whole", 0x20);
    sim_fail_command("del " + temp + "A.INF");
    EXPECT_EQ(run_program(), exit_incomplete);
    EXPECT_EQ(sim_bytes(inf + "A.INF"), "the whole file");
    EXPECT_EQ(sim_bytes(temp + "A.INF"), "the whole");
    for (const std::string &line : sim_commands())
        EXPECT_EQ(line.rfind("copy C:\\WINDOWS\\INF\\A.INF", 0), std::string::npos) << line;
}

// Our own copy is held to the free space as every other: on a disk too full
// for it no COPY is sent, and the summary says why.
TEST(Faults, OursIsNotCopiedOntoADiskTooFullForIt)
{
    win95_machine("C:\\WINDOWS", "[Version]\r\n" + std::string(3000, 'n'));
    sim_add_file(inf + "A.INF", "a");
    sim_set_free_bytes(1000);
    EXPECT_EQ(run_program(), exit_incomplete);
    for (const std::string &line : sim_commands())
        EXPECT_EQ(line.rfind("copy NETINF.INF", 0), std::string::npos) << line;
    EXPECT_EQ(sim_bytes(inf + "A.INF"), "a");
    const std::string console = sim_console(), tail = on_console(TEXT_DISK_FULL TEXT_THEN_RUN_AGAIN);
    EXPECT_EQ(console.substr(console.size() - std::min(console.size(), tail.size())), tail);
}
