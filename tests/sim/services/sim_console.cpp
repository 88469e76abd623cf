// Console services: character output into the console string, scripted keys in.
#include "platform/dos.h"
#include "tests/sim/sim_internal.h"

void dos_write_char(char c)
{
    sim_state().console += c;
}

// With no scripted key left the program would hang on real DOS; here it
// gets CR and the transcript says so.
int dos_read_key()
{
    sim_tick();
    sim_machine &m = sim_state();
    m.keys_read++;
    if (m.keys.empty()) {
        sim_record("key -> 13 (no key left)");
        return 13;
    }
    int code = m.keys.front() & 0xFF;
    m.keys.pop_front();
    sim_record("key -> " + std::to_string(code));
    return code;
}
