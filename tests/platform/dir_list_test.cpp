// The walk's list of directories: each once, lowest first.
#include "platform/dir_list.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

std::vector<unsigned long> room;

void start(unsigned dirs_room)
{
    room.assign(dirs_room, 0);
    dirs = dir_list{room.data(), 0, dirs_room, 0};
}

// Walks as the check does: each directory read adds those it names.
TEST(DirList, GivesEachDirectoryOnceLowestFirst)
{
    start(8);
    // 20 names 30 and 5, 5 names 20 again and 8, 30 names itself.
    std::map<unsigned long, std::vector<unsigned long>> tree = {{20, {30, 5}}, {5, {20, 8}}, {8, {}}, {30, {30}}};
    ASSERT_EQ(dirs_add(20), 1);
    std::vector<unsigned long> walked;
    for (unsigned long d; (d = dirs_next()) != 0;) {
        walked.push_back(d);
        for (unsigned long n : tree[d])
            ASSERT_EQ(dirs_add(n), 1);
    }
    EXPECT_EQ(walked, (std::vector<unsigned long>{20, 5, 8, 30}));
}

TEST(DirList, SaysWhenTheRoomIsFull)
{
    start(2);
    EXPECT_EQ(dirs_add(9), 1);
    EXPECT_EQ(dirs_add(3), 1);
    EXPECT_EQ(dirs_add(9), 1);
    EXPECT_EQ(dirs_add(4), 0);
    EXPECT_EQ(dirs_next(), 3ul);
    EXPECT_EQ(dirs_next(), 9ul);
    EXPECT_EQ(dirs_next(), 0ul);
}

}  // namespace
