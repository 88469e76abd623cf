// One transfer pass: every INF file of one directory moved to another as a
// copy and a delete, each keeping its attributes.
#include "reorder.h"
#include "../console/console.h"

struct pass_texts {
    const char *from;    // source directory under W, with its trailing backslash
    const char *to;      // target directory under W
    const char *prefix;  // progress text around the name
    const char *suffix;
};

static const pass_texts passes[] = {
    {"\\INF\\", "\\INF\\TEMP", "Moving file ", "\n"},
    {"\\INF\\TEMP\\", "\\INF", "moving file ", " back.\n"},
};

// 0 with the size of the file at the path; its own record, so the pass's
// search goes on undisturbed.
static int file_size(const char *path, unsigned *size)
{
    dos_find_record found;
    if (dos_find_first(path, dos_mask_all_files, &found) != 0)
        return -1;
    *size = found.size;
    return 0;
}

// Moves the file found and returns 1, or leaves it where it is, with its
// attributes, and returns 0. A copy that is not at the target with the
// source's size never lets the source be deleted, and a different file of
// the same name at the target is never overwritten.
static int move_one(const pass_texts &p, const char *name, unsigned size)
{
    unsigned short attr, left;
    unsigned there;
    join_parts(cmd_line, win_dir, p.to, "\\", name);
    if (file_size(cmd_line, &there) == 0 && there != size)
        return 0;
    join_parts(cmd_line, win_dir, p.from, name);
    if (dos_get_attr(cmd_line, &attr) != 0)
        return 0;
    if (attr != 0)
        dos_set_attr(cmd_line, 0);
    join_parts(copy_cmd, "copy ", win_dir, p.from, name);
    join_parts(cmd_line, copy_cmd, " ", win_dir, p.to);
    dos_run_command(cmd_line);
    join_parts(cmd_line, win_dir, p.to, "\\", name);
    if (file_size(cmd_line, &there) == 0 && there == size) {
        join_parts(cmd_line, "del ", win_dir, p.from, name);
        dos_run_command(cmd_line);
        if (attr != 0) {
            join_parts(cmd_line, win_dir, p.to, "\\", name);
            dos_set_attr(cmd_line, attr);
        }
    }
    join_parts(cmd_line, win_dir, p.from, name);
    if (dos_get_attr(cmd_line, &left) != 0)
        return 1;
    if (attr != 0)
        dos_set_attr(cmd_line, attr);
    return 0;
}

int move_inf_files(pass instance)
{
    const pass_texts &p = passes[instance];
    const char *name = inf_search.name;
    int moved = 0;
    join_parts(cmd_line, win_dir, p.from, "*.inf");
    if (instance == move_out)
        print_text(cmd_line);
    for (int r = dos_find_first(cmd_line, dos_mask_all_files, &inf_search); r == 0;
         r = dos_find_next(&inf_search)) {
        // Our own INF file never rides along: it would come back over the fresh copy.
        if (same_name(name, target_inf_name) || !is_command_safe(name))
            continue;
        print_text(p.prefix);
        print_text(name);
        print_text(p.suffix);
        moved += move_one(p, name, inf_search.size);
    }
    return moved;
}
