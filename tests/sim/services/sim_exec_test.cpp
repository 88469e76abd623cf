// Exec: the command tail's shape, missing programs, faults.
#include "tests/sim/sim_test_support.h"

#include <gtest/gtest.h>

namespace {

// Runs programs through backend_exec on a fresh simulated machine and compares the return value,
// the commands the interpreter ran and the transcript. A command tail is a count byte, that many
// characters and a CR; sim_test_tail builds the good ones, and the broken ones are spelled out
// byte by byte. The cases go from accepted lines through malformed tails and missing programs to a
// tail without /c, and end with the environment the interpreter sees.
TEST(SimExec, RunsTheLineThroughTheInterpreter)
{
    sim_test_fresh();
    std::vector<unsigned char> tail = sim_test_tail("/c md C:\\NEW");
    EXPECT_EQ(backend_exec("c:\\command.com", tail.data()), 0);
    EXPECT_TRUE(sim_is_dir("C:\\NEW"));
    EXPECT_EQ(sim_commands(), sim_test_names({"md C:\\NEW"}));
    EXPECT_EQ(sim_transcript(), sim_test_names({"exec c:\\command.com /c md C:\\NEW", "run md C:\\NEW"}));
}

TEST(SimExec, LongestTailIsAccepted)
{
    sim_test_fresh();
    // "del " takes 4 characters, so the line is exactly dos_command_max long; with "/c " before it
    // the tail reaches 126 characters.
    std::string line = "del " + std::string(dos_command_max - 4, 'x');
    std::vector<unsigned char> tail = sim_test_tail("/c " + line);
    ASSERT_EQ(tail.size(), 1u + 126 + 1);
    EXPECT_EQ(backend_exec(sim_test_shell, tail.data()), 0);
    EXPECT_EQ(sim_commands(), sim_test_names({line.c_str()}));
}

struct tail_case {
    const char *label;
    std::vector<unsigned char> tail;
    const char *line;
};

// A count of 126 still passes, so 127 is the first value refused. In the last entry the count of 2
// puts the expected CR where the space stands.
const tail_case bad_tails[] = {
    {"count: 127", std::vector<unsigned char>(1, 127), "exec C:\\COMMAND.COM -> bad tail: count 127"},
    {"count: 255", std::vector<unsigned char>(1, 255), "exec C:\\COMMAND.COM -> bad tail: count 255"},
    {"end: no CR after the count", {3, '/', 'c', ' ', 0}, "exec C:\\COMMAND.COM -> bad tail: no CR after 3 characters"},
    {"end: count too short", {2, '/', 'c', ' ', '\r'}, "exec C:\\COMMAND.COM -> bad tail: no CR after 2 characters"},
};

TEST(SimExec, BrokenTailsAreRejected)
{
    for (const tail_case &c : bad_tails) {
        SCOPED_TRACE(c.label);
        sim_test_fresh();
        std::vector<unsigned char> tail = c.tail;
        // The largest count, 255, spans 257 bytes with its count byte and CR, so 260 keeps even
        // such a read inside the vector.
        tail.resize(260, 'y');  // what lies behind a too-large count must not matter
        EXPECT_NE(backend_exec(sim_test_shell, tail.data()), 0);
        EXPECT_EQ(sim_transcript(), sim_test_names({c.line}));
        EXPECT_TRUE(sim_commands().empty());
    }
}

struct program_case {
    const char *label;
    const char *program;
    int err;
};

// A missing directory gives 2 here, the same as a missing file, whereas dos_open_raw gives 3 for
// it.
const program_case missing_programs[] = {
    {"missing: file", "C:\\DOS\\COMMAND.COM", 2},
    {"missing: directory", "C:\\NODIR\\COMMAND.COM", 2},
    {"missing: a directory is no program", "C:\\DOS", 2},
    {"missing: bad name", "C:\\COMMANDXXX.COM", 2},
    {"fault: injected on the program", "C:\\FAULTY.COM", 5},
};

TEST(SimExec, MissingProgramsGiveAnError)
{
    for (const program_case &c : missing_programs) {
        SCOPED_TRACE(c.label);
        sim_test_fresh();
        sim_add_dir("C:\\DOS");
        sim_add_file("C:\\FAULTY.COM", "MZ");
        // The fault is set in lower case and the program asked for in upper case, so this also
        // relies on the match ignoring case.
        sim_fail_service("exec", "c:\\faulty.com");
        std::vector<unsigned char> tail = sim_test_tail("/c md C:\\NEW");
        EXPECT_EQ(dos_error(backend_exec(c.program, tail.data())), c.err);
        EXPECT_FALSE(sim_exists("C:\\NEW"));
        std::string line = std::string("exec ") + c.program + " /c md C:\\NEW -> error " + std::to_string(c.err);
        EXPECT_EQ(sim_transcript(), sim_test_names({line.c_str()}));
    }
}

TEST(SimExec, TailWithoutSlashCRunsNothing)
{
    sim_test_fresh();
    std::vector<unsigned char> tail = sim_test_tail("md C:\\NEW");
    // The result is 0 although no command ran: it tells that the interpreter was started, not that
    // it did any work.
    EXPECT_EQ(backend_exec(sim_test_shell, tail.data()), 0);
    EXPECT_FALSE(sim_exists("C:\\NEW"));
    EXPECT_TRUE(sim_commands().empty());
    EXPECT_EQ(sim_transcript().back(), "shell: no \"/c \" before the line, nothing run");
}

TEST(SimExec, InterpreterSeesTheEnvironment)
{
    sim_test_fresh();
    sim_set_env({"COMSPEC=C:\\COMMAND.COM", "winbootdir=C:\\WINDOWS"});
    EXPECT_EQ(sim_test_run("set"), "COMSPEC=C:\\COMMAND.COM\r\nwinbootdir=C:\\WINDOWS\r\n");
}

} // namespace
