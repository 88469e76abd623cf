// Generated sound cases, half of them under MS-DOS 6.2's COPY, on new and
// used drives, each run cut by a power loss at every call (a seeded sample
// of calls for long runs), then with a second cut in the run after it, or
// with a file written after it, and reached by a Ctrl-C at every call; and
// faulted cases, a hidden or system file's move meeting a full disk, a
// Ctrl-C or a read fault, or one TYPE can not carry, each run as it is and
// cut at every call of that run.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "reorder/state.h"
#include "tests/property/interrupt_check.h"
#include "tests/support/machine.h"

namespace {

run_case generated_case(std::mt19937 &random)
{
    std::vector<uint8_t> bytes(random() % 40);
    for (uint8_t &b : bytes)
        b = uint8_t(random());
    run_case c = sound_case_from_bytes(bytes.data(), bytes.size());
    c.asks_overwrite = random() & 1;     // MS-DOS 6.2's COPY, which asks before it writes over a file
    return c;
}

// Half the cuts inside a del fall after it freed the chain, as MS-DOS writes it.
sim_del_cut cut_in_del(std::mt19937 &random)
{
    return random() & 1 ? sim_del_cut_after_fat : sim_del_cut_before;
}

// Every call of a short run, a sample of a long one.
std::vector<int> cut_points(int calls, std::mt19937 &random)
{
    std::vector<int> points;
    const int most = 60;
    for (int call = 1; call <= calls; call++)
        if (calls <= most || int(random() % calls) < most)
            points.push_back(call);
    return points;
}

template <typename Check>
void over_generated_cases(unsigned seed, int case_count, Check check)
{
    std::mt19937 random(seed);
    int failures = 0;
    for (int i = 0; i < case_count && failures < 3; i++) {
        run_case c = generated_case(random);
        int calls = calls_of_a_whole_run(c);
        if (calls < 0) {
            ADD_FAILURE() << "a sound case did not complete:\n" << describe(c);
            failures++;
            continue;
        }
        for (int call : cut_points(calls, random)) {
            std::string failure = check(c, call, random);
            if (!failure.empty()) {
                ADD_FAILURE() << "case " << i << ": " << failure;
                failures++;
                break;
            }
        }
    }
}

// Faulted cases of one kind (faulted_case_from_bytes), each run as it is
// and cut at every call of that run, each cut followed by the runs after it.
// The simulated DOS keeps one share for every command cut short, so a
// Ctrl-C's TYPE before a cut writes the cut's share of the file: part-way
// but for one share in the file's size and one.
void over_faulted_cases(unsigned seed, unsigned kind, int case_count)
{
    std::mt19937 random(seed);
    int failures = 0, cases = 0, cuts = 0;
    for (int i = 0; i < case_count && failures < 3; i++, cases++) {
        std::vector<uint8_t> bytes(1 + random() % 40);
        for (uint8_t &b : bytes)
            b = uint8_t(random());
        bytes[0] = uint8_t(kind + 5 * (bytes[0] % 51));
        const run_case c = faulted_case_from_bytes(bytes.data(), bytes.size());
        const int calls = calls_of_its_run(c);
        if (calls < 0) {
            ADD_FAILURE() << "case " << i << ": its run waits at a prompt:\n" << describe(c);
            failures++;
            continue;
        }
        std::string failure = check_power_losses(c, {});
        for (int call = 1; failure.empty() && call <= calls; call++, cuts++)
            failure = check_power_losses(c, {{call, long(random() % 600), cut_in_del(random)}});
        if (!failure.empty()) {
            ADD_FAILURE() << "case " << i << ": " << failure;
            failures++;
        }
    }
    std::printf("%d faulted cases, %d cuts, each followed by the runs after it\n", cases, cuts);
}

}  // namespace

TEST(InterruptProperty, ADiskTooFullForAHiddenFileThenAPowerLossAtEveryCall)
{
    over_faulted_cases(3601, 0, 20);
}

