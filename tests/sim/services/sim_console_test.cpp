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
    const struct {
        sim_input from;
        int kind;
        const char *record;
    } inputs[] = {{sim_input_file, dos_stdin_file, "stdin -> file"},
                  {sim_input_nul, dos_stdin_nul, "stdin -> NUL"},
                  {sim_input_device, dos_stdin_device, "stdin -> device"}};
    for (const auto &in : inputs) {
        SCOPED_TRACE(in.record);
        sim_reset();
        sim_redirect_stdin("ab", in.from);
        EXPECT_EQ(dos_stdin_kind(), in.kind);
        EXPECT_EQ(dos_read_raw(0, &c, 1), 1);
        EXPECT_EQ(c, 'a');
        EXPECT_EQ(dos_read_key(), 'b');
        EXPECT_EQ(dos_read_raw(0, &c, 1), 0);
        EXPECT_EQ(dos_read_key(), 0);
        EXPECT_EQ(sim_transcript(), sim_test_names({in.record, "read 0 -> 1", "key -> 98 (redirected)",
                                                    "read 0 -> 0", "key -> out of input"}));
    }
}

// A file's position and end tell what is left without a read; a device has
// neither. Once an interpreter has run, MS-DOS's read at the file's end is a
// critical error, while one before its end reads on.
TEST(SimConsole, RedirectedFileSeeksAndItsEndAfterAnInterpreter)
{
    sim_reset();
    sim_add_file("C:\\COMMAND.COM", "MZ");
    sim_set_env({"COMSPEC=C:\\COMMAND.COM"});
    sim_redirect_stdin("ab");
    char c = '#';
    EXPECT_EQ(dos_read_raw(0, &c, 1), 1);
    EXPECT_EQ(dos_seek_raw(0, 0, dos_seek_current), 1);
    EXPECT_EQ(dos_seek_raw(0, 0, dos_seek_end), 2);
    EXPECT_EQ(dos_seek_raw(0, 1, dos_seek_start), 1);
    dos_run_command("rem");
    EXPECT_EQ(dos_read_raw(0, &c, 1), 1);
    EXPECT_EQ(c, 'b');
    EXPECT_THROW(dos_read_raw(0, &c, 1), sim_prompt_waits);

    sim_reset();
    sim_redirect_stdin("ab", sim_input_device);
    EXPECT_EQ(dos_seek_raw(0, 0, dos_seek_end), 0);
    EXPECT_EQ(dos_read_raw(0, &c, 1), 1);
}

} // namespace
