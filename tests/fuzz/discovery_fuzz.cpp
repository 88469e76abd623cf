// libFuzzer target: arbitrary bytes as the capture file of the Windows
// directory search, checked against the reference model of the listing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/sim/sim_dos.h"
#include "tests/property/listing_check.h"
#include "tests/property/run_case.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string bytes((const char *)data, size);
    std::vector<std::string> broken = check_listing(bytes);
    // An input that frees all it allocates spares libFuzzer a leak scan.
    sim_reset();
    std::vector<std::string>().swap(command_log());
    if (broken.empty())
        return 0;
    for (const std::string &line : broken)
        std::fprintf(stderr, "%s\n", line.c_str());
    std::abort();
}
