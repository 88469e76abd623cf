// Console services: character output into the console string, scripted keys in.
#include "platform/dos.h"
#include "tests/sim/sim_internal.h"

void dos_write_char(char c)
{
    sim_state().console += c;
}

// Read-key on a redirected standard input takes its next byte; at its end
// MS-DOS stops at a critical error, others give a code all the same.
static int redirected_key(sim_machine &m)
{
    if (m.stdin_pos == m.stdin_bytes.size()) {
        sim_record("key -> out of input");
        return 0;
    }
    int code = (unsigned char)m.stdin_bytes[m.stdin_pos++];
    sim_record("key -> " + std::to_string(code) + " (redirected)");
    return code;
}

// With no scripted key left the program would hang on real DOS; here it
// gets CR and the transcript says so.
int dos_read_key()
{
    sim_tick();
    sim_machine &m = sim_state();
    m.keys_read++;
    if (m.stdin_redirected)
        return redirected_key(m);
    if (m.keys.empty()) {
        sim_record("key -> 13 (no key left)");
        return 13;
    }
    int code = m.keys.front() & 0xFF;
    m.keys.pop_front();
    sim_record("key -> " + std::to_string(code));
    return code;
}

int dos_stdin_kind()
{
    sim_tick();
    sim_machine &m = sim_state();
    static const char *const kinds[] = {"console", "NUL", "file", "device"};
    sim_record(std::string("stdin -> ") + kinds[m.stdin_kind]);
    return m.stdin_kind;
}
