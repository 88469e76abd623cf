// The command runner: "/c line" for the interpreter that COMSPEC names, else
// for command.com along PATH.
#include "backend.h"
#include "dos.h"

// Room for a program path as DOS takes it (80 bytes, as DOS's own tools
// allow); a longer one is skipped, never cut.
enum { program_max = 80, env_max = 32768 };

// Offset of the value in the environment block of the variable that name,
// "NAME=", starts, 0 when unset.
static unsigned env_value(const char *name)
{
    unsigned at = 0;
    while (at < env_max && backend_env_byte(at) != 0) {
        for (unsigned i = 0; backend_env_byte(at + i) == (unsigned char)name[i];)
            if (name[++i] == 0)
                return at + i;
        while (at < env_max && backend_env_byte(at) != 0)
            at++;
        at++;
    }
    return 0;
}

// Copies environment text from the offset up to NUL or the stop character.
// Returns its length, or -1 when it does not fit with room to spare.
static int env_copy(unsigned at, char stop, char *out, int room)
{
    int len = 0;
    for (unsigned char c; (c = backend_env_byte(at + len)) != 0 && c != stop; len++) {
        if (len >= room - 1)
            return -1;
        out[len] = c;
    }
    out[len] = 0;
    return len;
}

// Tries command.com in each PATH entry; program is room for its path.
static int run_from_path(const unsigned char *tail, char *program)
{
    static const char shell_name[] = "command.com";
    unsigned at = env_value("PATH=");
    if (at == 0)
        return -1;
    for (;;) {
        int len = env_copy(at, ';', program, program_max - sizeof shell_name - 1);
        if (len > 0) {
            if (program[len - 1] != '\\')
                program[len++] = '\\';
            for (unsigned i = 0; i < sizeof shell_name; i++)
                program[len + i] = shell_name[i];
            if (backend_exec(program, tail) == 0)
                return 0;
        }
        while (backend_env_byte(at) != 0 && backend_env_byte(at) != ';')
            at++;
        if (backend_env_byte(at) == 0)
            return -1;
        at++;
    }
}

int dos_run_command(const char *line)
{
    unsigned char tail[dos_tail_max + 2];
    int len = 0;
    for (; line[len] != 0; len++) {
        if (len == dos_command_max)
            return -1;
        tail[4 + len] = line[len];
    }
    tail[0] = (unsigned char)(3 + len);
    tail[1] = '/';
    tail[2] = 'c';
    tail[3] = ' ';
    tail[4 + len] = '\r';

    char program[program_max];
    unsigned at = env_value("COMSPEC=");
    if (at != 0 && env_copy(at, 0, program, program_max) > 0 && backend_exec(program, tail) == 0)
        return 0;
    return run_from_path(tail, program);
}
