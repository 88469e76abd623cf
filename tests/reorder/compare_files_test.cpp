// The bytes TYPE may not carry, judged from the file alone.
#include <gtest/gtest.h>

#include <string>

#include "tests/sim/sim_dos.h"
#include "reorder/reorder.h"
#include "tests/support/machine.h"

TEST(TypeMayChange, OnlyAByte1AhANulOrACrOrLfOutsideACrLf)
{
    const std::string line = "[Version]\r\n";
    const struct {
        const char *label;
        std::string bytes;
        int changes;
    } cases[] = {
        {"CR LF text", line + "Signature=$CHICAGO$\r\n", 0},
        {"an empty file", "", 0},
        {"a CR LF split across two reads", std::string(63, 'a') + "\r\nb", 0},
        {"a byte 1Ah", line + "\x1a", 1},
        {"a NUL", line + std::string(1, '\0') + "b\r\n", 1},
        {"a lone CR", line + "a\rb\r\n", 1},
        {"a CR as the last byte", line + "a\r", 1},
        {"a CR as the last byte of a read", std::string(63, 'a') + "\rb", 1},
        {"an LF first", "\n" + line, 1},
        {"an LF after LF", line + "\n", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        fresh_machine();
        sim_add_file("C:\\A.INF", c.bytes, dos_attr_hidden);
        EXPECT_EQ(type_may_change("C:\\A.INF"), c.changes);
    }
    fresh_machine();
    EXPECT_EQ(type_may_change("C:\\NONE.INF"), 0);
}
