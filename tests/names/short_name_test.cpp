// What makes a DOS 8.3 file name, as the name fields are checked against it.
#include <gtest/gtest.h>

#include "names/names.h"

TEST(ShortName, TakesEightAndThreeCommandSafeCharacters)
{
    const struct {
        const char *label;
        const char *name;
        bool short_name;
    } cases[] = {
        {"plain", "NETINF.INF", true},
        // DOS keeps names upper case; under Windows 95 a lower-case one gets a long name too.
        {"lower case", "acme.inf", false},
        {"one lower-case letter", "ACMe.INF", false},
        {"eight and three", "ABCDEFGH.INF", true},
        {"no extension", "QUILMARK", true},
        {"short-name specials", "!#$%&'().{}~", true},
        {"high bytes", "\x80\xe9.INF", true},
        {"other extension", "NETINF.TXT", true},
        {"empty", "", false},
        {"nine characters", "ABCDEFGHI.INF", false},
        {"four-character extension", "NETINF.INFO", false},
        {"a dot only", ".INF", false},
        {"a trailing dot", "NETINF.", false},
        {"two dots", "A.B.INF", false},
        {"a blank", "NET INF.INF", false},
        {"a path", "A\\B.INF", false},
        {"a drive", "C:B.INF", false},
        {"a wildcard", "*.INF", false},
        {"a plus", "A+B.INF", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(is_short_name(c.name), int(c.short_name));
    }
}
