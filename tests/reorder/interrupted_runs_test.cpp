// What an interrupted run leaves, met by the next run: a file of the same
// name at a move's target, whose bytes decide; and a Ctrl-C during the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sim/sim_dos.h"
#include "platform/start.h"
#include "reorder/reorder.h"
#include "tests/reorder/expected_texts.h"
#include "tests/reorder/inf_dir.h"
#include "tests/support/machine.h"

namespace {

const std::string inf = "C:\\WINDOWS\\INF\\", temp = "C:\\WINDOWS\\INF\\TEMP\\";

void add_to_temp(const std::vector<inf_file> &files)
{
    sim_add_dir("C:\\WINDOWS\\INF\\TEMP");
    for (const inf_file &f : files)
        sim_add_file(temp + f.name, f.bytes, f.attr);
}

std::string console_tail(size_t size)
{
    const std::string console = sim_console();
    return console.substr(console.size() - std::min(console.size(), size));
}

const std::string run_again_text = program_text(TEXT_DELETED TEXT_RUN_AGAIN);

}  // namespace

TEST(InterruptedRuns, AFileOfTheSameNameAtTheTargetIsJudgedByItsBytes)
{
    const struct {
        const char *label;
        std::vector<inf_file> in_inf, in_temp;
        int status;
        std::vector<inf_file> end_inf, end_temp;   // every INF file of each, in any order
    } cases[] = {
        {"a whole copy in TEMP whose source survived", {{"A.INF", "abc", 0x21}}, {{"A.INF", "abc", 0x20}},
         exit_completed, {{"A.INF", "abc", 0x21}}, {}},
        {"a whole copy in TEMP that had the attributes, its source cleared", {{"A.INF", "abc", 0x00}},
         {{"A.INF", "abc", 0x23}}, exit_completed, {{"A.INF", "abc", 0x23}}, {}},
        {"a copy in TEMP cut off part-way", {{"A.INF", "abcdef", 0x21}}, {{"A.INF", "ab", 0x20}},
         exit_completed, {{"A.INF", "abcdef", 0x21}}, {}},
        {"an empty copy in TEMP", {{"A.INF", "abc", 0x22}}, {{"A.INF", "", 0x20}}, exit_completed,
         {{"A.INF", "abc", 0x22}}, {}},
        {"a copy back cut off part-way, the file whole in TEMP", {{"A.INF", "ab", 0x20}},
         {{"A.INF", "abcdef", 0x21}}, exit_completed, {{"A.INF", "abcdef", 0x21}}, {}},
        {"two different files of one name and size", {{"OEM0.INF", "1111", 0x20}}, {{"OEM0.INF", "2222", 0x20}},
         exit_incomplete, {{"OEM0.INF", "1111", 0x20}}, {{"OEM0.INF", "2222", 0x20}}},
        {"two different files, the one in TEMP read-only", {{"OEM0.INF", "1111", 0x20}},
         {{"OEM0.INF", "2222", 0x21}}, exit_incomplete, {{"OEM0.INF", "1111", 0x20}}, {{"OEM0.INF", "2222", 0x21}}},
        {"an old read-only, hidden copy of ours in TEMP", {{"A.INF", "a", 0x20}}, {{"QUILMARK.INF", "old", 0x23}},
         exit_completed, {{"A.INF", "a", 0x20}}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        machine_with_inf_dir(c.in_inf);
        add_to_temp(c.in_temp);
        EXPECT_EQ(run_program(), c.status);
        if (c.status == exit_completed)
            expect_reordered(c.end_inf);
        EXPECT_EQ(inf_entries("C:\\WINDOWS\\INF").size(), c.end_inf.size() + 1);
        for (const auto &[dir, files] : {std::pair{inf, c.end_inf}, std::pair{temp, c.end_temp}}) {
            for (const inf_file &f : files) {
                SCOPED_TRACE(dir + f.name);
                EXPECT_EQ(sim_bytes(dir + f.name), f.bytes);
                EXPECT_EQ(sim_attr(dir + f.name), int(f.attr));
            }
        }
        if (!c.end_temp.empty()) {
            EXPECT_EQ(inf_entries("C:\\WINDOWS\\INF\\TEMP").size(), c.end_temp.size());
        }
    }
}

TEST(InterruptedRuns, TwoDifferentFilesOfOneNameAreNamedWithWhatToDo)
{
    machine_with_inf_dir({{"OEM0.INF", "1111", 0x20}, {"A.INF", "a", 0x20}});
    add_to_temp({{"OEM0.INF", "2222", 0x21}, {"D.INF", "d", 0x20}});
    sim_fail_command("copy " + temp + "D.INF C:\\WINDOWS\\INF");
    EXPECT_EQ(run_program(), exit_incomplete);
    const std::string tail =
        on_console(program_text(TEXT_INCOMPLETE TEXT_HELD_HEAD) + program_text(TEXT_HELD_DIFFERS, "OEM0.INF") +
                   program_text(TEXT_HELD, "D.INF") + program_text(TEXT_NOT_FIRST TEXT_BEFORE_OURS_HEAD) +
                   program_text(TEXT_BEFORE_OURS, "OEM0.INF") + program_text(TEXT_DELETED TEXT_KEEP_ONE_FIRST TEXT_THEN_RUN_AGAIN));
    EXPECT_EQ(console_tail(tail.size()), tail);
}

TEST(InterruptedRuns, AFileWhoseCopyAndDeleteBothFailKeepsItsAttributes)
{
    // The copy in TEMP will not take system and archive, and its delete fails
    // too: what is left there is COPY's plain archive copy.
    machine_with_inf_dir({{"A.INF", "a", 0x20}, {"B.INF", "bb", 0x24}});
    sim_fail_service("set_attr", temp + "B.INF");
    sim_fail_command("del " + temp + "B.INF");
    EXPECT_EQ(run_program(), exit_incomplete);
    EXPECT_EQ(sim_bytes(inf + "B.INF"), "bb");
    EXPECT_EQ(sim_attr(inf + "B.INF"), 0x24);
    EXPECT_EQ(sim_bytes(temp + "B.INF"), "bb");
}

TEST(InterruptedRuns, ASourceThatSurvivesItsDeleteGetsItsAttributesBack)
{
    machine_with_inf_dir({{"A.INF", "a", 0x23}});
    sim_fail_command("del " + inf + "A.INF");
    EXPECT_EQ(run_program(), exit_incomplete);
    EXPECT_EQ(sim_attr(inf + "A.INF"), 0x23);
    EXPECT_FALSE(sim_exists(temp + "A.INF"));
}

TEST(InterruptedRuns, NeverRunsFromTheDirectoriesItEmpties)
{
    const struct {
        const char *label;
        std::string windir, cwd;
    } cases[] = {
        {"the INF directory", "C:\\WINDOWS", "C:\\WINDOWS\\INF"},
        {"TEMP, the INF directory holding another NETINF.INF of its size", "C:\\WINDOWS", "C:\\WINDOWS\\INF\\TEMP"},
        {"the INF directory, W spelled another way", "C:\\WINDOWS\\..\\WINDOWS", "C:\\WINDOWS\\INF"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        win95_machine(c.windir, netinf_bytes);
        sim_add_file("C:\\WINDOWS\\INF\\NETINF.INF", std::string(netinf_bytes.size(), 'o'));
        sim_add_file("C:\\WINDOWS\\INF\\TEMP\\NETINF.INF", netinf_bytes);
        sim_add_file("C:\\WINDOWS\\INF\\A.INF", "a", 0x21);
        sim_set_cwd(c.cwd);
        EXPECT_EQ(run_program(), exit_source_moved);
        EXPECT_EQ(sim_console(), on_console(announcement_text(c.windir) +
                                            program_text(TEXT_SOURCE_AMONG_MOVED, "", c.windir)));
        EXPECT_EQ(sim_commands(), (std::vector<std::string>{"set > c:envtemp.txt", "del c:envtemp.txt"}));
        EXPECT_EQ(transcript_lines("set_attr"), std::vector<std::string>{});
        EXPECT_EQ(sim_attr("C:\\WINDOWS\\INF\\A.INF"), 0x21);
    }
}

TEST(InterruptedRuns, TellsWhyTheTempDirectoryIsNotThere)
{
    const std::string cannot = program_text(TEXT_NO_HOLDING_DIR);
    const struct {
        const char *label;
        void (*setup)();
        std::string text;
        bool md_run;   // no md over a file: DOSBox's makes a directory beside it that stays
    } cases[] = {
        {"no INF directory", [] { win95_machine("C:\\WIN95", netinf_bytes); },
         program_text(TEXT_NO_INF_DIR, "", "C:\\WIN95"), true},
        {"a file named TEMP in the way",
         [] { machine_with_inf_dir({{"A.INF", "a", 0x21}, {"TEMP", "not a directory", 0x20}}); },
         cannot + TEXT_FILE_IN_WAY TEXT_NOTHING_MOVED,
         false},
        {"md fails with nothing in the way",
         [] {
             machine_with_inf_dir({{"A.INF", "a", 0x21}});
             sim_fail_command("md C:\\WINDOWS\\INF\\TEMP");
         },
         cannot + TEXT_NOTHING_MOVED, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        c.setup();
        EXPECT_EQ(run_program(), exit_no_holding_dir);
        EXPECT_EQ(console_tail(on_console(c.text).size()), on_console(c.text));
        bool md_run = false;
        for (const std::string &line : sim_commands()) {
            EXPECT_NE(line.rfind("copy ", 0), 0u) << line;
            EXPECT_NE(line.rfind("rd ", 0), 0u) << line;
            md_run |= line.rfind("md ", 0) == 0;
        }
        EXPECT_EQ(md_run, c.md_run);
    }
}

TEST(InterruptedRuns, CtrlCStopsTakingFilesOutAndBringsTheOthersBack)
{
    const std::vector<inf_file> files = {{"A.INF", "aaaa", 0x21}, {"B.INF", "bbbb", 0x22}, {"C.INF", "cccc", 0x20}};
    machine_with_inf_dir(files);
    sim_ctrl_c_during("type " + inf + "B.INF > C:\\WINDOWS\\INF\\TEMP\\B.INF", 2);
    EXPECT_EQ(run_program(), exit_stopped);
    expect_none_lost(files);
    for (const inf_file &f : files)
        EXPECT_EQ(sim_attr(inf + f.name), int(f.attr)) << f.name;
    EXPECT_FALSE(sim_exists("C:\\WINDOWS\\INF\\TEMP"));
    for (const std::string &line : sim_commands()) {
        EXPECT_EQ(line.find("C.INF"), std::string::npos) << line;
        EXPECT_NE(line, "copy NETINF.INF C:\\WINDOWS\\inf\\QUILMARK.INF");
    }
    const std::string tail =
        on_console(program_text(TEXT_REMOVE_HOLDING_DIR TEXT_STOPPED TEXT_NOT_FIRST) + run_again_text);
    EXPECT_EQ(console_tail(tail.size()), tail);
    const std::vector<std::string> hooks = transcript_lines("catch break");
    EXPECT_EQ(hooks.size(), 1u);
    EXPECT_EQ(sim_transcript().back(), "release break");
    sim_reboot();
    fresh_program();
    EXPECT_EQ(run_program(), exit_completed);
    expect_reordered(files);
}

TEST(InterruptedRuns, CtrlCBeforeTheKeyEndsTheProgramAsUsual)
{
    machine_with_inf_dir({{"A.INF", "a", 0x21}});
    sim_push_key(27);
    com_main();
    const int key_call = sim_calls();
    machine_with_inf_dir({{"A.INF", "a", 0x21}});
    sim_ctrl_c_at(key_call);
    EXPECT_THROW(run_program(), sim_program_ended);
    EXPECT_EQ(sim_commands(), (std::vector<std::string>{"set > c:envtemp.txt", "del c:envtemp.txt"}));
    EXPECT_EQ(transcript_lines("catch break"), std::vector<std::string>{});
}
