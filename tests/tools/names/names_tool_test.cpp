// The vendor's name tool, run as a vendor runs it, on copies of the built
// program: what it accepts, what it refuses and in which words, and that a
// refusal leaves no file behind.
#include "run_tool.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Runs the name tool in a scratch directory and compares its exit status, both output streams and
// the files left there with exact expected values. The fixture reads the built program once per
// test and keeps those bytes as the reference, while the tool works on a copy, IN.COM. Expected
// binaries are made here, by finding the two tags and replacing the 13 bytes after each, so they
// do not depend on the tool's own code. Status 1 stands for a refused name or file, 2 for a wrong
// command line.
const std::string source_tag("\x50\x09\x22\x01\x00", 5);
// The length is given for both tags because they end in a NUL byte, which a string made from the
// bare literal would drop.
const std::string target_tag("\x50\x09\x22\x02\x00", 5);

// Pads a name with NULs to 13 bytes: 8 + 1 + 3 for the longest 8.3 name and one NUL to end it.
// "A.INF" gets 8 NULs, a 12-character name gets one. The name must not be longer than 13, or the
// unsigned subtraction wraps round.
std::string field(const std::string &name)
{
    return name + std::string(13 - name.size(), '\0');
}

// The program with each field's 13 bytes replaced, found by the test's own
// search so that the tool's is checked against it.
std::string with_fields(std::string image, const std::string &source, const std::string &target)
{
    // Both offsets are taken before either replacement. That holds because 13 bytes replace 13
    // bytes, so nothing moves. A missing tag gives an empty string, which a caller can tell from a
    // real image.
    const size_t s = image.find(source_tag), t = image.find(target_tag);
    if (s == std::string::npos || t == std::string::npos)
        return "";
    image.replace(s + 5, 13, field(source));
    image.replace(t + 5, 13, field(target));
    return image;
}

// GoogleTest makes a new fixture object for each test, so each one starts with its own directory
// that holds just IN.COM, and a test that overwrites IN.COM does not disturb the next.
class NamesTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = read_bytes(INFFIRST_COM);
        // A fatal failure in SetUp skips the test body, so no test runs the tool on an empty
        // program.
        ASSERT_FALSE(program.empty()) << INFFIRST_COM;
        dir = make_scratch_dir();
        ASSERT_FALSE(dir.empty());
        write_bytes(dir + "/IN.COM", program);
    }
    void TearDown() override
    {
        // rmdir removes only an empty directory, so the files have to go first.
        for (const std::string &name : list_dir(dir))
            unlink((dir + "/" + name).c_str());
        rmdir(dir.c_str());
    }
    // The names the input holds now, read by the tool.
    std::string shown(const std::string &file)
    {
        // EXPECT rather than ASSERT, as GoogleTest's fatal assertions can not be used in a
        // function that returns a value.
        const tool_run run = run_names_tool(dir, {file});
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    }
    std::string program, dir;
};

TEST_F(NamesTool, ShowsTheNamesTheProgramHolds)
{
    const tool_run run = run_names_tool(dir, {"IN.COM"});
    EXPECT_EQ(run.status, 0);
    // These two names are the ones later tables count on where a row gives only one option.
    EXPECT_EQ(run.out, "source NETINF.INF\ntarget QUILMARK.INF\n");
    EXPECT_EQ(run.err, "");
}

