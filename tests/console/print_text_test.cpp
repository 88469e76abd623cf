// print_text: every line feed is followed by a carriage return, nothing else changes.
#include <gtest/gtest.h>

#include "console/console.h"
#include "tests/sim/sim_dos.h"
#include "tests/support/machine.h"

TEST(PrintText, TranslatesOnlyLineFeeds)
{
    // The carriage return comes after the line feed, so "a\n\nb" grows from four characters to
    // six.
    static const struct {
        const char *label, *text, *console;
    } cases[] = {
        {"message start", "\nThe ", "\n\rThe "},
        {"two line feeds", "a\n\nb", "a\n\r\n\rb"},
        {"empty", "", ""},
        {"no line feed", "C:\\WINDOWS", "C:\\WINDOWS"},
        {"high bytes and tabs pass", "\t\x81\xff.", "\t\x81\xff."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // The comparison takes in the whole console, so each case needs a fresh machine or earlier
        // output would count too.
        fresh_machine();
        print_text(c.text);
        EXPECT_EQ(sim_console(), c.console);
    }
}
