// print_template and fill_template: placeholders and packed pieces filled in, and on
// the console every line feed followed by a carriage return.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "packed_texts.h"
#include "tests/sim/sim_dos.h"
#include "tests/support/machine.h"

namespace {

// The byte that stands for the n-th piece, and the piece a byte stands for
// (-1 for none), as console.h numbers them: bytes FIRST_PIECE on, then
// FIRST_LOW_PIECE up to the space.
const int high_pieces = 256 - FIRST_PIECE;

char code_of(int n)
{
    return char(n < high_pieces ? FIRST_PIECE + n : FIRST_LOW_PIECE + n - high_pieces);
}

int piece_of(char c)
{
    unsigned char b = c;
    return b >= FIRST_PIECE ? b - FIRST_PIECE : b >= FIRST_LOW_PIECE && b < ' ' ? b - FIRST_LOW_PIECE + high_pieces : -1;
}

// The packed texts' list as console.h lays it out, shortest first and
// without ends, each piece with its own pieces written out.
std::vector<std::string> pieces()
{
    static const unsigned char counts[] = TEXT_PIECE_COUNTS;
    std::vector<std::string> stored;
    const char *p = text_pieces;
    for (size_t i = 0; i < sizeof counts; i++)
        for (int n = 0; n < counts[i]; n++, p += i + 1)
            stored.emplace_back(p, i + 1);
    std::function<std::string(const std::string &)> written = [&](const std::string &s) {
        std::string out;
        for (char c : s)
            out += piece_of(c) >= 0 ? written(stored.at(piece_of(c))) : std::string(1, c);
        return out;
    };
    std::vector<std::string> out;
    for (const std::string &s : stored)
        out.push_back(written(s));
    return out;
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
        {"the first piece", "C:\\W", "\x80", nullptr, pieces().front()},
        {"a piece amid text", "C:\\W", "<\x81>", nullptr, "<" + pieces()[1] + ">"},
        {"the last piece of a high byte", "C:\\W", "\xff", nullptr, pieces().at(high_pieces - 1)},
        {"the first piece of a control byte", "C:\\W", "\x0b", nullptr, pieces().at(high_pieces)},
        // The longest, the one most likely to hold others.
        {"the last piece", "C:\\W", std::string(1, code_of(int(pieces().size()) - 1)), nullptr, pieces().back()},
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
