// Services on a file under W, named by its directory and name. Each builds
// the path in cmd_line and uses it in the same call, so that no caller holds
// on to the shared buffer.
#include "reorder.h"
#include "../console/console.h"

// Not inlined: one copy of the join serves the three services below.
static __attribute__((noinline)) void build_path(const char *dir, const char *name)
{
    join_parts(cmd_line, win_dir, dir, name);
}

void run_in_w(const char *verb, const char *dir, const char *name)
{
    join_parts(cmd_line, verb, win_dir, dir, name);
    dos_run_command(cmd_line);
}

int get_attr_in(const char *dir, const char *name, unsigned short *attr)
{
    build_path(dir, name);
    return dos_get_attr(cmd_line, attr);
}

int set_attr_in(const char *dir, const char *name, unsigned short attr)
{
    build_path(dir, name);
    return dos_set_attr(cmd_line, attr);
}

// A record of its own keeps the caller's search undisturbed.
long size_in(const char *dir, const char *name)
{
    dos_find_record found;
    build_path(dir, name);
    if (dos_find_first(cmd_line, dos_mask_all_files, &found) != 0)
        return -1;
    return found.size;
}
