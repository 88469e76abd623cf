// Wildcard matching and 8.3 names, seen through find first and the interpreter.
#include "tests/sim/sim_test_support.h"

#include <gtest/gtest.h>

namespace {

// Drives the 8.3 name rules through two tables. The first stores one file in C:\D and searches for
// it with a pattern; the second redirects the output of set to a path and checks which name, if
// any, the root then lists. Both rebuild the disk for each row, so a file from one row cannot
// satisfy the next.
struct match_case {
    const char *label;
    const char *pattern;
    const char *file;
    bool found;
};

// Patterns and names are compared as 11 blank-padded characters. "AB?" finds AB because ? also
// takes the blank, while "A?C" misses AC because its C meets a blank in the third place. A lone *
// leaves the extension blank, so it finds only names without one.
const match_case match_cases[] = {
    {"star: *.inf finds an INF", "*.inf", "ABC.INF", true},
    {"star: *.inf skips a TXT", "*.inf", "ABC.TXT", false},
    {"star: *.inf skips a name without extension", "*.inf", "ABC", false},
    {"star: *.* finds a name without extension", "*.*", "README", true},
    {"star: * alone finds a name without extension", "*", "README", true},
    {"star: * alone skips an extension", "*", "ABC.INF", false},
    {"star: A* finds A", "A*.INF", "A.INF", true},
    {"star: text after * is ignored", "A*Z.INF", "ABC.INF", true},
    {"star: *.i* finds INF", "*.i*", "ABC.INF", true},
    {"case: lower pattern, upper name", "abc.inf", "ABC.INF", true},
    {"case: stored upper from lower", "ABC.INF", "abc.inf", true},
    {"question: A?C matches ABC", "A?C.INF", "ABC.INF", true},
    {"question: trailing ? matches none", "AB?.INF", "AB.INF", true},
    {"question: inner ? needs a character", "A?C.INF", "AC.INF", false},
    {"question: ???????? finds 8 characters", "????????.INF", "ABCDEFGH.INF", true},
    {"question: IN? in extension finds IN", "ABC.IN?", "ABC.IN", true},
    {"exact: different name", "ABD.INF", "ABC.INF", false},
    {"exact: full 8.3", "ABCDEFGH.INF", "abcdefgh.inf", true},
    {"invalid: 9-character pattern finds nothing", "ABCDEFGHI.INF", "ABCDEFGH.INF", false},
    {"invalid: 4-character extension finds nothing", "ABC.INFX", "ABC.INF", false},
};

TEST(SimNames, WildcardMatching)
{
    for (const match_case &c : match_cases) {
        SCOPED_TRACE(c.label);
        sim_reset();
        sim_add_file(std::string("C:\\D\\") + c.file, "x");
        dos_find_record rec;
        // The record is filled with non-zero bytes so that the search cannot depend on a cleared
        // one.
        std::memset(&rec, 0x5A, sizeof rec);
        int err = dos_error(dos_find_first((std::string("C:\\D\\") + c.pattern).c_str(), 0, &rec));
        // A pattern that is no valid 8.3 name also ends in 18, the same answer as no match.
        EXPECT_EQ(c.found ? 0 : 18, err);
    }
}

// For an invalid path, stored is not looked at; the test then expects no new entry.
struct name_case {
    const char *label;
    const char *path;
    bool valid;
    const char *stored;
};

// In "README." the extension is blank, so the dot is not stored. ".INF" fails because its base is
// empty.
const name_case name_cases[] = {
    {"valid: plain", "C:\\ABC.INF", true, "ABC.INF"},
    {"valid: lower case stored upper", "C:\\abc.inf", true, "ABC.INF"},
    {"valid: no extension", "C:\\README", true, "README"},
    {"valid: trailing dot", "C:\\README.", true, "README"},
    {"valid: punctuation DOS allows", "C:\\A$B~1_-.!#", true, "A$B~1_-.!#"},
    {"invalid: 9-character name", "C:\\ABCDEFGHI.INF", false, ""},
    {"invalid: 4-character extension", "C:\\ABC.INFO", false, ""},
    {"invalid: two dots", "C:\\A.B.C", false, ""},
    {"invalid: plus", "C:\\A+B.INF", false, ""},
    {"invalid: empty name", "C:\\.INF", false, ""},
    {"invalid: wildcard in a file name", "C:\\A*.INF", false, ""},
};

TEST(SimNames, NamesAreShortAndUpperCase)
{
    for (const name_case &c : name_cases) {
        SCOPED_TRACE(c.label);
        sim_test_fresh();
        // The redirection creates the file even though set is only a listing, so the path goes
        // through the name check for new files.
        std::string out = sim_test_run(std::string("set > ") + c.path);
        if (c.valid) {
            EXPECT_EQ(out, "");
            EXPECT_EQ(sim_list("C:\\"), sim_test_names({"COMMAND.COM", c.stored}));
        } else {
            EXPECT_EQ(out, "File creation error\r\n");
            EXPECT_EQ(sim_list("C:\\"), sim_test_names({"COMMAND.COM"}));
        }
    }
}

} // namespace
