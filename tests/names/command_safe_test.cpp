// The program's command-safe characters against the written-out table.
#include <gtest/gtest.h>

#include "names/names.h"
#include "tests/support/command_chars.h"

TEST(CommandSafe, TableRowsHoldEachCharacterInItsPlace)
{
    for (int row = 0; row < 6; row++)
        for (int col = 0; col < 16; col++)
            EXPECT_EQ((unsigned char)command_char_rows[row][0][col], 0x20 + row * 16 + col) << row << " " << col;
}

TEST(CommandSafe, EveryByteHasTheTablesVerdict)
{
    for (int c = 0; c < 256; c++) {
        SCOPED_TRACE(c);
        EXPECT_EQ(is_command_safe_char((unsigned char)c), int(command_char_expected((unsigned char)c)));
        if (c == 0)
            continue;   // a NUL ends the text
        const char text[] = {'A', char(c), 'B', 0};
        EXPECT_EQ(is_command_safe(text), int(command_char_expected((unsigned char)c)));
    }
}
