// Runs built by hand that once broke a property, each kept as the case that showed it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/property/run_case.h"

namespace {

const std::string ours = "[Version]\r\nSignature=$CHICAGO$\r\nClass=Net\r\n";

}  // namespace

TEST(HandBuiltCases, KeepEveryProperty)
{
    const struct {
        const char *label;
        run_case c;
    } cases[] = {
        // The copy in TEMP would not take the attributes once its source was gone.
        {"failed attribute call on a copy",
         {"C:\\WINDOWS", "C:\\WINDOWS", "C:\\DRIVER",
          {{"C:\\WINDOWS\\INF\\", "", 0x10}, {"C:\\WINDOWS\\INF\\A.INF", "a", 0x23},
           {"C:\\DRIVER\\NETINF.INF", ours, 0x20}},
          {{case_fault::failing_service, "C:\\WINDOWS\\INF\\TEMP\\A.INF", "set_attr", 0}}}},
        // An old copy of ours of our size survives its delete and passes for ours.
        {"old copy of ours of the same size",
         {"C:\\WINDOWS", "C:\\WINDOWS", "C:\\DRIVER",
          {{"C:\\WINDOWS\\INF\\", "", 0x10}, {"C:\\WINDOWS\\INF\\QUILMARK.INF", std::string(ours.size(), 'o'), 0x21},
           {"C:\\WINDOWS\\INF\\A.INF", "a", 0x20}, {"C:\\DRIVER\\NETINF.INF", ours, 0x20}},
          {{case_fault::failing_service, "C:\\WINDOWS\\inf\\QUILMARK.INF", "set_attr", 0}}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        std::string broken;
        for (const std::string &line : run_and_check(c.c))
            broken += line + "\n";
        EXPECT_TRUE(broken.empty()) << describe(c.c) << broken;
    }
}
