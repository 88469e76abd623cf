// libFuzzer target: arbitrary bytes choose a sound case, one or two power
// losses (the last followed by a file written, or not) or a Ctrl-C, and the
// runs that follow must finish the job.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/sim/sim_dos.h"
#include "tests/property/interrupt_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 5)
        return 0;
    const int first = 1 + (data[1] | data[2] << 8) % 400, second = 1 + data[3] % 200;
    const long bytes = data[4] * 3;
    const sim_del_cut in_del = data[0] & 0x80 ? sim_del_cut_after_fat : sim_del_cut_before;
    const bool then_written = data[0] & 0x40;
    const run_case c = sound_case_from_bytes(data + 5, size - 5);
    std::string failure;
    switch (data[0] % 3) {
    case 0: failure = check_power_losses(c, {{first, bytes, in_del, then_written}}); break;
    case 1:
        failure = check_power_losses(c, {{first, bytes, in_del}, {second, bytes / 2, in_del, then_written}});
        break;
    default: failure = check_ctrl_c(c, {first, bytes}); break;
    }
    // An input that frees all it allocates spares libFuzzer a leak scan.
    sim_reset();
    std::vector<std::string>().swap(command_log());
    if (failure.empty())
        return 0;
    std::fprintf(stderr, "%s", failure.c_str());
    std::abort();
}
