// The run table over chains added as the entry check adds them.
#include "platform/cluster_runs.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<cluster_run> room;

void start(unsigned runs_room)
{
    room.assign(runs_room, cluster_run{});
    runs = run_table{};
    runs.run = room.data();
    runs.room = runs_room;
}

// Adds the chain as the check does: its number and where its slot is, then
// each cluster. 0 when a cluster was refused.
int add_chain(const std::vector<unsigned long> &clusters, unsigned long slot_sector, unsigned char slot)
{
    runs.chain++;
    runs.before = slot_sector;
    runs.slot = slot;
    for (unsigned long c : clusters)
        if (!runs_add(c))
            return 0;
    return 1;
}

TEST(ClusterRuns, KeepsEachChainAsRunsInOrder)
{
    start(8);
    ASSERT_EQ(add_chain({10, 11, 12, 4, 5}, 100, 3), 1);
    ASSERT_EQ(add_chain({7}, 100, 4), 1);
    ASSERT_EQ(add_chain({13, 14}, 101, 1), 1);
    // 13 follows 12 but is another chain's first cluster: a run of its own.
    ASSERT_EQ(runs.count, 4u);
    const unsigned long starts[] = {4, 7, 10, 13};
    for (unsigned i = 0; i < runs.count; i++)
        EXPECT_EQ(runs.run[i].start, starts[i]);
    EXPECT_EQ(runs.run[0].from, 12ul);
    EXPECT_EQ(runs.run[0].slot, 0);
    EXPECT_EQ(runs.run[2].from, 100ul);
    EXPECT_EQ(runs.run[2].slot, 3);
}

TEST(ClusterRuns, RefusesAClusterAChainHoldsAlready)
{
    const struct {
        const char *label;
        std::vector<unsigned long> second;
    } cases[] = {
        {"the first's first cluster", {10}},
        {"its first, one past a sector number just below", {9, 10}},
        {"its middle, reached part-way", {20, 11}},
        {"its last", {12}},
        {"a chain that runs into itself", {30, 31, 30}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        start(8);
        ASSERT_EQ(add_chain({10, 11, 12}, 100, 1), 1);
        EXPECT_EQ(add_chain(c.second, 100, 2), 0);
        EXPECT_EQ(runs.full, 0);
    }
}

TEST(ClusterRuns, SaysWhenTheRoomIsFull)
{
    start(2);
    EXPECT_EQ(add_chain({2, 3, 4, 9, 10}, 100, 1), 1);
    EXPECT_EQ(add_chain({20}, 100, 2), 0);
    EXPECT_EQ(runs.full, 1);
}

// The chains 1: 10 11 12 -> 4 5, and 2: 7, whose slots are slot 3 and 4 of sector 100.
TEST(ClusterRuns, TellsAnotherChainsLinkOrSlotFromTheChainsOwn)
{
    start(8);
    ASSERT_EQ(add_chain({10, 11, 12, 4, 5}, 100, 3), 1);
    ASSERT_EQ(add_chain({7}, 100, 4), 1);
    const struct {
        const char *label;
        unsigned long from, cluster;
        unsigned short shares;
    } links[] = {
        {"its own link inside a run", 10, 11, 0},
        {"its own link into a run after a jump", 12, 4, 0},
        {"a link into its first cluster", 9, 10, 1},
        {"a link into a lone cluster's chain", 6, 7, 2},
        {"a link into a run's middle from elsewhere", 30, 11, 1},
        {"a link into a later run from the wrong cluster", 11, 4, 1},
        {"a link past every run", 5, 6, 0},
        {"an end mark", 5, 0xFFFFFFFF, 0},
        {"a free entry", 40, 0, 0},
    };
    for (const auto &l : links)
        EXPECT_EQ(runs_shared(l.cluster, l.from, 0), l.shares) << l.label;
    const struct {
        const char *label;
        unsigned long first, sector;
        unsigned char slot;
        unsigned short shares;
    } slots[] = {
        {"the chain's own slot", 10, 100, 3, 0},
        {"another slot of the same sector", 10, 100, 5, 1},
        {"the same slot of another sector", 10, 101, 3, 1},
        {"a slot naming a middle cluster", 11, 100, 3, 1},
        {"a slot in the sector whose number is one below", 11, 10, 1, 1},
        {"a slot naming a later run", 4, 100, 3, 1},
        {"a lone cluster's own slot", 7, 100, 4, 0},
        {"a slot naming no chain of ours", 8, 100, 3, 0},
        {"an empty file's slot", 0, 100, 6, 0},
    };
    for (const auto &s : slots)
        EXPECT_EQ(runs_shared(s.first, s.sector, s.slot), s.shares) << s.label;
}

// A chain of more clusters than 16 bits count, in a row, is one run, and
// every link inside it the chain's own.
TEST(ClusterRuns, HoldsALongStretchAsOneRun)
{
    start(4);
    std::vector<unsigned long> chain;
    for (unsigned long c = 2; c < 2 + 70000; c++)
        chain.push_back(c);
    ASSERT_EQ(add_chain(chain, 100, 1), 1);
    ASSERT_EQ(runs.count, 1u);
    EXPECT_EQ(runs.run[0].count, 70000ul);
    EXPECT_EQ(runs_shared(2 + 0xffff, 1 + 0xffff, 0), 0);
    EXPECT_EQ(runs_shared(2 + 0xffff, 9, 0), 1);
    EXPECT_EQ(runs_shared(2 + 70000, 1 + 70000, 0), 0);
}

}  // namespace
