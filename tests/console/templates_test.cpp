// print_template and fill_template: placeholders and packed pieces filled in, and on
// the console every line feed followed by a carriage return.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "console/console.h"
#include "tests/sim/sim_dos.h"
#include "tests/support/machine.h"

namespace {

// The n-th piece of the packed texts' list, its own pieces written out.
std::string piece(int n)
{
    const char *p = text_pieces;
    for (; n > 0; n--)
        p += std::strlen(p) + 1;
    std::string out;
    for (; *p != 0; p++)
        out += (unsigned char)*p >= 0x80 ? piece((unsigned char)*p - 0x80) : std::string(1, *p);
    return out;
}

// The last piece, the one most likely to hold earlier ones.
int last_piece()
{
    int n = 0;
    for (const char *p = text_pieces; *p != 0; p += std::strlen(p) + 1)
        n++;
    return n - 1;
}

}  // namespace

TEST(PrintText, TranslatesOnlyLineFeeds)
{
    static const struct {
        const char *label, *text, *console;
    } cases[] = {
        {"message start", "\nThe ", "\n\rThe "},
        {"two line feeds", "a\n\nb", "a\n\r\n\rb"},
        {"empty", "", ""},
        {"no line feed", "C:\\WINDOWS", "C:\\WINDOWS"},
        {"tabs pass", "\t.", "\t."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        fresh_machine();
        char *const none[text_value_count] = {};
        print_template(c.text, none, nullptr);
        EXPECT_EQ(sim_console(), c.console);
    }
}

TEST(PrintText, FillsPlaceholdersAndPiecesAlike)
{
    const std::string high_w = "C:\\\x80\xe9\xff";
    const struct {
        const char *label;
        std::string w;
        std::string text;
        const char *name;
        std::string expected;
    } cases[] = {
        {"W", "C:\\WINDOWS", "del " W_DIR "\\inf", nullptr, "del C:\\WINDOWS\\inf"},
        {"W twice and a name", "C:\\W", "copy " W_DIR "\\" NAME " " W_DIR, "A.INF", "copy C:\\W\\A.INF C:\\W"},
        {"the INF names", "C:\\W", SOURCE_INF " as " TARGET_INF, nullptr, "NETINF.INF as QUILMARK.INF"},
        // What a placeholder stands for is never read as pieces.
        {"high bytes in W pass as they are", high_w, "[" W_DIR "]", nullptr, "[" + high_w + "]"},
        {"high bytes in a name pass too", "C:\\W", NAME, "\x80\x81.INF", "\x80\x81.INF"},
        {"the first piece", "C:\\W", "\x80", nullptr, piece(0)},
        {"a piece amid text", "C:\\W", "<\x81>", nullptr, "<" + piece(1) + ">"},
        {"the last piece", "C:\\W", std::string(1, char(0x80 + last_piece())), nullptr, piece(last_piece())},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        fresh_machine();
        std::string w = c.w;
        char source[] = "NETINF.INF", target[] = "QUILMARK.INF";
        char *const values[text_value_count] = {&w[0], nullptr, source, target};
        char dest[128];
        std::memset(dest, '#', sizeof dest);
        fill_template(dest, c.text.c_str(), values, c.name);
        EXPECT_EQ(std::string(dest), c.expected);
        print_template(c.text.c_str(), values, c.name);
        EXPECT_EQ(sim_console(), on_console(c.expected));
    }
}
