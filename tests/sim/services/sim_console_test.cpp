// Console output and scripted keys.
#include "tests/sim/sim_test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(SimConsole, CharactersAndInterpreterOutputInterleave)
{
    sim_test_fresh();
    for (char c : std::string("one\n\r"))
        dos_write_char(c);
    sim_test_run("del C:\\NONE.TXT");
    dos_write_char('\0');
    dos_write_char('x');
    EXPECT_EQ(sim_console(), std::string("one\n\rFile not found\r\n\0x", 23));
    EXPECT_EQ(sim_transcript(),
              sim_test_names({"exec C:\\COMMAND.COM /c del C:\\NONE.TXT", "run del C:\\NONE.TXT"}));
}

TEST(SimConsole, KeysInOrderThenCarriageReturn)
{
    sim_reset();
    sim_push_key(27);
    sim_push_key(0);
    sim_push_key(59);
    EXPECT_EQ(dos_read_key(), 27);
    EXPECT_EQ(dos_read_key(), 0);
    EXPECT_EQ(dos_read_key(), 59);
    EXPECT_EQ(dos_read_key(), 13);
    EXPECT_EQ(sim_keys_read(), 4);
    EXPECT_EQ(sim_transcript(),
              sim_test_names({"key -> 27", "key -> 0", "key -> 59", "key -> 13 (no key left)"}));
}

} // namespace