TEST(InterruptProperty, ACtrlCInsideAHiddenFilesTypeThenAPowerLossAtEveryCall)
{
    over_faulted_cases(3602, 1, 20);
}

TEST(InterruptProperty, AReadFaultInAHiddenFilesMoveThenAPowerLossAtEveryCall)
{
    over_faulted_cases(3603, 2, 20);
}

TEST(InterruptProperty, AHiddenFileHoldingAByte1AhThenAPowerLossAtEveryCall)
{
    over_faulted_cases(3604, 3, 20);
}

TEST(InterruptProperty, AHiddenFileUnderTheLongestWThenAPowerLossAtEveryCall)
{
    over_faulted_cases(3605, 4, 20);
}

TEST(InterruptProperty, EveryPowerLossIsFinishedByTheNextRun)
{
    over_generated_cases(1995, 150, [](const run_case &c, int call, std::mt19937 &random) {
        return check_power_losses(c, {{call, long(random() % 600), cut_in_del(random)}});
    });
}

TEST(InterruptProperty, APowerLossInTheRunAfterOneIsFinishedToo)
{
    over_generated_cases(2024, 60, [](const run_case &c, int call, std::mt19937 &random) {
        return check_power_losses(c, {{call, long(random() % 600), cut_in_del(random)},
                                      {1 + int(random() % 150), long(random() % 600), cut_in_del(random)}});
    });
}

// As after the cut DEL of the move-back pass, when a file written since
// takes a cluster the entry in TEMP still names.
TEST(InterruptProperty, AFileWrittenAfterAPowerLossKeepsItsClusters)
{
    over_generated_cases(1996, 40, [](const run_case &c, int call, std::mt19937 &random) {
        return check_power_losses(c, {{call, long(random() % 600), cut_in_del(random), true}});
    });
}

TEST(InterruptProperty, CtrlCNeverLeavesAFileBehind)
{
    over_generated_cases(1024, 150, [](const run_case &c, int call, std::mt19937 &random) {
        return check_ctrl_c(c, {call, long(random() % 600)});
    });
}

// A cut in the del of the discovery's listing after it freed the chain, and
// a file written since over the freed cluster: the next run must not delete
// the listing left from before, which would free the other file's cluster.
TEST(InterruptProperty, AFileWrittenOverTheListingsFreedClusterKeepsIt)
{
    run_case c{"C:\\WINDOWS", "C:\\WINDOWS", "C:\\DRIVER", {{"C:\\WINDOWS\\INF\\", "", 0x10},
               {"C:\\DRIVER\\NETINF.INF", "[Version]\r\nSignature=$CHICAGO$\r\nClass=Net\r\n", 0x20}}, {}};
    const int calls = calls_of_a_whole_run(c);
    ASSERT_GT(calls, 0);
    for (int call = 1; call <= calls; call++) {
        SCOPED_TRACE(call);
        EXPECT_EQ(check_power_losses(c, {{call, 0, sim_del_cut_after_fat, true}}), "");
    }
}

// Under the longest W the TYPE line of NET0.INF does not fit, so an empty
// file of that name is one no run may move; a cut COPY of its one byte
// leaves such a copy, which the next run must still finish.
TEST(InterruptProperty, AnEmptyCutOffCopyUnderTheLongestWIsFinishedByTheNextRun)
{
    const std::string w = windows_dir_of_length(win_dir_max);
    run_case c{w, w, "C:\\DRIVER", {{w + "\\INF\\", "", 0x10}, {w + "\\INF\\NET0.INF", "x", 0x20},
               {"C:\\DRIVER\\NETINF.INF", "[Version]\r\nSignature=$CHICAGO$\r\nClass=Net\r\n", 0x20}}, {}};
    const int calls = calls_of_a_whole_run(c);
    ASSERT_GT(calls, 0);
    for (int call = 1; call <= calls; call++) {
        SCOPED_TRACE(call);
        EXPECT_EQ(check_power_losses(c, {{call, 0}}), "");
    }
}
