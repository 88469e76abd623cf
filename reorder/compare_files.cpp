// Byte-for-byte comparison of two files, for telling an interrupted run's
// copy from another file of the same name, or a TYPE's copy from its source.
#include "reorder.h"

enum { chunk = 64 };

// DOS reads a disk file short only at its end.
static int compare_open(int a, int b)
{
    char x[chunk], y[chunk];
    for (;;) {
        int got_a = dos_read_raw(a, x, chunk);
        int got_b = dos_read_raw(b, y, chunk);
        if (got_a < 0 || got_b < 0)
            return bytes_unread;
        for (int i = 0; i < got_a && i < got_b; i++)
            if (x[i] != y[i])
                return bytes_differ;
        if (got_a != got_b)
            return got_a < got_b ? bytes_first_shorter : bytes_second_shorter;
        if (got_a < chunk)
            return bytes_same;
    }
}

// Not inlined, so that its buffers are not on the stack while the paths
// are filled in.
__attribute__((noinline)) int compare_files(const char *first, const char *second)
{
    int result = bytes_unread;
    int a = dos_open_raw(first);
    if (a == -1)
        return result;
    int b = dos_open_raw(second);
    if (b != -1) {
        result = compare_open(a, b);
        dos_close_raw(b);
    }
    dos_close_raw(a);
    return result;
}

// A byte that can not be read is neither.
int type_stops_at(const char *path, long offset)
{
    char c = 1;
    int h = dos_open_raw(path);
    if (h != -1) {
        if (dos_seek_raw(h, offset, dos_seek_start) == offset)
            dos_read_raw(h, &c, 1);
        dos_close_raw(h);
    }
    return c == 0x1a || c == 0;
}
