// Finds the Windows directory through the listing that "set" writes.
#include "discovery.h"
#include "../platform/dos.h"

// The value after the first "winbootdir=" in the line, or null.
static const char *winbootdir_value(const char *line)
{
    static const char key[] = "winbootdir=";
    for (; *line != 0; line++) {
        int i = 0;
        while (key[i] != 0 && line[i] == key[i])
            i++;
        if (key[i] == 0)
            return line + i;
    }
    return nullptr;
}

// Reads the listing for the last winbootdir= line. Apart from the caller, so
// that its line buffer is off the stack while the interpreter runs.
static __attribute__((noinline)) int scan_listing(int handle, char *dest, int max)
{
    char line[line_room];
    int found = 0;
    while (read_line(handle, line) == 0) {
        const char *value = winbootdir_value(line);
        if (value != nullptr) {
            int len = 0;
            for (; value[len] != 0 && len <= max; len++)
                dest[len] = value[len];
            dest[len] = 0;
            found = 1;
        }
    }
    return found;
}

int find_windows_dir(char *dest, int max)
{
    int found = 0;
    dos_run_command("set > c:envtemp.txt");
    int handle = dos_open_read("c:envtemp.txt");
    if (handle != -1) {
        found = scan_listing(handle, dest, max);
        dos_close(handle);
    }
    dos_run_command("del c:envtemp.txt");
    return found;
}
