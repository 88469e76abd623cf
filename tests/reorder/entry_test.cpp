// The entry's early ends: exact console bytes, exit status, keys read, and nothing changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/sim/sim_dos.h"
#include "platform/start.h"
#include "reorder/reorder.h"
#include "reorder/state.h"
#include "tests/reorder/expected_texts.h"
#include "tests/support/machine.h"

namespace {

// The name fields patched for one case and put back after it.
struct patched_fields {
    char source[13], target[13];
    patched_fields(const char *new_source, const char *new_target)
    {
        std::memcpy(source, source_inf_name, sizeof source);
        std::memcpy(target, target_inf_name, sizeof target);
        std::strcpy(source_inf_name, new_source);
        std::strcpy(target_inf_name, new_target);
    }
    ~patched_fields()
    {
        std::memcpy(source_inf_name, source, sizeof source);
        std::memcpy(target_inf_name, target, sizeof target);
    }
};

void expect_nothing_changed()
{
    EXPECT_EQ(sim_commands(), (std::vector<std::string>{"set > c:envtemp.txt", "del c:envtemp.txt"}));
    EXPECT_EQ(transcript_lines("set_attr"), std::vector<std::string>{});
    EXPECT_FALSE(sim_exists("C:\\DRIVER\\ENVTEMP.TXT"));
}

}  // namespace

TEST(Entry, NoWindowsDirectoryEndsBeforeAnyKey)
{
    win95_machine();
    sim_set_env({"COMSPEC=C:\\COMMAND.COM", "WINBOOTDIR=C:\\WINDOWS", "windir=C:\\WINDOWS"});
    sim_push_key('y');
    EXPECT_EQ(com_main(), exit_no_windows_dir);
    EXPECT_EQ(sim_console(), on_console(not_found_text));
    EXPECT_EQ(sim_keys_read(), 0);
    expect_nothing_changed();
}

