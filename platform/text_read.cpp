// Text-mode reading over the raw file primitives: CR LF arrives as LF, and a
// 0x1A byte ends the data.
#include "backend.h"
#include "dos.h"

static int held = -1;   // the byte read ahead after a CR that no LF followed
static bool ended;

int dos_open_read(const char *path)
{
    held = -1;
    ended = false;
    return dos_open_raw(path);
}

int dos_read(int handle, char *c)
{
    if (ended)
        return 0;
    char b;
    if (held >= 0) {
        b = (char)held;
        held = -1;
    } else {
        int got = dos_read_raw(handle, &b, 1);
        if (got != 1)
            return got;
    }
    if (b == 0x1a) {
        ended = true;
        return 0;
    }
    if (b == '\r') {
        char next;
        if (dos_read_raw(handle, &next, 1) == 1) {
            if (next == '\n')
                b = '\n';
            else
                held = (unsigned char)next;
        }
    }
    *c = b;
    return 1;
}

void dos_close(int handle)
{
    dos_close_raw(handle);
}
