// The whole run over thousands of generated cases, each kept to every property.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tests/property/run_case.h"

namespace {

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
    run_case c = case_from_bytes(bytes.data(), bytes.size());
    std::vector<std::string> broken = run_and_check(c);
    if (broken.empty())
        return "";
    std::string out = "input " + hex_of(bytes) + "\n" + describe(c);
    for (const std::string &line : broken)
        out += line + "\n";
    return out;
}

}  // namespace

TEST(RunProperty, GeneratedCasesKeepEveryProperty)
{
    const int case_count = 4000;
    std::mt19937 random(19950824u);
    int cases = 0, faults = 0, damaged = 0, asking = 0, failures = 0, fat12 = 0, fat32 = 0;
    for (; cases < case_count && failures < 3; cases++) {
        std::vector<uint8_t> bytes(random() % 97);
        for (uint8_t &b : bytes)
            b = uint8_t(random());
        run_case c = case_from_bytes(bytes.data(), bytes.size());
        faults += int(c.faults.size());
        asking += c.asks_overwrite;
        fat12 += c.drive == run_case::fat12;
        fat32 += c.drive == run_case::fat32_hint_kept || c.drive == run_case::fat32_hint_unknown;
        for (const case_entry &e : c.entries)
            damaged += e.damage != case_entry::sound;
        std::string failure = failure_of(bytes);
        if (!failure.empty()) {
            ADD_FAILURE() << "case " << cases << ": " << failure;
            failures++;
        }
    }
    RecordProperty("cases", cases);
    RecordProperty("faults", faults);
    std::printf("%d generated cases, %d on FAT12 and %d on FAT32 drives, %d faults injected, %d damaged entries, "
                "%d under MS-DOS 6.2's COPY, %d sharing clusters with a file outside W\\INF and TEMP (the known "
                "fault)\n",
                cases, fat12, fat32, faults, damaged, asking, known_fault_runs());
}