TEST(Entry, RefusesAWindowsDirectoryCommandsCannotCarry)
{
    const std::string longest = windows_dir_of_length(win_dir_max);
    const struct {
        const char *label;
        std::string windir;
        bool refused;
    } cases[] = {
        {"empty", "", true},
        {"blank", "C:\\WIN DOWS", true},
        {"trailing blank", "C:\\WINDOWS ", true},
        {"redirection", "C:\\WIN>NUL", true},
        {"input redirection", "C:\\WIN<X", true},
        {"pipe", "C:\\W|X", true},
        {"plus", "C:\\W+X", true},
        {"comma", "C:\\W,X", true},
        {"semicolon", "C:\\W;X", true},
        {"equals", "C:\\W=X", true},
        {"slash", "C:/WINDOWS", true},
        {"wildcards", "C:\\WIN*", true},
        {"question mark", "C:\\WIN?", true},
        {"quote", "C:\\\"W\"", true},
        {"control character", "C:\\W\tX", true},
        {"short-name specials", "C:\\!#$%&'()-@^_`{}~.9", false},
        {"high bytes", "C:\\\x80\xe9\xff", false},
        {"longest that fits", longest, false},
        {"one too long", windows_dir_of_length(win_dir_max + 1), true},
        // W's buffer holds one character past the limit; the rest is never read.
        {"two too long", windows_dir_of_length(win_dir_max + 2), true},
        {"far too long", windows_dir_of_length(200), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        win95_machine(c.windir);
        sim_push_key(27);
        int status = com_main();
        if (c.refused) {
            EXPECT_EQ(status, exit_unusable_windows_dir);
            EXPECT_EQ(sim_console(), on_console(unusable_text));
            EXPECT_EQ(sim_keys_read(), 0);
        } else {
            EXPECT_EQ(status, exit_declined);
            EXPECT_EQ(sim_console(), on_console(announcement_text(c.windir)));
        }
        expect_nothing_changed();
    }
}

TEST(Entry, EscapeEndsAfterTheWarning)
{
    win95_machine();
    sim_push_key(27);
    EXPECT_EQ(com_main(), exit_declined);
    EXPECT_EQ(sim_console(), on_console(announcement_text("C:\\WINDOWS")));
    EXPECT_EQ(sim_keys_read(), 1);
    expect_nothing_changed();
}

// The key comes from the console when standard input is the console, else it
// is the next byte of the file or device; at a file's end, told by its
// position, no key can be read, and neither read-key nor a read (which MS-DOS
// then stops at a critical error) is called.
TEST(Entry, OnlyAKeyDecides)
{
    enum { console, file, nul, device };
    const struct {
        const char *label;
        int input;
        std::string bytes;   // the console's keys, or what the file or device gives
        int status;
    } cases[] = {
        {"a key at the console", console, "y", exit_completed},
        {"ESC at the console", console, "\x1b", exit_declined},
        {"an extended key at the console", console, std::string("\0;", 2), exit_completed},
        {"a file with a key", file, "y\r\n", exit_completed},
        {"a file starting with ESC", file, "\x1b", exit_declined},
        {"an empty file", file, "", exit_no_key},
        {"NUL", nul, "", exit_no_key},
        {"NUL giving 0 bytes, as DOSBox's and FreeDOS's do", nul, std::string(4, '\0'), exit_no_key},
        {"a device with a key", device, "y", exit_completed},
        {"a device giving ESC", device, "\x1b", exit_declined},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        win95_machine();
        if (c.input == console) {
            for (char k : c.bytes)
                sim_push_key((unsigned char)k);
        } else {
            sim_redirect_stdin(c.bytes, c.input == file ? sim_input_file : c.input == nul ? sim_input_nul : sim_input_device);
        }
        EXPECT_EQ(com_main(), c.status);
        EXPECT_EQ(transcript_lines("key ->").size(), c.input == console ? 1u : 0u);
        const bool read = c.input == device || (c.input == file && !c.bytes.empty());
        EXPECT_EQ(transcript_lines("read 0 ->").size(), read ? 1u : 0u);
        if (c.status != exit_completed) {
            std::string no_key = c.status == exit_no_key ? TEXT_NO_KEY : "";
            EXPECT_EQ(sim_console(), on_console(announcement_text("C:\\WINDOWS") + no_key));
            expect_nothing_changed();
        }
    }
}

// /Y answers for an unattended install: the announcement, then the answer,
// with no key read from anywhere.
TEST(Entry, SlashYGoesOnWithoutAKey)
{
    for (const char *tail : {" /Y", " /y", "  /Y  "}) {
        SCOPED_TRACE(tail);
        win95_machine();
        sim_set_command_tail(tail);
        sim_redirect_stdin("");
        EXPECT_EQ(com_main(), exit_completed);
        const std::string answered = on_console(announcement_text("C:\\WINDOWS") + TEXT_ANSWERED_BY_SWITCH);
        EXPECT_EQ(sim_console().substr(0, answered.size()), answered);
        EXPECT_EQ(transcript_lines("key ->").size(), 0u);
        EXPECT_EQ(transcript_lines("stdin ->").size(), 0u);
        EXPECT_EQ(transcript_lines("read 0 ->").size(), 0u);
    }
}

TEST(Entry, OurInfFileMustBeInTheCurrentDirectory)
{
    const struct {
        const char *label;
        int key;
        const char *file;  // where our INF file lies, "" for nowhere
        unsigned attr;
        const char *cwd;
    } cases[] = {
        {"absent, extended key goes on", 0, "", 0x20, "C:\\DRIVER"},
        {"hidden", 'y', "C:\\DRIVER\\NETINF.INF", 0x22, "C:\\DRIVER"},
        {"system", 'y', "C:\\DRIVER\\NETINF.INF", 0x24, "C:\\DRIVER"},
        {"beside the program, another current directory", 13, "C:\\DRIVER\\NETINF.INF", 0x20, "C:\\"},
        {"under another name", 'y', "C:\\DRIVER\\NETINF.IN_", 0x20, "C:\\DRIVER"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        comspec_machine({"winbootdir=C:\\WINDOWS"});
        sim_add_dir("C:\\WINDOWS\\INF");
        sim_add_dir("C:\\DRIVER");
        if (*c.file != 0)
            sim_add_file(c.file, "[Version]\r\n", c.attr);
        sim_set_cwd(c.cwd);
        sim_push_key(c.key);
        EXPECT_EQ(com_main(), exit_no_source_inf);
        EXPECT_EQ(sim_console(), on_console(announcement_text("C:\\WINDOWS") + missing_text("NETINF.INF")));
        EXPECT_EQ(sim_keys_read(), 1);
        expect_nothing_changed();
    }
}

TEST(Entry, TakesSlashQuestionMarkOrNothing)
{
    const std::string usage = program_text(TEXT_USAGE);
    const std::string wrong = TEXT_BAD_ARGUMENT;
    const struct {
        const char *label;
        std::string tail;
        int status;
        std::string console;
    } cases[] = {
        {"/?", " /?", exit_completed, usage},
        {"/? among blanks", " \t /?  ", exit_completed, usage},
        {"another switch", " /h", exit_bad_argument, wrong},
        {"/? and more", " /? x", exit_bad_argument, wrong},
        {"/Y and more", " /Y /?", exit_bad_argument, wrong},
        {"/YES", " /YES", exit_bad_argument, wrong},
        {"a word", " C:\\WINDOWS", exit_bad_argument, wrong},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        win95_machine();
        sim_set_command_tail(c.tail);
        sim_push_key('y');
        EXPECT_EQ(com_main(), c.status);
        EXPECT_EQ(sim_console(), on_console(c.console));
        // Neither the environment nor a file nor a key is looked at.
        EXPECT_EQ(sim_transcript(), std::vector<std::string>{"command tail \"" + c.tail + "\""});
    }
    win95_machine();
    sim_set_command_tail("   ");
    sim_push_key(27);
    EXPECT_EQ(com_main(), exit_declined);
}

TEST(Entry, RefusesNameFieldsTheCommandsCanNotCarry)
{
    const std::string source_text =
        "\nThe source INF name in this program is not a usable DOS file name.\nNothing has been changed.\n";
    const std::string target_text = "\nThe target INF name in this program is not a usable DOS file name\n"
                                    "ending in .INF. Nothing has been changed.\n";
    const struct {
        const char *label;
        const char *source, *target;
        const std::string &text;
    } cases[] = {
        {"empty source", "", "QUILMARK.INF", source_text},
        {"source with a blank", "NET INF.INF", "QUILMARK.INF", source_text},
        {"source with a path", "..\\A.INF", "QUILMARK.INF", source_text},
        {"source not 8.3", "NETINFILE.INF", "QUILMARK.INF", source_text},
        {"empty target", "NETINF.INF", "", target_text},
        {"target not an INF file", "NETINF.INF", "QUILMARK.TXT", target_text},
        {"target without extension", "NETINF.INF", "QUILMARK", target_text},
        {"target with a redirection", "NETINF.INF", "Q>NUL.INF", target_text},
        // Under Windows 95 a copy to a lower-case name gets a long-name entry as well.
        {"source in lower case", "netinf.inf", "QUILMARK.INF", source_text},
        {"target with a lower-case letter", "NETINF.INF", "QUILMARk.INF", target_text},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        win95_machine();
        patched_fields patched(c.source, c.target);
        sim_push_key('y');
        EXPECT_EQ(com_main(), exit_bad_name_field);
        EXPECT_EQ(sim_console(), on_console(c.text));
        EXPECT_EQ(sim_commands(), std::vector<std::string>{});
        EXPECT_EQ(sim_keys_read(), 0);
    }
}

namespace {

const std::string listing_commands[] = {"set > c:envtemp.txt", "del c:envtemp.txt"};

}  // namespace

// Until the announcement nothing of standard input is read, so that a run
// that ends before it leaves a redirected key file as it was, and the
// console's keys for whatever runs next.
TEST(Entry, EarlyEndsReadNoInput)
{
    const struct {
        const char *label;
        void (*set_up)();
        int status;
    } cases[] = {
        {"no winbootdir", [] { comspec_machine({"windir=C:\\WINDOWS"}); }, exit_no_windows_dir},
        {"an unusable W", [] { win95_machine("C:\\WIN DOWS"); }, exit_unusable_windows_dir},
        {"a listing a full C: could not hold", [] { win95_machine(); sim_set_free_bytes(0); }, exit_no_listing},
        {"a capture file from before that stays",
         [] {
             win95_machine();
             sim_add_file("C:\\DRIVER\\ENVTEMP.TXT", "winbootdir=C:\\WIN2\r\n", 0x21);
         },
         exit_no_listing},
        {"an empty INF file W is too long to move",
         [] {
             const std::string w = windows_dir_of_length(45);
             win95_machine(w);
             sim_add_file(w + "\\INF\\EMPTYFIL.INF", "");
         },
         exit_unusable_windows_dir},
    };
    for (bool from_file : {false, true}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.label) + (from_file ? ", key in a file" : ", key at the console"));
            c.set_up();
            if (from_file)
                sim_redirect_stdin("y");
            else
                sim_push_key('y');
            EXPECT_EQ(com_main(), c.status);
            EXPECT_EQ(sim_keys_read(), 0);
            EXPECT_EQ(transcript_lines("stdin ->"), std::vector<std::string>{});
            EXPECT_EQ(transcript_lines("read 0"), std::vector<std::string>{});
            EXPECT_EQ(transcript_lines("seek 0"), std::vector<std::string>{});
        }
        SCOPED_TRACE("a name field in lower case");
        win95_machine();
        patched_fields lower("netinf.inf", "QUILMARK.INF");
        if (from_file)
            sim_redirect_stdin("y");
        else
            sim_push_key('y');
        EXPECT_EQ(com_main(), exit_bad_name_field);
        EXPECT_EQ(sim_keys_read(), 0);
        EXPECT_EQ(transcript_lines("stdin ->"), std::vector<std::string>{});
    }
}

