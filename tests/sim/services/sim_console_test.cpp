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

// Redirected, standard input is no console; handle 0 and read-key both take
// its bytes, and read-key at its end is marked, as MS-DOS stops there.
TEST(SimConsole, RedirectedInputGivesItsBytesThenNothing)
{
    sim_reset();
    EXPECT_EQ(dos_stdin_kind(), dos_stdin_console);
    char c = '#';
    EXPECT_EQ(dos_read_raw(0, &c, 1), -1);
    for (bool nul : {false, true}) {
        SCOPED_TRACE(nul);
        sim_reset();
        sim_redirect_stdin("ab", nul);
        EXPECT_EQ(dos_stdin_kind(), nul ? dos_stdin_nul : dos_stdin_other);
        EXPECT_EQ(dos_read_raw(0, &c, 1), 1);
        EXPECT_EQ(c, 'a');
        EXPECT_EQ(dos_read_key(), 'b');
        EXPECT_EQ(dos_read_raw(0, &c, 1), 0);
        EXPECT_EQ(dos_read_key(), 0);
        EXPECT_EQ(sim_transcript(), sim_test_names({nul ? "stdin -> NUL" : "stdin -> file or device", "read 0 -> 1",
                                                    "key -> 98 (redirected)", "read 0 -> 0",
                                                    "key -> out of input"}));
    }
}

} // namespace
