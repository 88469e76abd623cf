// What makes a DOS file name, as the name fields are checked against it.
#include <gtest/gtest.h>

#include "reorder/reorder.h"

TEST(Names, ShortNamesAndInfNames)
{
    const struct {
        const char *label;
        const char *name;
        bool short_name, inf_name;
    } cases[] = {
        {"plain", "NETINF.INF", true, true},
        {"lower case", "acme.inf", true, true},
        {"eight and three", "ABCDEFGH.INF", true, true},
        {"no extension", "QUILMARK", true, false},
        {"short-name specials", "!#$%&'().{}~", true, false},
        {"high bytes", "\x80\xe9.INF", true, true},
        {"empty", "", false, false},
        {"nine characters", "ABCDEFGHI.INF", false, true},
        {"four-character extension", "NETINF.INFO", false, false},
        {"a dot only", ".INF", false, true},
        {"a trailing dot", "NETINF.", false, false},
        {"two dots", "A.B.INF", false, true},
        {"a blank", "NET INF.INF", false, true},
        {"a path", "A\\B.INF", false, true},
        {"a drive", "C:B.INF", false, true},
        {"a wildcard", "*.INF", false, true},
        {"a plus", "A+B.INF", false, true},
        {"other extension", "NETINF.TXT", true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(is_short_name(c.name), int(c.short_name));
        EXPECT_EQ(is_inf_name(c.name), int(c.inf_name));
    }
}