// The listing read is this run's own: a capture file from before is deleted
// first, and one that stays (read-only, hidden, a directory) ends the run
// with nothing changed; a listing that a full C: left empty or cut short is
// said to be so, not taken for a machine without Windows 95.
TEST(Entry, OnlyThisRunsListingIsRead)
{
    const std::string stale = "winbootdir=C:\\WIN2\r\n";
    const struct {
        const char *label;
        void (*set_up)();
        int status;
        std::vector<std::string> commands;
        std::string text;
    } cases[] = {
        {"C: full", [] { sim_set_free_bytes(0); }, exit_no_listing,
         {listing_commands[0], listing_commands[1]}, TEXT_LISTING_NOT_WRITTEN},
        // Room for COMSPEC's and PATH's lines, and the winbootdir line up to C:\WIN.
        {"C: full inside the winbootdir line", [] { sim_set_free_bytes(24 + 34 + 17); }, exit_no_listing,
         {listing_commands[0], listing_commands[1]}, TEXT_LISTING_NOT_WRITTEN},
        {"the listing command failing", [] { sim_fail_command("set > c:envtemp.txt"); }, exit_no_listing,
         {listing_commands[0], listing_commands[1]}, TEXT_LISTING_NOT_WRITTEN},
        {"a capture file from before", [] { sim_add_file("C:\\DRIVER\\ENVTEMP.TXT", "winbootdir=C:\\WIN2\r\n"); },
         exit_declined, {"del c:envtemp.txt", listing_commands[0], listing_commands[1]},
         announcement_text("C:\\WINDOWS")},
        {"a read-only one from before",
         [] { sim_add_file("C:\\DRIVER\\ENVTEMP.TXT", "winbootdir=C:\\WIN2\r\n", 0x21); }, exit_no_listing,
         {"del c:envtemp.txt"}, TEXT_LISTING_IN_WAY},
        {"a hidden one from before",
         [] { sim_add_file("C:\\DRIVER\\ENVTEMP.TXT", "winbootdir=C:\\WIN2\r\n", 0x22); }, exit_no_listing,
         {"del c:envtemp.txt"}, TEXT_LISTING_IN_WAY},
        {"a directory of the name", [] { sim_add_dir("C:\\DRIVER\\ENVTEMP.TXT"); }, exit_no_listing, {},
         TEXT_LISTING_IN_WAY},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        win95_machine();
        sim_add_dir("C:\\WIN2\\INF");
        sim_add_file("C:\\WIN2\\INF\\A.INF", "[A]\r\n");
        c.set_up();
        sim_push_key(27);
        EXPECT_EQ(com_main(), c.status);
        // The interpreter's own messages come first.
        const std::string text = on_console(c.text), console = sim_console();
        EXPECT_EQ(console.substr(console.size() - std::min(console.size(), text.size())), text);
        EXPECT_EQ(sim_commands(), c.commands);
        EXPECT_EQ(sim_list("C:\\WIN2\\INF"), std::vector<std::string>{"A.INF"});
        if (c.commands.size() == 1) {
            EXPECT_EQ(sim_bytes("C:\\DRIVER\\ENVTEMP.TXT"), stale);
        }
    }
}

