// join_parts: pieces run together from the start of dest, absent pieces skipped.
#include <gtest/gtest.h>

#include <cstring>

#include "console/console.h"

// Filling dest with '#' first tells written bytes from untouched ones, so each case checks both
// the text and where writing stopped.
TEST(JoinParts, RunsPiecesTogether)
{
    static const struct {
        const char *label, *p1, *p2, *p3, *p4, *expected;
    } cases[] = {
        {"command", "del ", "C:\\WINDOWS", "\\inf\\drvidx.bin", nullptr,
         "del C:\\WINDOWS\\inf\\drvidx.bin"},
        {"all four", "copy ", "A", " ", "B", "copy A B"},
        {"first absent", nullptr, "x", nullptr, "y", "xy"},
        {"all absent", nullptr, nullptr, nullptr, nullptr, ""},
        {"empty pieces", "", "a", "", "", "a"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        char dest[text_max + 8];
        std::memset(dest, '#', sizeof dest);
        join_parts(dest, c.p1, c.p2, c.p3, c.p4);
        EXPECT_STREQ(dest, c.expected);
        // Nothing written past the NUL.
        size_t n = std::strlen(c.expected);
        // For "xy" the NUL lands at index 2, so the scan starts at 3; the first changed byte ends
        // the test.
        for (size_t i = n + 1; i < sizeof dest; i++)
            ASSERT_EQ(dest[i], '#') << "byte " << i;
    }
}

TEST(JoinParts, OverwritesALongerOldText)
{
    char dest[text_max];
    join_parts(dest, "a much longer text that stood here before");
    // The shorter text must bring its own NUL, at index 7, or "longer text" would still follow it.
    join_parts(dest, "md ", "C:\\W");
    EXPECT_STREQ(dest, "md C:\\W");
}

TEST(JoinParts, BuildsFromTheHalfInCopyCmd)
{
    join_parts(copy_cmd, "copy ", "C:\\WINDOWS", "\\INF\\", "ABC.INF");
    // The first join must come before this one, which reads copy_cmd as its opening piece.
    join_parts(cmd_line, copy_cmd, " ", "C:\\WINDOWS", "\\INF\\TEMP");
    EXPECT_STREQ(cmd_line, "copy C:\\WINDOWS\\INF\\ABC.INF C:\\WINDOWS\\INF\\TEMP");
}
