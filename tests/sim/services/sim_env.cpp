// The command tail, and the environment block: NAME=value strings, each
// NUL-ended, then an empty one.
#include "platform/backend.h"
#include "platform/dos.h"
#include "tests/sim/sim_dos.h"
#include "tests/sim/sim_internal.h"

// Keeps the program's command tail and environment in the simulated machine's state and hands them
// back through the platform calls. Setting the variables replaces the whole block: "A=B" becomes
// A=B and two NULs.
void sim_set_env(const std::vector<std::string> &vars)
{
    std::string block;
    for (const std::string &var : vars)
        block += var + '\0';
    block += '\0';
    sim_state().env = block;
}

void sim_set_command_tail(const std::string &tail)
{
    sim_state().tail = tail;
}

int dos_command_tail(char *out)
{
    const std::string &tail = sim_state().tail;
    // The copy adds no terminator, so the caller's buffer needs the tail's length plus one.
    tail.copy(out, tail.size());
    out[tail.size()] = 0;
    sim_record("command tail \"" + tail + "\"");
    return int(tail.size());
}

unsigned char backend_env_byte(unsigned offset)
{
    const std::string &env = sim_state().env;
    return offset < env.size() ? (unsigned char)env[offset] : 0;
}