// W may be as long as a copy command allows. The move of an empty file, a
// TYPE, is longer: where an empty INF file would be moved (from W\INF, or
// back from TEMP after an interrupted run) and its TYPE would not fit, the
// run ends before any change, naming the file.
TEST(Entry, AnEmptyInfFileWithALongW)
{
    const struct {
        size_t w_length;
        const char *empty;   // under W, or null for none
        int status;
    } cases[] = {
        {38, "\\INF\\EMPTYFIL.INF", exit_completed},
        {39, nullptr, exit_completed},
        {39, "\\INF\\EMPTYFIL.INF", exit_unusable_windows_dir},
        {45, nullptr, exit_completed},
        // Its TYPE, 123 characters, just fits.
        {45, "\\INF\\A.INF", exit_completed},
        {45, "\\INF\\EMPTYFIL.INF", exit_unusable_windows_dir},
        {45, "\\INF\\TEMP\\EMPTYFIL.INF", exit_unusable_windows_dir},
        {46, nullptr, exit_unusable_windows_dir},
        {46, "\\INF\\EMPTYFIL.INF", exit_unusable_windows_dir},
    };
    for (const auto &c : cases) {
        const std::string w = windows_dir_of_length(c.w_length);
        SCOPED_TRACE(w + (c.empty ? c.empty : ""));
        win95_machine(w);
        sim_add_dir(w + "\\INF\\TEMP");
        sim_add_file(w + "\\INF\\B.INF", "[B]\r\n");
        if (c.empty)
            sim_add_file(w + c.empty, "");
        sim_push_key('y');
        EXPECT_EQ(com_main(), c.status);
        if (c.status == exit_completed) {
            EXPECT_EQ(sim_list(w + "\\INF").front(), "QUILMARK.INF");
            if (c.empty) {
                EXPECT_TRUE(sim_exists(w + "\\INF" + std::string(c.empty).substr(std::string(c.empty).rfind('\\'))));
            }
            continue;
        }
        const std::string text =
            c.w_length > 45 ? unusable_text : TEXT_CHECKING_DISK + program_text(TEXT_EMPTY_UNMOVABLE, w + c.empty, w);
        EXPECT_EQ(sim_console(), on_console(text));
        EXPECT_EQ(sim_keys_read(), 0);
        expect_nothing_changed();
        if (c.empty) {
            EXPECT_TRUE(sim_exists(w + c.empty));
        }
    }
}

// An empty file beside a longer one of its name in the other directory is a
// cut-off copy, or the source of one, which the move deletes without a
// TYPE: however long W, it never stops a run, which would leave it there.
TEST(Entry, AnEmptyCutOffCopyWithALongW)
{
    const std::string w = windows_dir_of_length(45), name = "\\EMPTYFIL.INF";
    for (bool copy_in_temp : {true, false}) {
        SCOPED_TRACE(copy_in_temp ? "the empty copy in TEMP" : "the empty source in W\\INF");
        win95_machine(w);
        sim_add_dir(w + "\\INF\\TEMP");
        sim_add_file(w + (copy_in_temp ? "\\INF" : "\\INF\\TEMP") + name, "[B]\r\n", 0x22);
        sim_add_file(w + (copy_in_temp ? "\\INF\\TEMP" : "\\INF") + name, "");
        sim_push_key('y');
        EXPECT_EQ(com_main(), exit_completed);
        EXPECT_EQ(sim_bytes(w + "\\INF" + name), "[B]\r\n");
        EXPECT_EQ(sim_attr(w + "\\INF" + name), 0x22);
    }
}
