// The line reader for the environment listing.
#include "discovery.h"
#include "../platform/dos.h"

// Gathers a line byte by byte, dropping CRs; at -1, buf still holds an unfinished last line that
// fits, which scan_listing looks for.
int read_line(int handle, char *buf)
{
    int len = 0;
    bool too_long = false;
    for (;;) {
        char c;
        if (dos_read(handle, &c) != 1) {
            buf[too_long ? 0 : len] = 0;
            return -1;
        }
        if (c == '\n') {
            buf[too_long ? 0 : len] = 0;
            return 0;
        }
        if (c == '\r')
            continue;
        // With 255 characters held, only the NUL's place is left.
        if (len == line_room - 1)
            too_long = true;
        else
            buf[len++] = c;
    }
}
