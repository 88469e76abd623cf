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

// Reads the listing for the last winbootdir= line. A listing with no whole
// line, or whose last line has no line feed, was cut short by a full disk
// and says nothing of winbootdir=. Apart from the caller, so that its line
// buffer is off the stack while the interpreter runs.
static __attribute__((noinline)) int scan_listing(int handle, char *dest, int max)
{
    char line[line_room];
    int found = listing_not_written;
    while (read_line(handle, line) == 0) {
        if (found == listing_not_written)
            found = listing_without_key;
        const char *value = winbootdir_value(line);
        if (value != nullptr) {
            int len = 0;
            for (; value[len] != 0 && len <= max; len++)
                dest[len] = value[len];
            dest[len] = 0;
            found = listing_found;
        }
    }
    if (line[0] != 0 && found != listing_found)
        found = listing_not_written;
    return found;
}

// 1 when something has the capture file's name. A failing call counts as
// none: the listing command then fails too, and says so.
static int capture_file_there(unsigned short *attr)
{
    return dos_get_attr(CAPTURE_FILE, attr) == 0;
}

int find_windows_dir(char *dest, int max)
{
    // A capture file from before would be read as this run's listing where the
    // listing can not replace it (read-only, or a full disk). A directory of
    // the name is never handed to del, which would empty it.
    unsigned short attr;
    if (capture_file_there(&attr)) {
        if ((attr & dos_attr_directory) == 0) {
            if (!capture_file_sound())
                return listing_damaged;
            dos_run_command("del " CAPTURE_FILE);
        }
        if (capture_file_there(&attr))
            return listing_in_way;
    }
    int found = listing_not_written;
    dos_run_command("set > " CAPTURE_FILE);
    int handle = dos_open_read(CAPTURE_FILE);
    if (handle != -1) {
        found = scan_listing(handle, dest, max);
        dos_close(handle);
    }
    // A listing its del leaves would be read as the next run's, and may lie
    // over a damaged file's freed cluster, whose entry the check would then
    // find sound.
    dos_run_command("del " CAPTURE_FILE);
    return capture_file_there(&attr) ? listing_in_way : found;
}