// Each good pair is written into a copy; exactly the two fields change, to
// the names in upper case and NUL-padded, and the tool reads them back.
TEST_F(NamesTool, AcceptsGoodNamesAndMovesOnlyTheFields)
{
    // The source and target columns are what the fields must hold afterwards, also for the option
    // a row leaves out: with only --target acme.inf the source stays NETINF.INF. "ABCDEFGH.INF"
    // fills 12 of the 13 bytes, the longest name that fits. A source may lack an extension, as "A"
    // does; a target may not.
    const struct {
        std::vector<std::string> options;
        std::string source, target;
    } cases[] = {
        {{"--source", "ACME.INF", "--target", "ACMEFRST.INF"}, "ACME.INF", "ACMEFRST.INF"},
        {{"--source", "acme.inf", "--target", "acmefrst.inf"}, "ACME.INF", "ACMEFRST.INF"},
        {{"--target", "acme.inf"}, "NETINF.INF", "ACME.INF"},
        {{"--source", "A"}, "A", "QUILMARK.INF"},
        {{"--source", "ABCDEFGH.INF", "--target", "HGFEDCBA.INF"}, "ABCDEFGH.INF", "HGFEDCBA.INF"},
        {{"--source", "NET$1.DRV", "--target", "{A}'~!#%.INF"}, "NET$1.DRV", "{A}'~!#%.INF"},
        {{"--source", "A-B_C@^`.INF", "--target", "(A)&.INF"}, "A-B_C@^`.INF", "(A)&.INF"},
        {{"--source", "\xC4\xE9.INF", "--target", "X.INF"}, "\xC4\xE9.INF", "X.INF"},
        // A Windows 95 name as the source is fine: it stays in the driver's directory.
        {{"--source", "NET.INF", "--target", "ACMENET.INF"}, "NET.INF", "ACMENET.INF"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source + " " + c.target);
        std::vector<std::string> args = {"IN.COM", "OUT.COM"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const tool_run run = run_names_tool(dir, args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");
        // Built from the untouched program, so a byte the tool changes outside the two fields
        // shows up as a difference.
        const std::string expected = with_fields(program, c.source, c.target);
        ASSERT_FALSE(expected.empty());
        // Compared inside EXPECT_TRUE, so that a mismatch does not print two whole binaries.
        EXPECT_TRUE(read_bytes(dir + "/OUT.COM") == expected);
        EXPECT_EQ(shown("OUT.COM"), "source " + c.source + "\ntarget " + c.target + "\n");
        // The full listing is compared, so a temporary file left behind fails the test too.
        EXPECT_EQ(list_dir(dir), (std::vector<std::string>{"IN.COM", "OUT.COM"}));
        // Removed so that the next row can not pass on this row's output.
        unlink((dir + "/OUT.COM").c_str());
    }
}

// New names, then the old ones again, give back the program byte for byte;
// writing in place works as well.
TEST_F(NamesTool, RoundTripGivesBackTheProgram)
{
    // Input and output are the same path, so IN.COM itself now holds the new names and the second
    // run starts from them.
    EXPECT_EQ(run_names_tool(dir, {"IN.COM", "IN.COM", "--source", "ACME.INF", "--target", "A.INF"}).status, 0);
    EXPECT_EQ(shown("IN.COM"), "source ACME.INF\ntarget A.INF\n");
    EXPECT_EQ(run_names_tool(dir, {"IN.COM", "BACK.COM", "--source", "NETINF.INF", "--target", "QUILMARK.INF"})
                  .status,
              0);
    // The reference bytes were read in SetUp, before the tool wrote over IN.COM.
    EXPECT_TRUE(read_bytes(dir + "/BACK.COM") == program);
}

// Every refusal: its exact line, a non-zero status, and no file written.
TEST_F(NamesTool, RefusesUnsafeNamesWithItsReasonAndWritesNothing)
{
    const std::string deleted = ": the program deletes a file of this name as it prepares; choose another target";
    const std::string windows = ": a Windows 95 INF file of this name would be deleted; choose another target";
    const std::string command = ", which the program refuses in a command";
    // The rows also fix which reason wins. "ACME FIRST.INF" is too long and holds a blank, yet is
    // refused for its 8.3 form, while the short "A B.INF" is refused for the blank. "A[1].INF"
    // names only the first bad character. A name given alone is compared with the one the program
    // already holds, so --target netinf.inf clashes with the source NETINF.INF, and the message
    // shows it in upper case.
    const struct {
        std::vector<std::string> options;
        std::string message;
    } cases[] = {
        {{"--target", "ACME FIRST.INF"}, "ACME FIRST.INF: not a DOS 8.3 file name"},
        {{"--target", "TOOLONGNA.INF"}, "TOOLONGNA.INF: not a DOS 8.3 file name"},
        {{"--target", "ACME.INFO"}, "ACME.INFO: not a DOS 8.3 file name"},
        {{"--target", "A.B.INF"}, "A.B.INF: not a DOS 8.3 file name"},
        {{"--target", ".INF"}, ".INF: not a DOS 8.3 file name"},
        {{"--source", "ACME."}, "ACME.: not a DOS 8.3 file name"},
        {{"--source", "C:ACME.INF"}, "C:ACME.INF: not a DOS 8.3 file name"},
        {{"--source", "DRV\\ACME.INF"}, "DRV\\ACME.INF: not a DOS 8.3 file name"},
        {{"--source", "ACME FIRST.INF"}, "ACME FIRST.INF: not a DOS 8.3 file name"},
        {{"--target", "A B.INF"}, "A B.INF: holds a blank" + command},
        {{"--source", "A B.INF"}, "A B.INF: holds a blank" + command},
        {{"--target", "A+B.INF"}, "A+B.INF: holds '+'" + command},
        {{"--target", "A;B.INF"}, "A;B.INF: holds ';'" + command},
        {{"--target", "A,B.INF"}, "A,B.INF: holds ','" + command},
        {{"--target", "A=B.INF"}, "A=B.INF: holds '='" + command},
        {{"--target", "A<B.INF"}, "A<B.INF: holds '<'" + command},
        {{"--target", "A>B.INF"}, "A>B.INF: holds '>'" + command},
        {{"--target", "A|B.INF"}, "A|B.INF: holds '|'" + command},
        {{"--target", "A\"B.INF"}, "A\"B.INF: holds '\"'" + command},
        {{"--target", "A/B.INF"}, "A/B.INF: holds '/'" + command},
        {{"--target", "A*.INF"}, "A*.INF: holds '*'" + command},
        {{"--source", "A?.INF"}, "A?.INF: holds '?'" + command},
        {{"--source", "A[1].INF"}, "A[1].INF: holds '['" + command},
        {{"--target", "A\tB.INF"}, "A\tB.INF: holds byte 09" + command},
        {{"--target", ""}, "the target name is empty"},
        {{"--source", ""}, "the source name is empty"},
        {{"--target", "ACMEFRST.TXT"}, "ACMEFRST.TXT: the target name must end in .INF"},
        {{"--target", "ACMEFRST"}, "ACMEFRST: the target name must end in .INF"},
        {{"--source", "acme.inf", "--target", "ACME.INF"}, "ACME.INF: the source and the target are the same name"},
        {{"--target", "netinf.inf"}, "NETINF.INF: the source and the target are the same name"},
        {{"--source", "QUILMARK.INF"}, "QUILMARK.INF: the source and the target are the same name"},
        {{"--target", "9vantorp.inf"}, "9VANTORP.INF" + deleted},
        {{"--target", "DRVIDX.BIN"}, "DRVIDX.BIN" + deleted},
        {{"--target", "drvdata.bin"}, "DRVDATA.BIN" + deleted},
        {{"--target", "NET.INF"}, "NET.INF" + windows},
        {{"--target", "nettrans.inf"}, "NETTRANS.INF" + windows},
        {{"--target", "NETCLI.INF"}, "NETCLI.INF" + windows},
        {{"--target", "NETSERVR.INF"}, "NETSERVR.INF" + windows},
        {{"--target", "MSPORTS.INF"}, "MSPORTS.INF" + windows},
        {{"--target", "Machine.Inf"}, "MACHINE.INF" + windows},
        {{"--target", "LAYOUT.INF"}, "LAYOUT.INF" + windows},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = {"IN.COM", "OUT.COM"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const tool_run run = run_names_tool(dir, args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "inffirst-names: " + c.message + "\n");
        EXPECT_EQ(run.out, "");
        // Checked in each round, so an OUT.COM is pinned to the row that made it.
        EXPECT_EQ(list_dir(dir), std::vector<std::string>{"IN.COM"});
    }
    // The listing shows only names, so the input's contents are compared as well, once after all
    // the runs.
    EXPECT_TRUE(read_bytes(dir + "/IN.COM") == program);
}

// Binaries whose fields can not be found, or found for sure: nothing is
// guessed or written. A hand-patched binary is checked when shown.
TEST_F(NamesTool, RefusesBinariesWithoutClearFields)
{
    // Filler that holds neither tag, so a tag stands only where the row puts it.
    const std::string tail = std::string(40, '\x90');
    // In "field cut off" the source field comes last, with 8 of its 13 bytes before the file ends;
    // the target field in front of it is whole, so only the source can be at fault. In "no NUL" 13
    // letters fill the source field, and the next byte already belongs to the target's tag.
    const struct {
        std::string what, image;
        std::string message;
    } cases[] = {
        {"no fields", std::string(100, '\0'), "the source name field is missing (no tag 50 09 22 01 00)"},
        {"no target field", tail + source_tag + field("A.INF") + tail,
         "the target name field is missing (no tag 50 09 22 02 00)"},
        {"source tag twice", source_tag + field("A.INF") + source_tag + field("B.INF") + target_tag + field("C.INF"),
         "the source name field's tag stands 2 times; it must stand once"},
        {"target tag twice", source_tag + field("A.INF") + target_tag + field("C.INF") + target_tag + field("D.INF"),
         "the target name field's tag stands 2 times; it must stand once"},
        {"field cut off", target_tag + field("C.INF") + source_tag + "ACME.INF",
         "the source name field is cut off by the end of the file"},
        {"no NUL", source_tag + "ABCDEFGHIJKLM" + target_tag + field("C.INF"),
         "the source name field holds no NUL-ended name"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes(dir + "/BAD.COM", c.image);
        // Each image is tried both ways, shown and rewritten with a good target name, and has to
        // give the same message; the second form must not leave an OUT.COM.
        for (const auto &args : {std::vector<std::string>{"BAD.COM"},
                                 std::vector<std::string>{"BAD.COM", "OUT.COM", "--target", "ACMEFRST.INF"}}) {
            const tool_run run = run_names_tool(dir, args);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, "inffirst-names: BAD.COM: " + c.message + "\n");
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(list_dir(dir), (std::vector<std::string>{"BAD.COM", "IN.COM"}));
        }
    }

    // Here the fields are well formed and only the target name is bad, so the tool prints both
    // names and then still fails with the reason. For the images above it prints no names at all.
    write_bytes(dir + "/BAD.COM", with_fields(program, "NETINF.INF", "NET.INF"));
    tool_run run = run_names_tool(dir, {"BAD.COM"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "source NETINF.INF\ntarget NET.INF\n");
    EXPECT_EQ(run.err,
              "inffirst-names: BAD.COM: NET.INF: a Windows 95 INF file of this name would be deleted;"
              " choose another target\n");

    // The program refuses a field with a lower-case letter, so the tool does too.
    std::string lower = program;
    // The first place where the name stands is taken as the source field. The new text has the
    // same 10 bytes, so the tags and the NUL padding stay where they are. The assertion comes
    // first because replace throws when given npos.
    const size_t at = lower.find("NETINF.INF");
    ASSERT_NE(at, std::string::npos);
    lower.replace(at, 10, "netinf.inf");
    write_bytes(dir + "/BAD.COM", lower);
    run = run_names_tool(dir, {"BAD.COM"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "inffirst-names: BAD.COM: netinf.inf: holds a lower-case letter; the program takes upper case only\n");
}

TEST_F(NamesTool, SaysWhatFileItCanNotReadOrWrite)
{
    tool_run run = run_names_tool(dir, {"NONE.COM"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "inffirst-names: NONE.COM: can not be read (No such file or directory)\n");
    // The name is a good one, so it is the missing directory that stops the run.
    run = run_names_tool(dir, {"IN.COM", "NODIR/OUT.COM", "--target", "ACME.INF"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "inffirst-names: NODIR/OUT.COM: can not be written (No such file or directory)\n");
    EXPECT_EQ(list_dir(dir), std::vector<std::string>{"IN.COM"});
}

TEST_F(NamesTool, RefusesWrongCommandLinesWithItsUsage)
{
    const std::string usage = "usage: inffirst-names IN.COM [OUT.COM [--source NAME] [--target NAME]]\n";
    // Each row breaks one rule of the command line. The message comes first and the usage line
    // after it, both on standard error.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{}, "no input file given"},
        {{"IN.COM", "OUT.COM"}, "OUT.COM: an output file needs --source or --target"},
        {{"IN.COM", "--source", "ACME.INF"}, "new names need an output file"},
        {{"IN.COM", "OUT.COM", "X.COM", "--source", "ACME.INF"}, "X.COM: one file too many"},
        {{"IN.COM", "OUT.COM", "--source", "A.INF", "--source", "B.INF"}, "--source is given twice"},
        {{"IN.COM", "OUT.COM", "--target"}, "--target needs a name"},
        {{"IN.COM", "OUT.COM", "--name", "A.INF"}, "--name: not an option of this tool"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        const tool_run run = run_names_tool(dir, c.args);
        // Status 2 sets a wrong command line apart from the 1 of a refused name or an unreadable
        // file.
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "inffirst-names: " + c.message + "\n" + usage);
        EXPECT_EQ(list_dir(dir), std::vector<std::string>{"IN.COM"});
    }
}

}  // namespace
