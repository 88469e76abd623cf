// Hidden and system INF files: each keeps its bits on some whole copy at
// every step of its move, by TYPE where TYPE carries it, else by COPY.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/sim/sim_dos.h"
#include "reorder/reorder.h"
#include "tests/reorder/expected_texts.h"
#include "tests/reorder/inf_dir.h"
#include "reorder/state.h"
#include "tests/support/machine.h"

namespace {

const std::string inf = "C:\\WINDOWS\\INF\\", temp = "C:\\WINDOWS\\INF\\TEMP\\";

}  // namespace

TEST(HiddenFiles, GoByTypeAndLoseTheirBitsOnlyOnceTheirCopyHasThem)
{
    const std::string type_out = "run type " + inf + "B.INF > " + temp + "B.INF",
                      copy_out = "run copy " + inf + "B.INF C:\\WINDOWS\\INF\\TEMP",
                      del_copy = "run del " + temp + "B.INF", del_out = "run del " + inf + "B.INF",
                      set_copy = "set_attr " + temp + "B.INF 0x22", clear = "set_attr " + inf + "B.INF 0x00";
    const struct {
        const char *label;
        std::string bytes;
        bool copy_takes_hidden;
        std::vector<std::string> moving_out;   // the calls up to B.INF's delete from W\INF
    } cases[] = {
        {"text with a NUL, which TYPE carries", std::string("[Version]\r\n") + '\0' + "b\r\n", false, {type_out, set_copy, clear, del_out}},
        // TYPE stops at the 1Ah, so its short copy goes and COPY follows.
        {"a byte 1Ah, MS-DOS's COPY", "[Version]\r\n\x1a b\r\n", false,
         {type_out, del_copy, copy_out, clear, copy_out, set_copy, del_out}},
        {"a byte 1Ah, FreeCOM's COPY, which takes a hidden file by name", "[Version]\r\n\x1a b\r\n", true,
         {type_out, del_copy, copy_out, set_copy, clear, del_out}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<inf_file> files = {{"A.INF", "a", 0x20}, {"B.INF", c.bytes, 0x22}};
        machine_with_inf_dir(files);
        if (c.copy_takes_hidden)
            sim_follow(sim_copy_takes_hidden_source);
        EXPECT_EQ(run_program(), exit_completed);
        expect_reordered(files);
        std::vector<std::string> calls = calls_naming("B.INF");
        auto end = std::find(calls.begin(), calls.end(), del_out);
        ASSERT_NE(end, calls.end());
        EXPECT_EQ(std::vector<std::string>(calls.begin(), end + 1), c.moving_out);
    }
}

// An earlier run's copy in TEMP with the file's bytes but not its bits: the
// source goes only once the copy has them, so a failed call leaves it, and
// the move back finds the copy the same and lets it go instead.
TEST(HiddenFiles, AnEarlierCopyThatCanNotTakeTheBitsLeavesTheFileItsOwn)
{
    const std::vector<inf_file> files = {{"A.INF", "a", 0x20}, {"B.INF", "bbbb", 0x22}};
    machine_with_inf_dir(files);
    sim_add_dir("C:\\WINDOWS\\INF\\TEMP");
    sim_add_file(temp + "B.INF", "bbbb");
    sim_fail_service("set_attr", temp + "B.INF");
    EXPECT_EQ(run_program(), exit_completed);
    expect_reordered(files);
    EXPECT_EQ(sim_attr(inf + "B.INF"), 0x22);
    EXPECT_EQ(sim_bytes(inf + "B.INF"), "bbbb");
}

// What follows a TYPE that did not make a whole copy: COPY only where TYPE
// could not carry the bytes; else the file stays as it is, and so does one
// whose copy could not be deleted, as a COPY goes only onto an absent target.
TEST(HiddenFiles, GoOnFromAFailedTypeOnlyWhereTypeCouldNotCarryThem)
{
    const std::string type_out = "run type " + inf + "B.INF > " + temp + "B.INF",
                      copy_out = "run copy " + inf + "B.INF C:\\WINDOWS\\INF\\TEMP",
                      del_copy = "run del " + temp + "B.INF", del_out = "run del " + inf + "B.INF",
                      set_copy = "set_attr " + temp + "B.INF 0x22", clear = "set_attr " + inf + "B.INF 0x00";
    const std::string nul = std::string("[Version]\r\n") + '\0' + "b\r\n";
    const struct {
        const char *label;
        std::string bytes;
        void (*fault)();
        int status;
        std::vector<std::string> calls;   // naming B.INF, up to its delete from W\INF when it went
    } cases[] = {
        {"a NUL that FreeCOM's TYPE changes, its COPY taking a hidden file", nul,
         [] {
             sim_follow(sim_type_changes_bytes);
             sim_follow(sim_copy_takes_hidden_source);
         },
         exit_completed, {type_out, del_copy, copy_out, set_copy, clear, del_out}},
        {"a byte 1Ah after one that FreeCOM's TYPE changes", std::string("[Version]\r\n") + '\0' + "\x1a b\r\n",
         [] {
             sim_follow(sim_type_changes_bytes);
             sim_follow(sim_copy_takes_hidden_source);
         },
         exit_completed, {type_out, del_copy, copy_out, set_copy, clear, del_out}},
        {"a Ctrl-C inside its TYPE", "[Version]\r\nb\r\n",
         [] { sim_ctrl_c_during("type " + inf + "B.INF > " + temp + "B.INF", 4); }, exit_stopped,
         {type_out, del_copy}},
        {"a disk too full for its copy", "[Version]\r\n" + std::string(3000, 'b'), [] { sim_set_free_bytes(1000); },
         exit_incomplete, {}},
        {"a TYPE's changed copy that survives its DEL", nul,
         [] {
             sim_follow(sim_type_changes_bytes);
             sim_fail_command("del " + temp + "B.INF");
         },
         // The move back finds it a cut-off copy, and tries its DEL again.
         exit_incomplete, {type_out, del_copy + " -> injected fault", del_copy + " -> injected fault"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<inf_file> files = {{"B.INF", c.bytes, 0x22}, {"A.INF", "a", 0x20}};
        machine_with_inf_dir(files);
        c.fault();
        EXPECT_EQ(run_program(), c.status);
        std::vector<std::string> calls = calls_naming("B.INF");
        auto end = std::find(calls.begin(), calls.end(), del_out);
        EXPECT_EQ(std::vector<std::string>(calls.begin(), end == calls.end() ? end : end + 1), c.calls);
        if (c.status == exit_completed) {
            expect_reordered(files);
        } else {
            EXPECT_EQ(sim_bytes(inf + "B.INF"), c.bytes);
            EXPECT_EQ(sim_attr(inf + "B.INF"), 0x22);
            // A copy that stays is not copied onto.
            EXPECT_EQ(sim_exists(temp + "B.INF"), c.calls.size() > 1 && c.calls[1] != del_copy);
        }
        bool full = sim_console().find(on_console(TEXT_DISK_FULL)) != std::string::npos;
        EXPECT_EQ(full, c.calls.empty());
    }
}

// Once a Ctrl-C was pressed, a file that MS-DOS's COPY sees only cleared is
// not cleared: the Ctrl-C may be what failed its COPY. It stays, with its bits.
TEST(HiddenFiles, AreNotClearedAfterACtrlC)
{
    const std::vector<inf_file> files = {{"A.INF", "a", 0x22}, {"B.INF", "[Version]\r\n\x1a b\r\n", 0x22}};
    machine_with_inf_dir({});
    sim_add_dir("C:\\WINDOWS\\INF\\TEMP");
    for (const inf_file &f : files)
        sim_add_file(temp + f.name, f.bytes, f.attr);
    sim_ctrl_c_during("type " + temp + "A.INF > " + inf + "A.INF", 0);
    EXPECT_EQ(run_program(), exit_stopped);
    for (const inf_file &f : files) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(sim_bytes(temp + f.name), f.bytes);
        EXPECT_EQ(sim_attr(temp + f.name), 0x22);
        EXPECT_FALSE(sim_exists(inf + f.name));
    }
    EXPECT_EQ(calls_naming("B.INF"), (std::vector<std::string>{"run type " + temp + "B.INF > " + inf + "B.INF",
                                                                "run del " + inf + "B.INF",
                                                                "run copy " + temp + "B.INF C:\\WINDOWS\\INF"}));
}

// Under a long W a hidden file's TYPE line does not fit DOS's command line
// (here with a name of the full 8.3 length): it is not sent, and COPY
// carries the file, MS-DOS's only once the file is cleared.
TEST(HiddenFiles, WhoseTypeLineIsTooLongGoByCopy)
{
    const std::string w = windows_dir_of_length(win_dir_max), name = "ABCDEFGH.INF";
    const std::string copy_out = "run copy " + w + "\\INF\\" + name + " " + w + "\\INF\\TEMP",
                      set_copy = "set_attr " + w + "\\INF\\TEMP\\" + name + " 0x22",
                      clear = "set_attr " + w + "\\INF\\" + name + " 0x00", del_out = "run del " + w + "\\INF\\" + name;
    for (bool freecom : {false, true}) {
        SCOPED_TRACE(freecom ? "FreeCOM's COPY" : "MS-DOS's COPY");
        win95_machine(w, netinf_bytes);
        sim_add_file(w + "\\INF\\" + name, "[Version]\r\n", 0x22);
        if (freecom)
            sim_follow(sim_copy_takes_hidden_source);
        EXPECT_EQ(run_program(), exit_completed);
        EXPECT_EQ(sim_attr(w + "\\INF\\" + name), 0x22);
        std::vector<std::string> calls = calls_naming(name);
        auto end = std::find(calls.begin(), calls.end(), del_out);
        ASSERT_NE(end, calls.end());
        const std::vector<std::string> moving_out =
            freecom ? std::vector<std::string>{copy_out, set_copy, clear, del_out}
                    : std::vector<std::string>{copy_out, clear, copy_out, set_copy, del_out};
        EXPECT_EQ(std::vector<std::string>(calls.begin(), end + 1), moving_out);
    }
}

// A TYPE that fails on a file it carries, on a full disk or cut by a
// Ctrl-C, leaves the file where it is with its bits: no way after it clears
// them, so a power cut anywhere in the run, and the run after it, finds
// them on every whole copy.
TEST(HiddenFiles, KeepTheirBitsAtEveryCutAfterATypeThatFailed)
{
    const std::string bytes = "[Version]\r\n" + std::string(289, 'b');
    const std::vector<inf_file> files = {{"A.INF", "a", 0x20}, {"B.INF", bytes, 0x22}};
    const struct {
        const char *label;
        void (*fault)();
    } cases[] = {
        {"a disk with 83 bytes free", [] { sim_set_free_bytes(83); }},
        {"a Ctrl-C inside its TYPE", [] { sim_ctrl_c_during("type " + inf + "B.INF > " + temp + "B.INF", 100); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        machine_with_inf_dir(files);
        c.fault();
        run_program();
        const int calls = sim_calls();
        for (int cut = 1; cut <= calls; cut++) {
            SCOPED_TRACE("a power cut at call " + std::to_string(cut));
            machine_with_inf_dir(files);
            c.fault();
            sim_power_loss_at(cut);
            try {
                run_program();
            } catch (const sim_power_lost &) {
            }
            sim_reboot();
            fresh_program();
            run_program();
            int whole = 0;
            for (const std::string &dir : {inf, temp}) {
                if (sim_exists(dir + "B.INF") && sim_bytes(dir + "B.INF") == bytes) {
                    whole++;
                    EXPECT_EQ(sim_attr(dir + "B.INF"), 0x22) << dir;
                }
            }
            EXPECT_GT(whole, 0);
        }
    }
}
