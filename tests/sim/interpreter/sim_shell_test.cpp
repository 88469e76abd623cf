// The interpreter: each command's effect and message, redirection, free space, faults.
#include "tests/sim/sim_test_support.h"

#include <gtest/gtest.h>

namespace {

// These texts repeat the ones in sim_messages.h on purpose of comparison: an edit there must be
// matched here before the tests pass again.
const char not_found[] = "File not found\r\n";
const char denied[] = "Access denied\r\n";
const char md_failed[] = "Unable to create directory\r\n";
const char md_exists[] = "Directory already exists\r\n";
const char rd_failed[] = "Invalid path, not directory,\r\nor directory not empty\r\n";
const char copied[] = "        1 File(s) copied\r\n";
const char none_copied[] = "        0 File(s) copied\r\n";

// A refused COPY target gives two lines, the complaint with the full upper-case path and then the
// zero count. The two blanks before the dash belong to the message.
std::string denied_to(const std::string &path)
{
    return "Access denied  - " + path + "\r\n" + none_copied;
}

// Attribute bits are the DOS ones: 0x01 read-only, 0x02 hidden, 0x04 system, 0x10 directory, 0x20
// archive. So 0x21 is read-only with archive, and a file added without a value gets 0x20. The
// order of the calls is the directory order that the sim_list checks expect, so a new file in the
// middle changes those results.
void standard_tree()
{
    sim_test_fresh();
    sim_add_file("C:\\W\\INF\\A.INF", "aaa");
    sim_add_file("C:\\W\\INF\\RO.INF", "ro", 0x21);
    sim_add_file("C:\\W\\INF\\HID.INF", "h", 0x22);
    sim_add_file("C:\\W\\INF\\SYS.INF", "s", 0x24);
    sim_add_file("C:\\W\\INF\\SUB\\X.INF", "x");
    sim_add_file("C:\\W\\INF\\SUB\\NETINF.INF", "old", 0x21);
    sim_add_dir("C:\\W\\EMPTY");
    // Read-only without the archive bit, so a copy that ends up with 0x20 shows that COPY sets the
    // archive bit and does not hand on the source's attributes.
    sim_add_file("C:\\NETINF.INF", "net", 0x01);
    sim_add_file("C:\\Z.INF", "");
    // No bits at all, which makes it visible when a write over an existing file adds the archive
    // bit: 0x00 becomes 0x20.
    sim_add_file("C:\\OLD.TXT", "old", 0x00);
}

struct command_case {
    const char *label;
    const char *line;
    std::string output;
    // Not always the command's own target: a refused command names what must have survived, and
    // one without arguments just names C:\W. "md: name too long" looks for TEMPORAR, to show that
    // the name is refused and not cut to eight characters.
    const char *path;   // checked afterwards
    int attr;           // its attribute then, -1 for absent
};

// Relative names such as NETINF.INF and w\new count from C:\, the current directory on a fresh
// machine. Messages that name a file give its full path in upper case even when the line was typed
// in lower case, while "Too many parameters" names the first extra word.
const command_case command_cases[] = {
    {"md: new directory", "md C:\\W\\INF\\TEMP", "", "C:\\W\\INF\\TEMP", 0x10},
    {"md: relative and lower case", "md w\\new", "", "C:\\W\\NEW", 0x10},
    {"md: directory exists", "md C:\\W\\EMPTY", md_exists, "C:\\W\\EMPTY", 0x10},
    {"md: file exists", "md C:\\W\\INF\\A.INF", md_failed, "C:\\W\\INF\\A.INF", 0x20},
    {"md: parent missing", "md C:\\W\\NONE\\TEMP", md_failed, "C:\\W\\NONE", -1},
    {"md: name too long", "md C:\\W\\TEMPORARY", md_failed, "C:\\W\\TEMPORAR", -1},
    {"md: no argument", "md", "Required parameter missing\r\n", "C:\\W", 0x10},
    {"del: file", "del C:\\W\\INF\\A.INF", "", "C:\\W\\INF\\A.INF", -1},
    {"del: lower-case path", "del c:\\w\\inf\\a.inf", "", "C:\\W\\INF\\A.INF", -1},
    {"del: missing file", "del C:\\W\\inf\\drvidx.bin", not_found, "C:\\W\\INF\\DRVIDX.BIN", -1},
    {"del: missing directory", "del C:\\X\\inf\\drvidx.bin", not_found, "C:\\X", -1},
    {"del: read-only", "del C:\\W\\INF\\RO.INF", denied, "C:\\W\\INF\\RO.INF", 0x21},
    {"del: hidden is not seen", "del C:\\W\\INF\\HID.INF", not_found, "C:\\W\\INF\\HID.INF", 0x22},
    {"del: system is not seen", "del C:\\W\\INF\\SYS.INF", not_found, "C:\\W\\INF\\SYS.INF", 0x24},
    {"del: a directory stays", "del C:\\W\\EMPTY", not_found, "C:\\W\\EMPTY", 0x10},
    {"del: two names", "del C:\\W\\INF\\A.INF B", "Too many parameters - B\r\n", "C:\\W\\INF\\A.INF", 0x20},
    {"rd: empty directory", "rd C:\\W\\EMPTY", "", "C:\\W\\EMPTY", -1},
    {"rd: not empty", "rd C:\\W\\INF\\SUB", rd_failed, "C:\\W\\INF\\SUB", 0x10},
    {"rd: only hidden files is not empty", "rd C:\\W\\INF", rd_failed, "C:\\W\\INF", 0x10},
    {"rd: missing", "rd C:\\W\\NONE", rd_failed, "C:\\W", 0x10},
    {"rd: a file", "rd C:\\W\\INF\\A.INF", rd_failed, "C:\\W\\INF\\A.INF", 0x20},
    {"rd: the root", "rd C:\\", rd_failed, "C:\\W", 0x10},
    {"copy: into a directory", "copy C:\\W\\INF\\A.INF C:\\W\\EMPTY", copied, "C:\\W\\EMPTY\\A.INF", 0x20},
    {"copy: into a directory, trailing backslash", "copy C:\\W\\INF\\A.INF C:\\W\\EMPTY\\", copied,
     "C:\\W\\EMPTY\\A.INF", 0x20},
    {"copy: to a new name", "copy NETINF.INF C:\\W\\inf\\QUILMARK.INF", copied, "C:\\W\\INF\\QUILMARK.INF", 0x20},
    {"copy: over a file", "copy NETINF.INF C:\\W\\INF\\A.INF", copied, "C:\\W\\INF\\A.INF", 0x20},
    {"copy: over a read-only file", "copy NETINF.INF C:\\W\\INF\\RO.INF", denied_to("C:\\W\\INF\\RO.INF"),
     "C:\\W\\INF\\RO.INF", 0x21},
    {"copy: over a hidden file", "copy NETINF.INF C:\\W\\INF\\HID.INF", denied_to("C:\\W\\INF\\HID.INF"),
     "C:\\W\\INF\\HID.INF", 0x22},
    {"copy: into a directory over a read-only file", "copy C:\\NETINF.INF c:\\w\\inf\\sub",
     denied_to("C:\\W\\INF\\SUB\\NETINF.INF"), "C:\\W\\INF\\SUB\\NETINF.INF", 0x21},
    {"copy: over a system file", "copy NETINF.INF C:\\W\\INF\\SYS.INF", denied_to("C:\\W\\INF\\SYS.INF"),
     "C:\\W\\INF\\SYS.INF", 0x24},
    {"copy: empty file into a directory makes nothing", "copy C:\\Z.INF C:\\W\\EMPTY", none_copied,
     "C:\\W\\EMPTY\\Z.INF", -1},
    {"copy: empty file to a new name makes nothing", "copy C:\\Z.INF C:\\W\\E.INF", none_copied, "C:\\W\\E.INF",
     -1},
    {"copy: empty file over a file removes it", "copy C:\\Z.INF C:\\W\\INF\\A.INF", none_copied,
     "C:\\W\\INF\\A.INF", -1},
    {"copy: empty file over a read-only file", "copy C:\\Z.INF C:\\W\\INF\\RO.INF",
     denied_to("C:\\W\\INF\\RO.INF"), "C:\\W\\INF\\RO.INF", 0x21},
    {"copy: empty file onto itself", "copy C:\\Z.INF C:\\",
     std::string("File cannot be copied onto itself\r\n") + none_copied, "C:\\Z.INF", 0x20},
    {"copy: read-only source, archive copy", "copy C:\\NETINF.INF C:\\W\\EMPTY", copied, "C:\\W\\EMPTY\\NETINF.INF",
     0x20},
    {"copy: missing source", "copy C:\\W\\INF\\none.inf C:\\W\\EMPTY",
     std::string("File not found - C:\\W\\INF\\NONE.INF\r\n") + none_copied, "C:\\W\\EMPTY\\NONE.INF", -1},
    {"copy: hidden source is not seen", "copy C:\\W\\INF\\HID.INF C:\\W\\EMPTY",
     std::string("File not found - C:\\W\\INF\\HID.INF\r\n") + none_copied, "C:\\W\\EMPTY\\HID.INF", -1},
    {"copy: system source is not seen", "copy C:\\W\\INF\\SYS.INF C:\\W\\EMPTY",
     std::string("File not found - C:\\W\\INF\\SYS.INF\r\n") + none_copied, "C:\\W\\EMPTY\\SYS.INF", -1},
    {"copy: directory as source", "copy C:\\W\\EMPTY C:\\W\\X",
     std::string("File not found - C:\\W\\EMPTY\r\n") + none_copied, "C:\\W\\X", -1},
    {"copy: onto itself", "copy C:\\W\\INF\\A.INF C:\\W\\INF",
     std::string("File cannot be copied onto itself\r\n") + none_copied, "C:\\W\\INF\\A.INF", 0x20},
    {"copy: target directory missing", "copy C:\\W\\INF\\A.INF C:\\W\\NONE\\A.INF",
     std::string("File creation error\r\n") + none_copied, "C:\\W\\NONE", -1},
    {"copy: no target means the current directory", "copy C:\\W\\INF\\A.INF", copied, "C:\\A.INF", 0x20},
    {"copy: no arguments", "copy", "Required parameter missing\r\n", "C:\\W", 0x10},
    {"type: a file", "type C:\\W\\INF\\A.INF", "aaa", "C:\\W\\INF\\A.INF", 0x20},
    {"type: an empty file", "type c:\\z.inf", "", "C:\\Z.INF", 0x20},
    {"type: a hidden file is read", "type C:\\W\\INF\\HID.INF", "h", "C:\\W\\INF\\HID.INF", 0x22},
    {"type: missing file", "type C:\\W\\inf\\none.inf", "File not found - C:\\W\\INF\\NONE.INF\r\n",
     "C:\\W\\INF\\NONE.INF", -1},
    {"type: a directory", "type C:\\W\\EMPTY", "Access denied  - C:\\W\\EMPTY\r\n", "C:\\W\\EMPTY", 0x10},
    {"type: no argument", "type", "Required parameter missing\r\n", "C:\\W", 0x10},
    {"type: two names", "type C:\\Z.INF C:\\OLD.TXT", "Too many parameters - C:\\OLD.TXT\r\n", "C:\\Z.INF", 0x20},
    {"other: unknown command", "dir C:\\W", "Bad command or file name\r\n", "C:\\W", 0x10},
    {"other: case-insensitive verb", "MD C:\\W\\UP", "", "C:\\W\\UP", 0x10},
    {"other: extra blanks", "  del   C:\\W\\INF\\A.INF  ", "", "C:\\W\\INF\\A.INF", -1},
    {"other: empty line", "", "", "C:\\W", 0x10},
};

TEST(SimShell, Commands)
{
    for (const command_case &c : command_cases) {
        SCOPED_TRACE(c.label);
        // Many rows delete or overwrite the same few files, so each needs its own tree; rows can
        // then be added or moved freely.
        standard_tree();
        EXPECT_EQ(sim_test_run(c.line), c.output);
        EXPECT_EQ(sim_attr(c.path), c.attr);
        // The shell records the line before it splits it, so the list holds the exact text, extra
        // blanks and the empty line included, and also commands that fail.
        EXPECT_EQ(sim_commands(), sim_test_names({c.line}));
    }
}

// The ways of DOSBox and of FreeDOS with FreeCOM, which the reference runs are compared
// with: each on the standard tree, and gone again after a reboot.
TEST(SimShell, OtherDosWays)
{
    const struct {
        const char *label;
        sim_way way;
        const char *line;
        const char *path;           // checked afterwards
        // The pair attr and bytes is the result with the way followed; the pair below is the plain
        // MS-DOS result for the same line. Where both are equal, the row marks a limit of the way,
        // such as read-only files still being refused.
        int attr;                   // with the way, -1 for absent
        // An absent file and an empty one both compare equal to "" here, so only the attribute
        // tells them apart.
        const char *bytes;
        // For "set > C:\NETINF.INF" the way turns 0x01 into 0x21, as the redirection writes the
        // file and adds the archive bit; without it the file stays 0x01 with "net".
        int attr_without;           // after a reboot, the line run again on a fresh tree
        const char *bytes_without;
    } cases[] = {
        {"hidden found: del", sim_find_hidden_by_name, "del C:\\W\\INF\\HID.INF", "C:\\W\\INF\\HID.INF", -1, "",
         0x22, "h"},
        {"hidden found: copy of a system file", sim_find_hidden_by_name, "copy C:\\W\\INF\\SYS.INF C:\\W\\EMPTY",
         "C:\\W\\EMPTY\\SYS.INF", 0x20, "s", -1, ""},
        {"hidden found: read-only still stays", sim_find_hidden_by_name, "del C:\\W\\INF\\RO.INF",
         "C:\\W\\INF\\RO.INF", 0x21, "ro", 0x21, "ro"},
        {"hidden found: a directory still is not", sim_find_hidden_by_name, "del C:\\W\\EMPTY", "C:\\W\\EMPTY", 0x10,
         "", 0x10, ""},
        {"no archive: copy", sim_write_without_archive, "copy C:\\W\\INF\\A.INF C:\\W\\EMPTY",
         "C:\\W\\EMPTY\\A.INF", 0x00, "aaa", 0x20, "aaa"},
        {"no archive: a redirection's file has it", sim_write_without_archive,
         "type C:\\W\\INF\\A.INF > C:\\W\\OUT.TXT", "C:\\W\\OUT.TXT", 0x20, "aaa", 0x20, "aaa"},
        {"no archive: an empty redirection's too", sim_write_without_archive, "set > C:\\W\\OUT.TXT",
         "C:\\W\\OUT.TXT", 0x20, "", 0x20, ""},
        {"no archive: a file written over keeps its bits", sim_write_without_archive,
         "copy C:\\W\\INF\\A.INF C:\\OLD.TXT", "C:\\OLD.TXT", 0x00, "aaa", 0x20, "aaa"},
        {"empty copied: into a directory", sim_copy_empty_files, "copy C:\\Z.INF C:\\W\\EMPTY",
         "C:\\W\\EMPTY\\Z.INF", 0x20, "", -1, ""},
        {"empty copied: over a file", sim_copy_empty_files, "copy C:\\Z.INF C:\\OLD.TXT", "C:\\OLD.TXT", 0x20, "",
         -1, ""},
        {"empty copied: not over a read-only file", sim_copy_empty_files, "copy C:\\Z.INF C:\\W\\INF\\RO.INF",
         "C:\\W\\INF\\RO.INF", 0x21, "ro", 0x21, "ro"},
        {"hidden source: copy", sim_copy_takes_hidden_source, "copy C:\\W\\INF\\HID.INF C:\\W\\EMPTY",
         "C:\\W\\EMPTY\\HID.INF", 0x20, "h", -1, ""},
        {"hidden source: del still does not", sim_copy_takes_hidden_source, "del C:\\W\\INF\\SYS.INF",
         "C:\\W\\INF\\SYS.INF", 0x24, "s", 0x24, "s"},
        {"over hidden: copy", sim_write_over_hidden, "copy C:\\W\\INF\\A.INF C:\\W\\INF\\HID.INF",
         "C:\\W\\INF\\HID.INF", 0x22, "aaa", 0x22, "h"},
        {"over hidden: copy over a system file", sim_write_over_hidden, "copy C:\\W\\INF\\A.INF C:\\W\\INF\\SYS.INF",
         "C:\\W\\INF\\SYS.INF", 0x24, "aaa", 0x24, "s"},
        {"over hidden: redirection", sim_write_over_hidden, "type C:\\W\\INF\\A.INF > C:\\W\\INF\\HID.INF",
         "C:\\W\\INF\\HID.INF", 0x22, "aaa", 0x22, "h"},
        {"over hidden: read-only still refused", sim_write_over_hidden, "copy C:\\W\\INF\\A.INF C:\\W\\INF\\RO.INF",
         "C:\\W\\INF\\RO.INF", 0x21, "ro", 0x21, "ro"},
        {"over read-only: copy", sim_write_over_read_only, "copy C:\\W\\INF\\A.INF C:\\W\\INF\\RO.INF",
         "C:\\W\\INF\\RO.INF", 0x21, "aaa", 0x21, "ro"},
        {"over read-only: redirection", sim_write_over_read_only, "set > C:\\NETINF.INF", "C:\\NETINF.INF", 0x21, "",
         0x01, "net"},
        {"over read-only: hidden still refused", sim_write_over_read_only,
         "copy C:\\W\\INF\\A.INF C:\\W\\INF\\HID.INF", "C:\\W\\INF\\HID.INF", 0x22, "h", 0x22, "h"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        standard_tree();
        sim_follow(c.way);
        // The output is not compared, since only the state of the file matters here; the messages
        // are covered by the command table.
        sim_test_run(c.line);
        EXPECT_EQ(sim_attr(c.path), c.attr);
        EXPECT_EQ(sim_bytes(c.path), c.bytes);
        // The first run has changed the tree, so it is built anew. The way is then switched on
        // again before the reboot, which shows that the reboot itself drops it and not merely the
        // fresh start.
        standard_tree();
        sim_follow(c.way);
        sim_reboot();
        sim_test_run(c.line);
        EXPECT_EQ(sim_attr(c.path), c.attr_without);
        EXPECT_EQ(sim_bytes(c.path), c.bytes_without);
    }
}

TEST(SimShell, CopyCarriesTheBytes)
{
    standard_tree();
    sim_test_run("copy C:\\NETINF.INF C:\\W\\INF\\A.INF");
    EXPECT_EQ(sim_bytes("C:\\W\\INF\\A.INF"), "net");
    // A.INF is still first: writing over a file keeps its directory entry in place instead of
    // adding a new one at the end.
    EXPECT_EQ(sim_list("C:\\W\\INF"), sim_test_names({"A.INF", "RO.INF", "HID.INF", "SYS.INF", "SUB"}));
    // The source keeps its read-only bit; COPY only reads it.
    EXPECT_EQ(sim_attr("C:\\NETINF.INF"), 0x01);
}

TEST(SimShell, RemovedDirectoryFreesItsSlot)
{
    standard_tree();
    sim_test_run("rd C:\\W\\EMPTY");
    sim_test_run("md C:\\W\\NEW");
    sim_test_run("md C:\\W\\LAST");
    // EMPTY stood second in C:\W, after INF. Once it is removed, NEW is listed in that place and
    // LAST follows it.
    EXPECT_EQ(sim_list("C:\\W"), sim_test_names({"INF", "NEW", "LAST"}));
}

TEST(SimShell, CurrentDirectoryIsNotRemoved)
{
    standard_tree();
    // The directory is empty and could otherwise be removed, so being the current one is the only
    // ground for the refusal.
    sim_set_cwd("C:\\W\\EMPTY");
    EXPECT_EQ(sim_test_run("rd C:\\W\\EMPTY"), "Attempt to remove current directory - C:\\W\\EMPTY\r\n");
    EXPECT_TRUE(sim_is_dir("C:\\W\\EMPTY"));
}

struct redirect_case {
    const char *label;
    const char *line;
    const char *file;
    // What appears on the console. It is empty in these rows because SET's listing goes into the
    // file.
    const char *output;
};

// The shell cuts the line at ">" and takes the first word after it, so blanks on either side make
// no difference. "c:envtemp.txt" has no backslash and therefore means the current directory of C:,
// here the root.
const redirect_case redirect_cases[] = {
    {"blanks: both sides", "set > c:envtemp.txt", "C:\\ENVTEMP.TXT", ""},
    {"blanks: none", "set>c:envtemp.txt", "C:\\ENVTEMP.TXT", ""},
    {"blanks: after only", "set >c:envtemp.txt", "C:\\ENVTEMP.TXT", ""},
    {"blanks: before only", "set> C:\\ENVTEMP.TXT", "C:\\ENVTEMP.TXT", ""},
};

TEST(SimShell, SetListsTheEnvironmentIntoAFile)
{
    for (const redirect_case &c : redirect_cases) {
        SCOPED_TRACE(c.label);
        sim_test_fresh();
        // The listing must keep the order and the case given here, as with the lower-case
        // winbootdir, and end each entry with CR LF.
        sim_set_env({"COMSPEC=C:\\COMMAND.COM", "winbootdir=C:\\WINDOWS", "PATH=C:\\;C:\\DOS"});
        EXPECT_EQ(sim_test_run(c.line), c.output);
        EXPECT_EQ(sim_bytes(c.file), "COMSPEC=C:\\COMMAND.COM\r\nwinbootdir=C:\\WINDOWS\r\nPATH=C:\\;C:\\DOS\r\n");
        EXPECT_EQ(sim_attr(c.file), 0x20);
    }
}

TEST(SimShell, RedirectionOverwritesAndGoesToTheCurrentDirectory)
{
    sim_test_fresh();
    // The old content has 25 characters and the new listing 5, so leftovers of a file that was not
    // truncated would show up after "A=1".
    sim_add_file("C:\\SRC\\ENVTEMP.TXT", "an old and longer listing");
    sim_set_cwd("C:\\SRC");
    sim_set_env({"A=1"});
    sim_test_run("set > c:envtemp.txt");
    EXPECT_EQ(sim_bytes("C:\\SRC\\ENVTEMP.TXT"), "A=1\r\n");
    // The drive letter without a backslash must not be taken as the root.
    EXPECT_FALSE(sim_exists("C:\\ENVTEMP.TXT"));
}

// Complaints go to standard error, which stays on the console; what COPY counts is
// standard output, which goes to the file.
TEST(SimShell, RedirectionOfMessages)
{
    standard_tree();
    // DEL writes nothing to standard output, so the file is made but stays empty while the
    // complaint reaches the console.
    EXPECT_EQ(sim_test_run("del C:\\W\\NONE.INF > C:\\OUT.TXT"), not_found);
    EXPECT_EQ(sim_bytes("C:\\OUT.TXT"), "");
    // One command, two streams: the missing file is reported on the console, and the zero count
    // lands in OUT.TXT, replacing the empty file of the command before.
    EXPECT_EQ(sim_test_run("copy C:\\W\\NONE.INF C:\\W > C:\\OUT.TXT"), "File not found - C:\\W\\NONE.INF\r\n");
    EXPECT_EQ(sim_bytes("C:\\OUT.TXT"), none_copied);
    // NUL is recognised in any case before the path is resolved. The command still runs, its
    // standard output is dropped, and no file of that name appears.
    EXPECT_EQ(sim_test_run("del C:\\W\\NONE.INF > nul"), not_found);
    EXPECT_FALSE(sim_exists("C:\\NUL"));
    // The redirection file cannot be made in a missing directory, and in the next line not over
    // the read-only NETINF.INF. In both cases the shell returns before SET runs.
    EXPECT_EQ(sim_test_run("set > C:\\NONE\\OUT.TXT"), "File creation error\r\n");
    EXPECT_EQ(sim_test_run("set > C:\\NETINF.INF"), "File creation error\r\n");
    // With no word after ">" there is nothing to open, so the line is refused as a syntax error.
    EXPECT_EQ(sim_test_run("set >"), "Syntax error\r\n");
}

// "type SRC > DST" is how an empty file is copied, which COPY does not do.
TEST(SimShell, TypeIntoAFile)
{
    const struct {
        const char *label;
        const char *line;
        const char *file;
        // What the file named above holds afterwards. For a refused redirection this is its old
        // content; for a missing source it is empty, as the file was created before TYPE looked
        // for its input.
        const char *bytes;
        int attr;
        // Console text only. What TYPE prints goes into the file, so this is empty unless
        // something was refused or not found.
        const char *output;
    } cases[] = {
        {"an empty file", "type C:\\Z.INF > C:\\W\\EMPTY\\Z.INF", "C:\\W\\EMPTY\\Z.INF", "", 0x20, ""},
        {"a file", "type C:\\W\\INF\\A.INF > C:\\W\\EMPTY\\A.INF", "C:\\W\\EMPTY\\A.INF", "aaa", 0x20, ""},
        {"lower case, no blanks", "type c:\\w\\inf\\a.inf>c:\\w\\empty\\a.inf", "C:\\W\\EMPTY\\A.INF", "aaa", 0x20,
         ""},
        {"up to the end-of-file byte", "type C:\\CZ.TXT > C:\\W\\CZ.TXT", "C:\\W\\CZ.TXT", "ab", 0x20, ""},
        {"a read-only source, archive copy", "type C:\\NETINF.INF > C:\\W\\NETINF.INF", "C:\\W\\NETINF.INF", "net",
         0x20, ""},
        {"an empty file over a file", "type C:\\Z.INF > C:\\OLD.TXT", "C:\\OLD.TXT", "", 0x20, ""},
        {"a missing file leaves an empty one", "type C:\\NONE.INF > C:\\W\\N.INF", "C:\\W\\N.INF", "", 0x20,
         "File not found - C:\\NONE.INF\r\n"},
        {"not over a hidden file", "type C:\\W\\INF\\A.INF > C:\\W\\INF\\HID.INF", "C:\\W\\INF\\HID.INF", "h",
         0x22, "File creation error\r\n"},
        {"not over a system file", "type C:\\Z.INF > C:\\W\\INF\\SYS.INF", "C:\\W\\INF\\SYS.INF", "s", 0x24,
         "File creation error\r\n"},
        {"not over a read-only file", "type C:\\Z.INF > C:\\W\\INF\\RO.INF", "C:\\W\\INF\\RO.INF", "ro", 0x21,
         "File creation error\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        standard_tree();
        // 0x1a is the end-of-file byte at which TYPE stops, so only "ab" arrives. The literal is
        // in two parts because c and d are hex digits: written together, they would be read as
        // part of the \x escape.
        sim_add_file("C:\\CZ.TXT", "ab\x1a" "cd");
        EXPECT_EQ(sim_test_run(c.line), c.output);
        EXPECT_EQ(sim_bytes(c.file), c.bytes);
        EXPECT_EQ(sim_attr(c.file), c.attr);
    }
}

// A command cut short by a Ctrl-C or a power loss finds its redirection file made, as
// COMMAND.COM makes it first; TYPE then leaves the part of its output it wrote, as COPY does.
TEST(SimShell, CutCommandsLeaveTheirRedirectionFile)
{
    const struct {
        const char *label;
        const char *line;
        // The rows fit a remainder by the output's length plus one. For the three bytes of A.INF
        // that is 4, so 1, 2, 4 and 5 leave 1, 2, 0 and 1 bytes. With an empty output any number
        // leaves 0.
        long cut_bytes;
        bool power_loss;
        const char *file;
        // "" and nullptr differ: a cut command with a redirection leaves at least an empty file,
        // while one without leaves none.
        const char *bytes;   // nullptr: no file
    } cases[] = {
        {"type: part of the file", "type C:\\W\\INF\\A.INF > C:\\W\\EMPTY\\A.INF", 2, false,
         "C:\\W\\EMPTY\\A.INF", "aa"},
        {"type: none of the file", "type C:\\W\\INF\\A.INF > C:\\W\\EMPTY\\A.INF", 4, false,
         "C:\\W\\EMPTY\\A.INF", ""},
        {"type: an empty file", "type C:\\Z.INF > C:\\W\\EMPTY\\Z.INF", 7, false, "C:\\W\\EMPTY\\Z.INF", ""},
        {"type: power loss", "type C:\\W\\INF\\A.INF > C:\\W\\EMPTY\\A.INF", 5, true, "C:\\W\\EMPTY\\A.INF",
         "a"},
        {"type: over a file", "type C:\\W\\INF\\A.INF > C:\\OLD.TXT", 1, false, "C:\\OLD.TXT", "a"},
        {"type: without redirection, nothing", "type C:\\W\\INF\\A.INF", 2, false, "C:\\W\\EMPTY\\A.INF", nullptr},
        {"set: an empty file", "set > C:\\W\\ENV.TXT", 3, false, "C:\\W\\ENV.TXT", ""},
        {"copy: an empty file leaves one", "copy C:\\Z.INF C:\\W\\EMPTY", 3, false, "C:\\W\\EMPTY\\Z.INF", ""},
        {"del: nothing but its redirection file", "del C:\\OLD.TXT > C:\\W\\DEL.TXT", 3, false, "C:\\W\\DEL.TXT",
         ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        standard_tree();
        sim_set_env({"A=1"});
        if (c.power_loss) {
            // A power loss ends the run with an exception, as the machine is gone; after a Ctrl-C
            // the call returns as usual. The file must be looked at in either case, so the checks
            // come after both branches.
            sim_power_loss_at(1, c.cut_bytes);
            EXPECT_THROW(sim_test_run(c.line), sim_power_lost);
        } else {
            sim_ctrl_c_during(c.line, c.cut_bytes);
            sim_test_run(c.line);
        }
        // Existence is checked on its own first, as an empty content alone would not prove that
        // the file was made.
        EXPECT_EQ(sim_exists(c.file), c.bytes != nullptr);
        if (c.bytes) {
            EXPECT_EQ(sim_bytes(c.file), c.bytes);
        }
        // This matters most for the cut DEL: the shell returns before it reaches the command, so
        // its victim survives though the redirection file was made. In the row that types over
        // OLD.TXT, the file is shortened but not removed.
        EXPECT_TRUE(sim_exists("C:\\OLD.TXT"));
    }
}

TEST(SimShell, SetWithAnAssignmentChangesNothing)
{
    sim_test_fresh();
    sim_set_env({"A=1"});
    // The assignment is accepted without a word, but the next listing still shows only A=1. A name
    // without "=" is a syntax error.
    EXPECT_EQ(sim_test_run("set B=2"), "");
    EXPECT_EQ(sim_test_run("set"), "A=1\r\n");
    EXPECT_EQ(sim_test_run("set B"), "Syntax error\r\n");
}

TEST(SimShell, FreeSpaceLimitsCopies)
{
    standard_tree();
    // The budget runs through the whole test, so the order of the copies matters: 5 - 3 = 2, the
    // next 3 bytes are refused, then 2 - 2 = 0 and even one byte is refused.
    sim_set_free_bytes(5);
    EXPECT_EQ(sim_test_run("copy C:\\W\\INF\\A.INF C:\\W\\EMPTY"), copied);  // 3 bytes, 2 left
    EXPECT_EQ(sim_test_run("copy C:\\W\\INF\\A.INF C:\\W\\A2.INF"),
              std::string("Insufficient disk space\r\n") + none_copied);
    // A copy that does not fit must leave neither a partial file nor an empty entry.
    EXPECT_FALSE(sim_exists("C:\\W\\A2.INF"));
    EXPECT_EQ(sim_test_run("copy C:\\W\\INF\\RO.INF C:\\W\\RO2.INF"), copied);  // exactly 2
    EXPECT_EQ(sim_test_run("copy C:\\W\\INF\\SUB\\X.INF C:\\W\\X.INF"),
              std::string("Insufficient disk space\r\n") + none_copied);
    sim_test_run("del C:\\W\\INF\\A.INF");  // gives 3 back
    // Of the 3 bytes given back, this takes 1 and leaves 2. The next copy fits only because the
    // old X.INF is released first: 2 + 1 - 3 = 0.
    EXPECT_EQ(sim_test_run("copy C:\\W\\INF\\SUB\\X.INF C:\\W\\X.INF"), copied);
    EXPECT_EQ(sim_test_run("copy C:\\W\\EMPTY\\A.INF C:\\W\\X.INF"), copied);  // 1 out, 3 in: 0 left
    EXPECT_EQ(sim_test_run("copy C:\\W\\INF\\SUB\\X.INF C:\\W\\Y.INF"),
              std::string("Insufficient disk space\r\n") + none_copied);
}

// In clusters, as on FAT: a file takes whole ones, md one, rd gives it back.
TEST(SimShell, FreeSpaceInClusters)
{
    standard_tree();
    // 12 bytes are three clusters of 4. The directory, the 3-byte file and the 2-byte file take
    // one each, which leaves nothing for the second MD or for a file of a single byte.
    sim_set_cluster_bytes(4);
    sim_set_free_bytes(12);
    EXPECT_EQ(sim_test_run("md C:\\W\\NEW"), "");                          // 8 left
    EXPECT_EQ(sim_test_run("copy C:\\W\\INF\\A.INF C:\\W\\NEW"), copied);     // 3 bytes in 4: 4 left
    EXPECT_EQ(sim_test_run("copy C:\\W\\INF\\RO.INF C:\\W\\RO2.INF"), copied); // 0 left
    // A new directory needs a cluster too; when the drive is full, MD gives its general failure
    // text and not the one about disk space.
    EXPECT_EQ(sim_test_run("md C:\\W\\FULL"), md_failed);
    EXPECT_EQ(sim_test_run("copy C:\\W\\INF\\SUB\\X.INF C:\\W\\X.INF"),
              std::string("Insufficient disk space\r\n") + none_copied);
    sim_test_run("del C:\\W\\NEW\\A.INF");                                // 4 back for 3 bytes
    sim_test_run("rd C:\\W\\NEW");                                         // and 4 more
    // The free space and the cluster size have to outlast the reboot. The 8 bytes given back hold
    // two files of one byte each, and the third is refused.
    sim_reboot();
    EXPECT_EQ(sim_test_run("copy C:\\W\\INF\\SUB\\X.INF C:\\W\\X.INF"), copied);
    EXPECT_EQ(sim_test_run("copy C:\\W\\INF\\SUB\\X.INF C:\\W\\Y.INF"), copied);
    EXPECT_EQ(sim_test_run("copy C:\\W\\INF\\SUB\\X.INF C:\\W\\Z.INF"),
              std::string("Insufficient disk space\r\n") + none_copied);
}

// COPY truncates its target before writing; a target that then does not fit is
// removed, the old file with it.
TEST(SimShell, OverwriteThatDoesNotFitLeavesNoTarget)
{
    standard_tree();
    // Only 1 byte is free, yet the 2-byte RO.INF fits over the 3-byte A.INF because truncating
    // comes first: 1 + 3 - 2 = 2.
    sim_set_free_bytes(1);
    EXPECT_EQ(sim_test_run("copy C:\\W\\INF\\RO.INF C:\\W\\INF\\A.INF"), copied);  // 3 back, 2 used: 2 left
    // Adding a file this way does not use up the free space, as the count of copies further down
    // shows.
    sim_add_file("C:\\BIG.TXT", "0123456789");
    EXPECT_EQ(sim_test_run("copy C:\\BIG.TXT C:\\W\\INF\\A.INF"),
              std::string("Insufficient disk space\r\n") + none_copied);
    EXPECT_FALSE(sim_exists("C:\\W\\INF\\A.INF"));
    // Removing A.INF gave its 2 bytes back, so 2 + 2 = 4 are free. Four copies of one byte fit and
    // the fifth does not, which proves that the failed copy of BIG.TXT kept nothing.
    EXPECT_EQ(sim_test_run("copy C:\\W\\INF\\SUB\\X.INF C:\\W\\N1.INF"), copied);
    EXPECT_EQ(sim_test_run("copy C:\\W\\INF\\SUB\\X.INF C:\\W\\N2.INF"), copied);
    EXPECT_EQ(sim_test_run("copy C:\\W\\INF\\SUB\\X.INF C:\\W\\N3.INF"), copied);
    EXPECT_EQ(sim_test_run("copy C:\\W\\INF\\SUB\\X.INF C:\\W\\N4.INF"), copied);
    EXPECT_NE(sim_test_run("copy C:\\W\\INF\\SUB\\X.INF C:\\W\\N5.INF"), copied);
}

TEST(SimShell, RedirectionIsCutWhereTheDiskIsFull)
{
    sim_test_fresh();
    sim_set_env({"ABC=DEF"});
    // The listing "ABC=DEF" with CR LF is 9 bytes, and the shell cuts it to the 4 that fit. Unlike
    // COPY it keeps the part and prints no message.
    sim_set_free_bytes(4);
    EXPECT_EQ(sim_test_run("set > C:\\OUT.TXT"), "");
    EXPECT_EQ(sim_bytes("C:\\OUT.TXT"), "ABC=");
    // -1 lifts the limit, so the same command now writes all 9 bytes over the cut file.
    sim_set_free_bytes(-1);
    sim_test_run("set > C:\\OUT.TXT");
    EXPECT_EQ(sim_bytes("C:\\OUT.TXT"), "ABC=DEF\r\n");
}

TEST(SimShell, InjectedCommandFault)
{
    standard_tree();
    // The fault is keyed by the whole command line and is tested before the line is split, so the
    // command never starts and the file stays.
    sim_fail_command("del C:\\W\\INF\\A.INF");
    EXPECT_EQ(sim_test_run("del C:\\W\\INF\\A.INF"), denied);
    EXPECT_TRUE(sim_exists("C:\\W\\INF\\A.INF"));
    EXPECT_EQ(sim_test_run("del c:\\w\\inf\\a.inf"), "");  // the line must match exactly
    EXPECT_FALSE(sim_exists("C:\\W\\INF\\A.INF"));
    // The failed line is in the list as well, since the shell records it before it looks for a
    // fault.
    EXPECT_EQ(sim_commands(), sim_test_names({"del C:\\W\\INF\\A.INF", "del c:\\w\\inf\\a.inf"}));
    // Each command leaves two entries, the start of COMMAND.COM and the line that it ran; the
    // fault is noted at the end of the second.
    EXPECT_EQ(sim_transcript(), sim_test_names({
        "exec C:\\COMMAND.COM /c del C:\\W\\INF\\A.INF",
        "run del C:\\W\\INF\\A.INF -> injected fault",
        "exec C:\\COMMAND.COM /c del c:\\w\\inf\\a.inf",
        "run del c:\\w\\inf\\a.inf",
    }));
}

// One file's road through both passes, as the program drives it.
TEST(SimShell, MoveOutAndBackKeepsAttributesAndPutsTheNewFileFirst)
{
    sim_test_fresh();
    sim_add_file("C:\\W\\INF\\B.INF", "b", 0x21);
    sim_add_file("C:\\W\\INF\\C.INF", "c", 0x00);
    sim_add_file("C:\\NETINF.INF", "net");
    // TEMP takes the third entry of INF, after B.INF and C.INF, which decides where the files land
    // on the way back.
    sim_test_run("md C:\\W\\INF\\TEMP");
    // The first pass empties INF into TEMP, the second brings the files back. QUILMARK.INF is
    // copied in between, while the entries of B.INF and C.INF are free.
    for (const char *from_to : {"OUT", "BACK"}) {
        bool out = std::string(from_to) == "OUT";
        std::string from = out ? "C:\\W\\INF\\" : "C:\\W\\INF\\TEMP\\";
        std::string to = out ? "C:\\W\\INF\\TEMP\\" : "C:\\W\\INF\\";
        dos_find_record rec;
        // 7 asks for read-only, hidden and system files besides the plain ones, but not for
        // directories, so TEMP is passed over. Each file is deleted while the search goes on, so
        // dos_find_next has to cope with entries vanishing behind it.
        for (int err = dos_find_first((from + "*.inf").c_str(), 7, &rec); err == 0; err = dos_find_next(&rec)) {
            std::string name = rec.name;
            unsigned short attr = 0;
            // Read before the bits are cleared, as the value is needed again for the copy. B.INF
            // has to lose its read-only bit, or DEL would refuse it and RD would later find TEMP
            // not empty.
            ASSERT_EQ(dos_get_attr((from + name).c_str(), &attr), 0);
            if (attr)
                dos_set_attr((from + name).c_str(), 0);
            // The target is the bare directory without its trailing backslash, so COPY keeps the
            // file's own name.
            sim_test_run("copy " + from + name + " " + to.substr(0, to.size() - 1));
            sim_test_run("del " + from + name);
            if (attr)
                dos_set_attr((to + name).c_str(), attr);
        }
        if (out)
            sim_test_run("copy NETINF.INF C:\\W\\inf\\QUILMARK.INF");
    }
    // Succeeds only if the second pass has moved every file out of TEMP.
    EXPECT_EQ(sim_test_run("rd C:\\W\\INF\\TEMP"), "");
    // QUILMARK.INF takes B.INF's old entry, B.INF then takes C.INF's, and C.INF goes behind TEMP.
    // With TEMP removed, the new file is listed first.
    EXPECT_EQ(sim_list("C:\\W\\INF"), sim_test_names({"QUILMARK.INF", "B.INF", "C.INF"}));
    EXPECT_EQ(sim_attr("C:\\W\\INF\\B.INF"), 0x21);
    // C.INF started with 0x00, so the first pass had nothing to put back and the copy kept the
    // archive bit that COPY gives it. The second pass then carries 0x20 along.
    EXPECT_EQ(sim_attr("C:\\W\\INF\\C.INF"), 0x20);
}

} // namespace
