// MS-DOS 6.2's COPY, which asks before it writes over a file and reads the
// answer from standard input.
#include "tests/sim/sim_test_support.h"

#include <gtest/gtest.h>

namespace {

// The wording is spelled out apart from sim_messages.h, so a change to either one alone shows up
// as a failing test.
const char copied[] = "        1 File(s) copied\r\n";
const char none_copied[] = "        0 File(s) copied\r\n";

// With key, each byte of bytes becomes one key press; with redirected, the whole string is
// standard input; with none, bytes is not used.
struct answer {
    enum { none, key, redirected } from;
    std::string bytes;
};

// Redirected with no bytes still redirects, to an input that is at its end at once, which differs
// from a console where no key was pressed.
void tree_asking(const answer &a)
{
    sim_test_fresh();
    sim_add_file("C:\\NEW.INF", "new");
    sim_add_file("C:\\W\\A.INF", "old");
    sim_add_dir("C:\\W\\EMPTY");
    sim_follow(sim_copy_asks_overwrite);
    if (a.from == answer::key)
        for (char c : a.bytes)
            sim_push_key(c);
    if (a.from == answer::redirected)
        sim_redirect_stdin(a.bytes);
}

TEST(SimOverwrite, AnsweredQuestion)
{
    // The path comes out full and in upper case however it was typed: the "key Y" row types
    // c:\w\a.inf. The answer is echoed as given, then CR LF.
    const std::string question = "Overwrite C:\\W\\A.INF (Yes/No/All)?";
    const struct {
        const char *label;
        answer a;
        const char *line;
        std::string output;
        // Rows that write somewhere else still check this file, so "old" there says only that the
        // source or a bystander was left alone.
        const char *bytes;      // of C:\W\A.INF afterwards
    } cases[] = {
        {"key y", {answer::key, "y"}, "copy C:\\NEW.INF C:\\W\\A.INF", question + "y\r\n" + copied, "new"},
        {"key Y", {answer::key, "Y"}, "copy C:\\NEW.INF c:\\w\\a.inf", "Overwrite C:\\W\\A.INF (Yes/No/All)?Y\r\n" + std::string(copied), "new"},
        {"key a", {answer::key, "a"}, "copy C:\\NEW.INF C:\\W\\A.INF", question + "a\r\n" + copied, "new"},
        {"key n", {answer::key, "n"}, "copy C:\\NEW.INF C:\\W\\A.INF", question + "n\r\n" + none_copied, "old"},
        {"key ESC", {answer::key, "\x1b"}, "copy C:\\NEW.INF C:\\W\\A.INF", question + "\x1b\r\n" + none_copied, "old"},
        {"redirected y", {answer::redirected, "yn"}, "copy C:\\NEW.INF C:\\W\\A.INF", question + "y\r\n" + copied,
         "new"},
        {"into a directory without the name", {answer::key, "y"}, "copy C:\\W\\A.INF C:\\W\\EMPTY",
         std::string(copied), "old"},
        {"absent target: no question, no key taken", {answer::none, ""}, "copy C:\\NEW.INF C:\\W\\B.INF",
         copied, "old"},
        {"type into an existing file", {answer::none, ""}, "type C:\\NEW.INF > C:\\W\\A.INF", "", "new"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // Rebuilt for each row, so neither a changed A.INF nor an unused key reaches the next one.
        tree_asking(c.a);
        EXPECT_EQ(sim_test_run(c.line), c.output);
        EXPECT_EQ(sim_bytes("C:\\W\\A.INF"), c.bytes);
    }
}

TEST(SimOverwrite, QuestionNamesTheFileInTheTargetDirectory)
{
    tree_asking({answer::key, "y"});
    // The two contents differ, so finding "old" afterwards proves that the source's bytes replaced
    // "older".
    sim_add_file("C:\\W\\EMPTY\\A.INF", "older");
    EXPECT_EQ(sim_test_run("copy C:\\W\\A.INF C:\\W\\EMPTY"),
              std::string("Overwrite C:\\W\\EMPTY\\A.INF (Yes/No/All)?y\r\n") + copied);
    EXPECT_EQ(sim_bytes("C:\\W\\EMPTY\\A.INF"), "old");
}

// An unattended run has no answer: the machine stops at the question.
TEST(SimOverwrite, NoAnswerWaits)
{
    // No key pressed and a redirected input with nothing in it must both throw, not count as a yes
    // or a no.
    for (const answer &a : {answer{answer::none, ""}, answer{answer::redirected, ""}}) {
        SCOPED_TRACE(a.from);
        tree_asking(a);
        EXPECT_THROW(sim_test_run("copy C:\\NEW.INF C:\\W\\A.INF"), sim_prompt_waits);
        // The question has to come before the target is truncated, or the old content would be
        // gone by the time the machine stops.
        EXPECT_EQ(sim_bytes("C:\\W\\A.INF"), "old");
        EXPECT_EQ(sim_transcript().back(), "copy asks: waits at \"Overwrite C:\\W\\A.INF (Yes/No/All)?\"");
    }
}

TEST(SimOverwrite, WithoutTheWayNoQuestionAndARebootForgets)
{
    sim_test_fresh();
    sim_add_file("C:\\NEW.INF", "new");
    sim_add_file("C:\\W\\A.INF", "old");
    EXPECT_EQ(sim_test_run("copy C:\\NEW.INF C:\\W\\A.INF"), copied);
    sim_follow(sim_copy_asks_overwrite);
    sim_reboot();
    // The first copy left "new" here. Without "old" put back, the last check would pass even if
    // the second copy did nothing. NEW.INF is not added again, as the drive outlives the reboot.
    sim_add_file("C:\\W\\A.INF", "old");
    EXPECT_EQ(sim_test_run("copy C:\\NEW.INF C:\\W\\A.INF"), copied);
    EXPECT_EQ(sim_bytes("C:\\W\\A.INF"), "new");
}

}  // namespace
