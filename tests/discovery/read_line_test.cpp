// read_line over text-mode files: line ends, long lines, end of data and read errors.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "discovery/discovery.h"
#include "platform/dos.h"
#include "tests/sim/sim_dos.h"
#include "tests/support/machine.h"

namespace {

using lines = std::vector<std::pair<int, std::string>>;

// Every result read_line gives for the file, up to and including the first -1.
lines read_all(const std::string &bytes, long fail_at = -1)
{
    fresh_machine();
    sim_add_file("C:\\LIST.TXT", bytes);
    if (fail_at >= 0)
        sim_fail_read_at(fail_at);
    int handle = dos_open_read("C:\\LIST.TXT");
    EXPECT_NE(handle, -1);
    lines out;
    char buf[line_room + 16];
    for (;;) {
        std::memset(buf, '#', sizeof buf);
        int r = read_line(handle, buf);
        for (size_t i = line_room; i < sizeof buf; i++)
            EXPECT_EQ(buf[i], '#') << "written past the buffer at " << i;
        out.emplace_back(r, std::string(buf, strnlen(buf, line_room)));
        if (r == -1 || out.size() > 10)
            break;
    }
    dos_close(handle);
    return out;
}

}  // namespace

TEST(ReadLine, SplitsTextModeLines)
{
    const std::string s255(255, 'a'), s256(256, 'b'), s300(300, 'c');
    static const std::string plain = "PATH=C:\\DOS\r\nwinbootdir=C:\\WINDOWS\r\n";
    const struct {
        const char *label;
        std::string bytes;
        long fail_at;
        lines expected;
    } cases[] = {
        {"crlf lines", plain, -1, {{0, "PATH=C:\\DOS"}, {0, "winbootdir=C:\\WINDOWS"}, {-1, ""}}},
        {"bare lf", "a\nb\n", -1, {{0, "a"}, {0, "b"}, {-1, ""}}},
        {"last line without lf", "a\nlast", -1, {{0, "a"}, {-1, "last"}}},
        {"empty file", "", -1, {{-1, ""}}},
        {"empty lines", "\n\r\n", -1, {{0, ""}, {0, ""}, {-1, ""}}},
        {"lone cr dropped", "a\rb\n", -1, {{0, "ab"}, {-1, ""}}},
        {"0x1a ends the data", "a\nb\x1a" "c\n", -1, {{0, "a"}, {-1, "b"}}},
        {"255 characters fit", s255 + "\n", -1, {{0, s255}, {-1, ""}}},
        {"256 characters come back empty", s256 + "\r\nnext\r\n", -1,
         {{0, ""}, {0, "next"}, {-1, ""}}},
        {"long last line", s300, -1, {{-1, ""}}},
        {"read error is end of data", "abcdef\n", 3, {{-1, "abc"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(read_all(c.bytes, c.fail_at), c.expected);
    }
}
