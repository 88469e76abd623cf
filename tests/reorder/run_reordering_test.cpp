// The reordering run on a sound INF directory: the exact sequence, and the end state.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/sim/sim_dos.h"
#include "tests/sim/interpreter/sim_messages.h"
#include "reorder/reorder.h"
#include "tests/reorder/expected_texts.h"
#include "tests/reorder/inf_dir.h"
#include "tests/support/machine.h"

namespace {

// The commands and attribute changes, in order, without their outcomes.
std::vector<std::string> changes()
{
    std::vector<std::string> out;
    for (std::string line : sim_transcript()) {
        if (line.rfind("run ", 0) != 0 && line.rfind("set_attr ", 0) != 0)
            continue;
        size_t arrow = line.find(" -> ");
        out.push_back(arrow == std::string::npos ? line : line.substr(0, arrow));
    }
    return out;
}

}  // namespace

TEST(RunReordering, RunsTheWholeSequenceInOrder)
{
    machine_with_inf_dir({{"A.INF", "a", 0x21}, {"B.INF", "bb", 0x20}, {"C.INF", "ccc", 0x00},
                          {"README.TXT", "r", 0x20}, {"DRVIDX.BIN", "x", 0x20}});
    EXPECT_EQ(run_program(), exit_completed);
    const std::vector<std::string> expected = {
        "run set > c:envtemp.txt",
        "run del c:envtemp.txt",
        "run md C:\\WINDOWS\\INF\\TEMP",
        "set_attr C:\\WINDOWS\\inf\\QUILMARK.INF 0x00",
        "run del C:\\WINDOWS\\inf\\QUILMARK.INF",
        // An old copy of ours in TEMP is looked for by clearing its attributes.
        "set_attr C:\\WINDOWS\\INF\\TEMP\\QUILMARK.INF 0x00",
        "run del C:\\WINDOWS\\inf\\9vantorp.inf",
        "run del C:\\WINDOWS\\inf\\drvidx.bin",
        "run del C:\\WINDOWS\\inf\\drvdata.bin",
        // A read-only file is cleared for its DEL once its copy is read-only.
        "run copy C:\\WINDOWS\\INF\\A.INF C:\\WINDOWS\\INF\\TEMP",
        "set_attr C:\\WINDOWS\\INF\\TEMP\\A.INF 0x21",
        "set_attr C:\\WINDOWS\\INF\\A.INF 0x00",
        "run del C:\\WINDOWS\\INF\\A.INF",
        // Only read-only, hidden and system need calls; COPY gives every copy the archive bit.
        "run copy C:\\WINDOWS\\INF\\B.INF C:\\WINDOWS\\INF\\TEMP",
        "run del C:\\WINDOWS\\INF\\B.INF",
        "run copy C:\\WINDOWS\\INF\\C.INF C:\\WINDOWS\\INF\\TEMP",
        "run del C:\\WINDOWS\\INF\\C.INF",
        "run copy NETINF.INF C:\\WINDOWS\\inf\\QUILMARK.INF",
        "run copy C:\\WINDOWS\\INF\\TEMP\\A.INF C:\\WINDOWS\\INF",
        "set_attr C:\\WINDOWS\\INF\\A.INF 0x21",
        "set_attr C:\\WINDOWS\\INF\\TEMP\\A.INF 0x00",
        "run del C:\\WINDOWS\\INF\\TEMP\\A.INF",
        "run copy C:\\WINDOWS\\INF\\TEMP\\B.INF C:\\WINDOWS\\INF",
        "run del C:\\WINDOWS\\INF\\TEMP\\B.INF",
        "run copy C:\\WINDOWS\\INF\\TEMP\\C.INF C:\\WINDOWS\\INF",
        "run del C:\\WINDOWS\\INF\\TEMP\\C.INF",
        "run rd C:\\WINDOWS\\INF\\TEMP",
    };
    EXPECT_EQ(changes(), expected);

    const std::string copied = sim_msg_copied_one, not_found = sim_msg_file_not_found;
    const std::string console =
        on_console(announcement_text("C:\\WINDOWS") + TEXT_CREATE_HOLDING_DIR) + not_found + not_found +
        not_found + on_console("C:\\WINDOWS\\INF\\*.inf" + program_text(TEXT_MOVING_OUT, "A.INF")) + copied +
        on_console(program_text(TEXT_MOVING_OUT, "B.INF")) + copied +
        on_console(program_text(TEXT_MOVING_OUT, "C.INF")) + copied + on_console(TEXT_COPY_OURS) + copied +
        on_console(program_text(TEXT_MOVING_BACK, "A.INF")) + copied +
        on_console(program_text(TEXT_MOVING_BACK, "B.INF")) + copied +
        on_console(program_text(TEXT_MOVING_BACK, "C.INF")) + copied +
        on_console(TEXT_REMOVE_HOLDING_DIR + completed_text);
    EXPECT_EQ(sim_console(), console);

    EXPECT_EQ(inf_entries("C:\\WINDOWS\\INF"), (std::vector<std::string>{"QUILMARK.INF", "A.INF", "B.INF", "C.INF"}));
    EXPECT_EQ(sim_attr("C:\\WINDOWS\\INF\\C.INF"), 0x20);
    EXPECT_EQ(sim_attr("C:\\WINDOWS\\INF\\QUILMARK.INF"), 0x20);
    EXPECT_EQ(sim_bytes("C:\\WINDOWS\\INF\\README.TXT"), "r");
    EXPECT_FALSE(sim_exists("C:\\WINDOWS\\INF\\DRVIDX.BIN"));
    EXPECT_FALSE(sim_exists("C:\\WINDOWS\\INF\\TEMP"));
}

