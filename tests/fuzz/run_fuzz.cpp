// libFuzzer target: arbitrary bytes choose a whole run on the simulated DOS,
// which must keep every property of the run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/sim/sim_dos.h"
#include "tests/property/run_case.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    run_case c = case_from_bytes(data, size);
    std::vector<std::string> broken = run_and_check(c);
    // An input that frees all it allocates spares libFuzzer a leak scan.
    sim_reset();
    std::vector<std::string>().swap(command_log());
    if (broken.empty())
        return 0;
    std::fprintf(stderr, "%s", describe(c).c_str());
    for (const std::string &line : broken)
        std::fprintf(stderr, "%s\n", line.c_str());
    std::abort();
}
