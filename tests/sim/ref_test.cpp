// The simulated DOS against the real ones: each machine of tests/ref/scenarios.txt is built
// here and run, and its commands, exit status and directories must be what make ref saw the
// program do on DOSBox, on FreeDOS and on MS-DOS 4.00, but for the differences each DOS is known for.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/reorder/inf_dir.h"
#include "tests/sim/sim_dos.h"
#include "tests/support/machine.h"

namespace {

const std::string ref_dir = INFFIRST_REF_DIR;
const std::string shell = "C:\\COMMAND.COM";

struct scenario_line {
    std::string keyword, rest;
};
using scenario = std::vector<scenario_line>;

// What a DOS does that the simulated one, which is MS-DOS, does not, done by the simulated DOS
// for the comparison with that DOS; each is written down in the notes the reason names.
struct dos_difference {
    const char *reason;
    std::vector<sim_way> ways;
};

struct real_dos {
    const char *name;
    std::vector<dos_difference> differences;
};

// The simulated DOS is MS-DOS 4.00 as it stands; the others differ in these ways, each of which
// leaves the references as they are or makes them what that DOS did.
const std::vector<real_dos> real_doses = {
    {"dosbox",
     {{"NOTES-DOSBOX.md, DOS services: set-attributes reports success and changes nothing, so a "
       "read-only INF file stays where it is and a moved file does not get its bits back",
       {sim_set_attr_changes_nothing}},
      {"NOTES-DOSBOX.md, the shell: copy and del take hidden and system files, which the program "
       "could not make plain",
       {sim_find_hidden_by_name}},
      {"NOTES-DOSBOX.md, the shell: a file DOSBox's copy writes on an image has no attribute bit, not "
       "the archive bit",
       {sim_write_without_archive}},
      {"NOTES-DOSBOX.md, full disks: copy leaves the part that fit, which the program then deletes",
       {sim_keep_short_copies}},
      {"NOTES-DOSBOX.md, the shell: copy makes an empty file of an empty one", {sim_copy_empty_files}},
      {"NOTES-DOSBOX.md, the shell: copy and > write over read-only, hidden and system files, which "
       "keep their bits",
       {sim_write_over_hidden, sim_write_over_read_only}}}},
    {"freedos",
     {{"NOTES-FREEDOS.md, FreeCOM: copy makes an empty file of an empty one", {sim_copy_empty_files}},
      {"../shared/freedos/README.md, copy: FreeCOM copies a hidden or system source",
       {sim_copy_takes_hidden_source}},
      {"NOTES-FREEDOS.md, FreeCOM: copy and > write over a hidden or system file, which keeps its "
       "bits",
       {sim_write_over_hidden}},
      {"NOTES-FREEDOS.md, FreeCOM: type loses a NUL and the rest of its line, and changes a lone CR or LF",
       {sim_type_changes_bytes}}}},
    {"msdos4", {}},
};

std::string read_text(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return in ? text.str() : std::string();
}

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A "from" line brings in the named scenario's lines; a later "runs" replaces its.
std::map<std::string, scenario> read_scenarios()
{
    std::map<std::string, scenario> all;
    scenario *current = nullptr;
    for (const std::string &line : lines_of(read_text(ref_dir + "/scenarios.txt"))) {
        if (line.empty() || line[0] == '#')
            continue;
        size_t blank = line.find(' ');
        scenario_line l = {line.substr(0, blank), blank == std::string::npos ? "" : line.substr(blank + 1)};
        if (l.keyword == "scenario") {
            current = &all[l.rest];
        } else if (l.keyword == "from") {
            scenario earlier = all.at(l.rest);
            current->insert(current->end(), earlier.begin(), earlier.end());
        } else {
            if (l.keyword == "runs")
                for (auto at = current->begin(); at != current->end();)
                    at = at->keyword == "runs" ? current->erase(at) : at + 1;
            current->push_back(l);
        }
    }
    return all;
}

std::vector<std::string> words_of(const std::string &text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

std::string file_bytes(const std::string &path, size_t size)
{
    std::string line = path.substr(path.rfind('\\') + 1) + "\r\n", bytes;
    while (bytes.size() < size)
        bytes += line;
    return bytes.substr(0, size);
}

// A file's attributes in the reference files' letters, in this order.
const std::pair<unsigned, char> attr_letters[] = {
    {dos_attr_read_only, 'R'}, {dos_attr_hidden, 'H'}, {dos_attr_system, 'S'}, {dos_attr_archive, 'A'}};

unsigned attr_of(const std::string &letters)
{
    unsigned attr = 0;
    for (char c : letters)
        for (auto [bit, letter] : attr_letters)
            if (c == letter)
                attr |= bit;
    return attr;
}

std::string letters_of(int attr)
{
    std::string letters;
    for (auto [bit, letter] : attr_letters)
        if (attr & bit)
            letters += letter;
    return letters.empty() ? "-" : letters;
}

// What a run left, in the reference file's words.
struct outcome {
    std::string status, commands, listings;
};

std::string listing(const std::string &dir)
{
    std::string text = "list " + dir + "\n";
    if (!sim_is_dir(dir))
        return text + "absent\n";
    for (const std::string &name : sim_list(dir)) {
        std::string path = dir + "\\" + name;
        text += sim_is_dir(path) ? "entry " + name + " dir\n"
                                 : "entry " + name + " " + letters_of(sim_attr(path)) + " " +
                                       std::to_string(sim_bytes(path).size()) + "\n";
    }
    return text;
}

// The scenario's machine, with the interpreter COMSPEC names, run as often as it says; the
// DOS's differences are set up anew for each run, which starts on a rebooted machine.
outcome simulate(const scenario &s, const real_dos &dos)
{
    std::vector<std::string> env;
    for (const scenario_line &l : s)
        if (l.keyword == "env")
            env.push_back(l.rest);
    comspec_machine(env);
    int runs = 1;
    long free = -1;
    std::vector<std::string> lists;
    for (const scenario_line &l : s) {
        std::vector<std::string> w = words_of(l.rest);
        if (l.keyword == "dir") {
            sim_add_dir(l.rest);
        } else if (l.keyword == "file") {
            sim_add_file(w.at(0), file_bytes(w.at(0), std::stoul(w.at(1))), attr_of(w.at(2)));
        } else if (l.keyword == "program") {
            // Its bytes are the host's to run; no scenario lists its directory.
            sim_add_file(l.rest, "MZ");
            sim_set_cwd(l.rest.substr(0, l.rest.rfind('\\')));
        } else if (l.keyword == "cluster") {
            sim_set_cluster_bytes(std::stol(l.rest));
        } else if (l.keyword == "free") {
            free = std::stol(l.rest);
        } else if (l.keyword == "runs") {
            runs = std::stoi(l.rest);
        } else if (l.keyword == "list") {
            lists.push_back(l.rest);
        } else if (l.keyword != "env") {
            ADD_FAILURE() << "unknown scenario line: " << l.keyword << " " << l.rest;
        }
    }
    sim_set_free_bytes(free);
    int status = 0;
    for (int run = 0; run < runs; run++) {
        if (run > 0) {
            sim_reboot();
            fresh_program();
        }
        for (const dos_difference &d : dos.differences)
            for (sim_way way : d.ways)
                sim_follow(way);
        status = run_program();
    }
    outcome out;
    out.status = "status " + std::to_string(status) + "\n";
    const std::string exec = "exec " + shell + " ";
    for (const std::string &line : transcript_lines(exec))
        out.commands += "command " + line.substr(exec.size()) + "\n";
    for (const std::string &dir : lists)
        out.listings += listing(dir);
    return out;
}

// The reference file split as the outcome is; comment lines are not part of it.
outcome read_reference(const std::string &path)
{
    outcome ref;
    bool in_listings = false;
    for (const std::string &line : lines_of(read_text(path))) {
        if (line.empty() || line[0] == '#')
            continue;
        in_listings = in_listings || line.compare(0, 5, "list ") == 0;
        if (in_listings)
            ref.listings += line + "\n";
        else if (line.compare(0, 7, "status ") == 0)
            ref.status += line + "\n";
        else
            ref.commands += line + "\n";
    }
    return ref;
}

}  // namespace

TEST(Reference, EveryScenarioRunsInTheSimulatedDosAsOnEachRealDos)
{
    std::map<std::string, scenario> scenarios = read_scenarios();
    ASSERT_FALSE(scenarios.empty()) << "no scenarios in " << ref_dir;
    for (const auto &[name, s] : scenarios) {
        for (const real_dos &dos : real_doses) {
            std::string path = ref_dir + "/" + name + "." + dos.name + ".txt", assumed;
            for (const dos_difference &d : dos.differences)
                assumed += std::string("\n    simulated as on ") + dos.name + ": " + d.reason;
            SCOPED_TRACE(path + assumed);
            outcome ref = read_reference(path);
            ASSERT_FALSE(ref.status.empty()) << "no reference: run make ref";
            outcome sim = simulate(s, dos);
            EXPECT_EQ(sim.status, ref.status);
            EXPECT_EQ(sim.commands, ref.commands);
            EXPECT_EQ(sim.listings, ref.listings);
        }
    }
}