TEST(RunReordering, PutsOurInfFileFirstAndEveryOtherBack)
{
    std::vector<inf_file> ten;
    const unsigned attrs[] = {0x20, 0x21, 0x22, 0x24, 0x27, 0x00, 0x01, 0x23, 0x20, 0x26};
    for (int i = 0; i < 10; i++)
        ten.push_back({"NET" + std::to_string(i) + ".INF", std::string(100 + i, char('a' + i)), attrs[i]});
    std::vector<inf_file> stale = {{"DRVDATA.BIN", "d", 0x20}, {"ABC.INF", "abc", 0x20},
                                   {"9VANTORP.INF", "old", 0x20}, {"QUILMARK.INF", "older copy", 0x20},
                                   {"DRVIDX.BIN", "i", 0x20}, {"MSNET.TXT", "t", 0x20}};
    const struct {
        const char *label;
        std::vector<inf_file> files;
        std::vector<std::string> moved;  // progress names, in order
    } cases[] = {
        {"empty INF directory", {}, {}},
        {"ten files of every attribute", ten,
         {"NET0.INF", "NET1.INF", "NET2.INF", "NET3.INF", "NET4.INF", "NET5.INF", "NET6.INF", "NET7.INF",
          "NET8.INF", "NET9.INF"}},
        {"the stale files and an old copy of ours", stale, {"ABC.INF"}},
        {"a directory named X.INF", {{"A.INF", "a", 0x20}, {"X.INF\\", "", 0x10}, {"Z.INF", "z", 0x20}},
         {"A.INF", "Z.INF"}},
        {"hidden and system only", {{"H.INF", "h", 0x02}, {"S.INF", "s", 0x04}, {"HS.INF", "hs", 0x06}},
         {"H.INF", "S.INF", "HS.INF"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        machine_with_inf_dir(c.files);
        EXPECT_EQ(run_program(), exit_completed);
        expect_reordered(c.files);
        std::string console = sim_console(), progress;
        for (const std::string &name : c.moved)
            progress += on_console(program_text(TEXT_MOVING_OUT, name));
        size_t from = console.find("*.inf") + 5, to = console.find(TEXT_COPY_OURS);
        std::string shown;
        for (size_t at = console.find("Moving file ", from); at < to; at = console.find("Moving file ", at + 1))
            shown += console.substr(at, console.find('\r', at) + 1 - at);
        EXPECT_EQ(shown, progress);
        EXPECT_NE(console.find(on_console(completed_text)), std::string::npos);
    }
}

TEST(RunReordering, DirectoryNamedLikeAnInfFileStaysPut)
{
    machine_with_inf_dir({{"A.INF", "a", 0x20}, {"X.INF\\", "", 0x10}});
    EXPECT_EQ(run_program(), exit_completed);
    EXPECT_TRUE(sim_is_dir("C:\\WINDOWS\\INF\\X.INF"));
    for (const std::string &line : sim_commands())
        EXPECT_EQ(line.find("X.INF"), std::string::npos) << line;
}

TEST(RunReordering, SecondRunCopiesOurFileInAfresh)
{
    const std::vector<inf_file> files = {{"A.INF", "a", 0x21}, {"B.INF", "b", 0x22}, {"C.INF", "c", 0x20}};
    machine_with_inf_dir(files);
    ASSERT_EQ(run_program(), exit_completed);
    std::vector<std::string> first = sim_list("C:\\WINDOWS\\INF");
    EXPECT_EQ(run_program(), exit_completed);
    expect_reordered(files);
    EXPECT_EQ(sim_list("C:\\WINDOWS\\INF"), first);
    int copies_of_ours = 0;
    for (const std::string &line : sim_commands()) {
        EXPECT_EQ(line.find("TEMP\\QUILMARK.INF"), std::string::npos) << line;
        copies_of_ours += line == "copy NETINF.INF C:\\WINDOWS\\inf\\QUILMARK.INF";
    }
    EXPECT_EQ(copies_of_ours, 2);
}

TEST(RunReordering, TakesTheLongestWindowsDirectoryWhoseCommandsFit)
{
    // W lengths from short to too long, with INF names of the full 8.3 length;
    // an empty file's move takes the longest commands.
    bool refused_one = false;
    std::vector<std::string> commands_at_longest;
    std::string w_at_longest;
    for (size_t len = 30; len <= 60; len++) {
        SCOPED_TRACE(len);
        const std::string w = windows_dir_of_length(len);
        win95_machine(w, netinf_bytes);
        sim_add_file(w + "\\INF\\ABCDEFGH.INF", "a");
        sim_add_file(w + "\\INF\\EMPTYINF.INF", "");
        int status = run_program();
        if (status != exit_completed) {
            EXPECT_EQ(status, exit_unusable_windows_dir);
            refused_one = true;
            continue;
        }
        EXPECT_FALSE(refused_one) << "a shorter W was refused";
        commands_at_longest = sim_commands();
        w_at_longest = w;
        for (const std::string &line : commands_at_longest)
            EXPECT_LE(line.size(), size_t(dos_command_max)) << line;
    }
    ASSERT_FALSE(commands_at_longest.empty());
    // One more character of W lengthens each command by the times it holds W.
    size_t grown = 0;
    for (const std::string &line : commands_at_longest) {
        size_t times = 0;
        for (size_t at = line.find(w_at_longest); at != std::string::npos; at = line.find(w_at_longest, at + 1))
            times++;
        grown = std::max(grown, line.size() + times);
    }
    EXPECT_GT(grown, size_t(dos_command_max));
}

TEST(RunReordering, FindsEachCopyWhereTheLastOneWasFound)
{
    std::vector<inf_file> files;
    for (int i = 0; i < 30; i++)
        files.push_back({"F" + std::to_string(i) + ".INF", std::string(10 + i, 'f'), 0x20});
    files.push_back({"README.TXT", "r", 0x20});
    machine_with_inf_dir(files);
    EXPECT_EQ(run_program(), exit_completed);
    files.pop_back();
    expect_reordered(files);
    // No file is looked up by its name: neither its attributes, which its own
    // search record holds, nor its copy, which the scan of the target finds.
    // (A read-only, hidden or system one is looked for after its del, which
    // may leave it.)
    for (const std::string &line : sim_transcript()) {
        bool names_a_moved_file = line.find("\\F") != std::string::npos;
        EXPECT_FALSE(names_a_moved_file && line.rfind("get_attr ", 0) == 0) << line;
        EXPECT_FALSE(names_a_moved_file && line.rfind("find_first ", 0) == 0) << line;
    }
}
