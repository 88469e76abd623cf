// chain_sound over small FATs written out in full.
#include "platform/chain_check.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const unsigned long end = fat_end, bad_mark = 0xFFF7, unreadable = fat_unreadable;

// The FAT the view reads: clusters 0 to 7 of 512 bytes; 0 and 1 are reserved.
std::vector<unsigned long> table;

unsigned long next_of(unsigned long cluster)
{
    return table.at(cluster);
}

TEST(ChainSound, JudgesEachChainAgainstItsSize)
{
    const struct {
        const char *label;
        std::vector<unsigned long> fat;   // entries of clusters 2 to 7
        unsigned long first, size;
        bool is_dir, sound;
        unsigned long last;               // when sound
    } cases[] = {
        {"file: empty, no chain", {0, 0, 0, 0, 0, 0}, 0, 0, false, true, 0},
        {"file: empty, yet a cluster", {end, 0, 0, 0, 0, 0}, 2, 0, false, false, 0},
        {"file: one byte", {end, 0, 0, 0, 0, 0}, 2, 1, false, true, 2},
        {"file: one whole cluster", {end, 0, 0, 0, 0, 0}, 2, 512, false, true, 2},
        {"file: two clusters, not in order", {0, 0, 0, end, 5, 0}, 6, 513, false, true, 5},
        {"file: three clusters", {3, 4, end, 0, 0, 0}, 2, 1536, false, true, 4},
        {"file: chain longer than its size", {3, end, 0, 0, 0, 0}, 2, 512, false, false, 0},
        {"file: chain that ends early", {end, 0, 0, 0, 0, 0}, 2, 513, false, false, 0},
        {"file: bytes but no cluster", {0, 0, 0, 0, 0, 0}, 0, 10, false, false, 0},
        {"file: first cluster free", {0, 0, 0, 0, 0, 0}, 2, 10, false, false, 0},
        {"file: link to a free cluster", {3, 0, 0, 0, 0, 0}, 2, 1000, false, false, 0},
        {"file: first cluster 1", {end, 0, 0, 0, 0, 0}, 1, 10, false, false, 0},
        {"file: first cluster past the drive", {0, 0, 0, 0, 0, 0}, 8, 10, false, false, 0},
        {"file: link past the drive", {9, 0, 0, 0, 0, 0}, 2, 1000, false, false, 0},
        {"file: bad-cluster mark in its chain", {bad_mark, 0, 0, 0, 0, 0}, 2, 1000, false, false, 0},
        {"file: FAT sector unreadable", {unreadable, 0, 0, 0, 0, 0}, 2, 1000, false, false, 0},
        {"file: chain in a loop", {3, 2, 0, 0, 0, 0}, 2, 3000, false, false, 0},
        {"dir: one cluster", {end, 0, 0, 0, 0, 0}, 2, 0, true, true, 2},
        {"dir: three clusters", {7, 0, end, 0, 0, 4}, 2, 0, true, true, 4},
        {"dir: first cluster free", {0, 0, 0, 0, 0, 0}, 2, 0, true, false, 0},
        {"dir: no cluster", {0, 0, 0, 0, 0, 0}, 0, 0, true, false, 0},
        {"dir: link to a free cluster", {3, 0, 0, 0, 0, 0}, 2, 0, true, false, 0},
        {"dir: chain in a loop", {3, 4, 2, 0, 0, 0}, 2, 0, true, false, 0},
        {"dir: every cluster, then its end", {3, 4, 5, 6, 7, end}, 2, 0, true, true, 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        table = {0xFFF8, end};
        table.insert(table.end(), c.fat.begin(), c.fat.end());
        const fat_view fat = {8, 512, next_of};
        unsigned long last = 99;
        EXPECT_EQ(chain_sound(&fat, c.first, c.size, c.is_dir, &last), int(c.sound));
        if (c.sound) {
            EXPECT_EQ(last, c.last);
        }
    }
}

// A directory of 1 MiB clusters fills its 65,536 slots in two of them.
TEST(ChainSound, EndsADirectoryPastItsMostSlots)
{
    const fat_view fat = {8, 1ul << 20, next_of};
    unsigned long last = 0;
    table = {0xFFF8, end, 3, end, 0, 0, 0, 0};
    EXPECT_EQ(chain_sound(&fat, 2, 0, true, &last), 1);
    EXPECT_EQ(last, 3ul);
    table = {0xFFF8, end, 3, 4, end, 0, 0, 0};
    EXPECT_EQ(chain_sound(&fat, 2, 0, true, &last), 0);
}

}  // namespace
