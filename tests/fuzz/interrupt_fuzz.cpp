// libFuzzer target: arbitrary bytes choose a sound case, one or two power
// losses (the last followed by a file written, or not) or a Ctrl-C, or a
// faulted case (a hidden file's move meeting a full disk, a Ctrl-C or a
// read fault, or one TYPE can not carry) and a power loss anywhere in its
// run, or none; the runs that follow must finish the job.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/sim/sim_dos.h"
#include "tests/property/interrupt_check.h"

namespace {

// The cut falls at a call of the faulted case's run, or after its end.
std::string check_faulted(const uint8_t *data, size_t size, unsigned at, long bytes, sim_del_cut in_del)
{
    const run_case c = faulted_case_from_bytes(data, size);
    const int calls = calls_of_its_run(c);
    if (calls < 0)
        return "its run waits at a prompt:\n" + describe(c);
    const int call = 1 + int(at % unsigned(calls + 1));
    return call > calls ? check_power_losses(c, {}) : check_power_losses(c, {{call, bytes, in_del}});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 5)
        return 0;
    const unsigned at = data[1] | data[2] << 8;
    const int first = 1 + at % 400, second = 1 + data[3] % 200;
    const long bytes = data[4] * 3;
    const sim_del_cut in_del = data[0] & 0x80 ? sim_del_cut_after_fat : sim_del_cut_before;
    const bool then_written = data[0] & 0x40;
    const run_case c = sound_case_from_bytes(data + 5, size - 5);
    std::string failure;
    switch (data[0] % 4) {
    case 0: failure = check_power_losses(c, {{first, bytes, in_del, then_written}}); break;
    case 1:
        failure = check_power_losses(c, {{first, bytes, in_del}, {second, bytes / 2, in_del, then_written}});
        break;
    case 2: failure = check_ctrl_c(c, {first, bytes}); break;
    default: failure = check_faulted(data + 5, size - 5, at, bytes, in_del); break;
    }
    // An input that frees all it allocates spares libFuzzer a leak scan.
    sim_reset();
    std::vector<std::string>().swap(command_log());
    if (failure.empty())
        return 0;
    std::fprintf(stderr, "%s", failure.c_str());
    std::abort();
}
