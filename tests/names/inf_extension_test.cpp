// Which names end in .INF: the extension alone decides, in any case.
#include <gtest/gtest.h>

#include "names/names.h"

TEST(InfExtension, TakesTheExtensionInAnyCase)
{
    const struct {
        const char *label;
        const char *name;
        bool inf_name;
    } cases[] = {
        {"plain", "NETINF.INF", true},
        {"lower case", "acme.inf", true},
        {"mixed case", "Acme.Inf", true},
        {"high bytes before it", "\x80\xe9.INF", true},
        {"a dot only before it", ".INF", true},
        {"after another dot", "A.B.INF", true},
        {"not a short name, yet .INF", "ABCDEFGHI.INF", true},
        {"no extension", "QUILMARK", false},
        {"other extension", "NETINF.TXT", false},
        {"four-character extension", "NETINF.INFO", false},
        {"INF without its dot", "NETINF", false},
        {"a trailing dot", "NETINF.", false},
        {"empty", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(has_inf_extension(c.name), int(c.inf_name));
    }
}
