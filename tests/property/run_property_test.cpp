// The whole run over thousands of generated cases, each kept to every property.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tests/property/checks.h"
#include "tests/property/run_case.h"
#include "tests/sim/sim_dos.h"

namespace {

// Two digits for every byte, leading zero kept, so 0x0a 0xff gives "0aff" and the input can be
// rebuilt from a failure message. The buffer holds the two digits and the NUL.
std::string hex_of(const std::vector<uint8_t> &bytes)
{
    std::string out;
    for (uint8_t b : bytes) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", b);
        out += two;
    }
    return out;
}

// Empty when the run kept every property, else the case and what broke.
std::string failure_of(const std::vector<uint8_t> &bytes)
{
    // The case depends on these bytes alone, so the hex printed below is enough to repeat it.
    run_case c = case_from_bytes(bytes.data(), bytes.size());
    std::vector<std::string> broken = run_and_check(c);
    if (broken.empty())
        return "";
    std::string out = "input " + hex_of(bytes) + "\n" + describe(c);
    for (const std::string &line : broken)
        out += line + "\n";
    return out;
}

// Which chain outside W\INF and TEMP shares one of theirs in the case: a
// file whose first cluster is in it, one running into its first cluster,
// one into it part-way, a lost chain; -1 for none.
int sharing_shape(const run_case &c)
{
    const std::string inf = (c.home.empty() ? std::string("C:\\WINDOWS") : c.home) + "\\INF";
    for (const case_entry &e : c.entries) {
        const std::string dir = parent_of(e.path);
        if (e.damage == case_entry::cross_linked && dir != inf && dir != inf + "\\TEMP")
            return 0;
        if (e.damage == case_entry::joining_chain)
            return e.from_cluster == 0 ? 1 : 2;
        if (e.damage == case_entry::lost_chain)
            return 3;
    }
    return -1;
}

// What the run's entry check answered: "" when the run ended before it.
std::string check_answer()
{
    for (const std::string &line : sim_transcript())
        if (line.rfind("check entries -> ", 0) == 0)
            return line.substr(17);
    return "";
}

}  // namespace

TEST(RunProperty, GeneratedCasesKeepEveryProperty)
{
    const int case_count = 4000;
    std::mt19937 random(19950824u);
    int cases = 0, faults = 0, damaged = 0, asking = 0, failures = 0, fat12 = 0, fat32 = 0, clustered = 0;
    // Each sharing shape: how many cases, how many reached the entry check,
    // how many it found damaged.
    int shapes[4] = {}, checked[4] = {}, found[4] = {};
    for (; cases < case_count && failures < 3; cases++) {
        std::vector<uint8_t> bytes(random() % 97);
        for (uint8_t &b : bytes)
            b = uint8_t(random());
        run_case c = case_from_bytes(bytes.data(), bytes.size());
        faults += int(c.faults.size());
        asking += c.asks_overwrite;
        clustered += c.cluster_bytes != 0;
        fat12 += c.drive == run_case::fat12;
        fat32 += c.drive == run_case::fat32_hint_kept || c.drive == run_case::fat32_hint_unknown;
        for (const case_entry &e : c.entries)
            damaged += e.damage != case_entry::sound;
        std::string failure = failure_of(bytes);
        if (!failure.empty()) {
            ADD_FAILURE() << "case " << cases << ": " << failure;
            failures++;
        }
        if (int shape = sharing_shape(c); shape >= 0) {
            const std::string answer = check_answer();
            shapes[shape]++;
            checked[shape] += !answer.empty();
            found[shape] += answer.rfind("damaged", 0) == 0;
        }
    }
    RecordProperty("cases", cases);
    RecordProperty("faults", faults);
    std::printf("%d generated cases, %d on FAT12 and %d on FAT32 drives, %d faults injected, %d damaged entries, "
                "%d under MS-DOS 6.2's COPY, %d full disks counted in clusters\n",
                cases, fat12, fat32, faults, damaged, asking, clustered);
    std::printf("chains outside W\\INF and TEMP sharing one of theirs (cases/checked/found): %d/%d/%d files whose "
                "first cluster is in it, %d/%d/%d running into its first cluster, %d/%d/%d into it part-way, "
                "%d/%d/%d lost chains\n",
                shapes[0], checked[0], found[0], shapes[1], checked[1], found[1], shapes[2], checked[2], found[2],
                shapes[3], checked[3], found[3]);
}
