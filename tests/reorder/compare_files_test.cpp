// Where TYPE stops: the byte of the file at the end of its TYPE copy.
#include <gtest/gtest.h>

#include <string>

#include "tests/sim/sim_dos.h"
#include "reorder/reorder.h"
#include "tests/support/machine.h"

TEST(TypeStopsAt, AByte1AhOrANulOnly)
{
    const std::string bytes = std::string("[Version]\r\n") + '\x1a' + "a" + '\0' + "\r\n";
    const struct {
        const char *label;
        long offset;
        int stops;
    } cases[] = {
        {"a byte 1Ah", 11, 1}, {"a NUL", 13, 1}, {"a letter", 12, 0}, {"a CR", 14, 0},
        {"the file's end", long(bytes.size()), 0}, {"past it", 100, 0}, {"the first byte", 0, 0},
    };
    fresh_machine();
    sim_add_file("C:\\A.INF", bytes, dos_attr_hidden);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(type_stops_at("C:\\A.INF", c.offset), c.stops);
    }
    EXPECT_EQ(type_stops_at("C:\\NONE.INF", 0), 0);
}
