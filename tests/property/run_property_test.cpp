// The whole run over thousands of generated cases, each kept to every
// property, and the inputs that once broke one.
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

std::vector<uint8_t> bytes_of(const std::string &hex)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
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
    int cases = 0, faults = 0, failures = 0;
    for (; cases < case_count && failures < 3; cases++) {
        std::vector<uint8_t> bytes(random() % 97);
        for (uint8_t &b : bytes)
            b = uint8_t(random());
        faults += int(case_from_bytes(bytes.data(), bytes.size()).faults.size());
        std::string failure = failure_of(bytes);
        if (!failure.empty()) {
            ADD_FAILURE() << "case " << cases << ": " << failure;
            failures++;
        }
    }
    RecordProperty("cases", cases);
    RecordProperty("faults", faults);
    std::printf("%d generated cases, %d faults injected\n", cases, faults);
}

TEST(RunProperty, InputsThatOnceBrokeARunOrACheckKeepEveryProperty)
{
    const struct {
        const char *label;
        const char *input;
    } cases[] = {
        {"declined, an old copy of ours in TEMP too",
         "f9dde01b8d23b0a9bb16d8580f3f031e946aeb8047c9374d666b0430354f831886313371905c6f3496d199e7b1a350521ee29fe40399b0874559736caabd"},
        {"9vantorp.inf in INF and TEMP",
         "143ce73012a7714ab3055f167f43925bc3a6fad9b929d73a5247b7ed7abfe4c1fc31fdd69497dfdee3bbc241d11e86e4b94e3b702d2a2585"},
        {"system 9vantorp.inf survives its delete and stays in TEMP on a full disk",
         "393a6d97d6763b2e91164d591f7021555983711f769367f6bd71fd9102fe02f014e143b8d1"},
        {"hidden 9vantorp.inf survives its delete, its TEMP copy unreadable",
         "c5b0f880121534f75f84e6639304365f62457e8d7cb5c4bcbd7890983c3a43817902fa1bf93e8bd6e70969b503a0a974faaaf4cba4280434f752191243f5445332"},
        {"longest W, 9vantorp.inf's delete back fails",
         "a601f48a412fa71ae3d7fe4b70c594015f6e28788d1afee4b5183f070ce5f43342469692fbd4e644d8c1d7"},
        {"delete back of a read-only, hidden, system file fails",
         "603be79ac30efba621efdb67c2347cb8cc6a2ec8d92b87dc9484272f7b0a475b3b1c9a31a1efa892948a59c306b9fd"},
        {"delete back of a read-only file fails",
         "31db92175db359e547c80b21e087b9c35d53dc07d0233a55dc9a6ef3f91368ba254f8525aa9b91503ba0d59245a1379a0257a9f8"},
        {"delete back of a plain file fails (from the fuzzer)",
         "6fdfff082cf627272727272727726420433a5c57494e444f57535c494e465c54fffffffffffffffffffffffffffffffffffffffffff"
         "ffffffffffffffdffffffffffffffffffffff082727272732060000002727278227272727272727272727272727272727272727"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        std::string failure = failure_of(bytes_of(c.input));
        EXPECT_TRUE(failure.empty()) << failure;
    }
}
