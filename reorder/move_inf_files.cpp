// One transfer pass: every INF file of one directory moved to another as a
// copy and a delete, each keeping its attributes.
#include "reorder.h"
#include "../console/console.h"

struct pass_texts {
    const char *from_dir;     // source directory under W, with its trailing backslash
    const char *copy_target;  // target directory under W, as the copy names it: no backslash
    const char *to_dir;       // the same with its trailing backslash, for paths
    const char *prefix;       // progress text around the name
    const char *suffix;
};

static const pass_texts passes[] = {
    {"\\INF\\", "\\INF\\TEMP", "\\INF\\TEMP\\", "Moving file ", "\n"},
    {"\\INF\\TEMP\\", "\\INF", "\\INF\\", "moving file ", " back.\n"},
};

// Deletes a file whose attributes are already cleared. One that survives
// its delete gets them back, so that it is left as it was. A search tells
// whether it did: DOSBox takes ten times as long over an attribute call for
// a name that is not there.
static void delete_cleared(const char *dir, const char *name, unsigned short attr)
{
    run_in_w("del ", dir, name);
    if (attr != 0 && size_in(dir, name) >= 0)
        set_attr_in(dir, name, attr);
}

static void delete_file(const char *dir, const char *name, unsigned short attr)
{
    if (attr != 0)
        set_attr_in(dir, name, 0);
    delete_cleared(dir, name, attr);
}

// 1 when the directory under W holds an INF file other than ours: only then
// can a move meet a file of its name at the target, and a search for one
// that is not there reads the whole directory.
static int holds_other_inf(const char *dir)
{
    dos_find_record found;
    join_parts(cmd_line, win_dir, dir, "*.inf");
    for (int r = dos_find_first(cmd_line, dos_mask_all_files, &found); r == 0;
         r = dos_find_next(&found))
        if (!same_name(found.name, target_inf_name))
            return 1;
    return 0;
}

// Gives the file the attributes; a failed call counts only when the file,
// which COPY gave the archive bit, does not have them anyway.
static int attributes_set_in(const char *dir, const char *name, unsigned short attr)
{
    unsigned short now;
    return attr == 0 || set_attr_in(dir, name, attr) == 0 || (get_attr_in(dir, name, &now) == 0 && now == attr);
}

enum { meet_done, meet_copy };

// A file of the name that was at the target before this move: an
// interrupted run's copy, or another file. Its bytes decide, and only they
// let it be changed. Returns meet_copy when the usual move is to follow.
static int meet_earlier_copy(const pass_texts &p, const char *name)
{
    unsigned short attr, there;
    join_parts(copy_cmd, win_dir, p.from_dir, name);
    join_parts(cmd_line, win_dir, p.to_dir, name);
    int found = dos_get_attr(cmd_line, &there);
    if (found == dos_absent)
        return meet_copy;
    if (found != 0 || dos_get_attr(copy_cmd, &attr) != 0)
        return meet_done;
    switch (compare_files(copy_cmd, cmd_line)) {
    case bytes_same: {
        // COPY and the clearing before a move leave neither read-only, hidden
        // nor system, so a copy with one of them carries the file's own.
        unsigned short own = (attr & 7) != 0 ? attr : (there & 7) != 0 ? there : attr | there;
        if (own != there)
            dos_set_attr(cmd_line, own);
        delete_file(p.from_dir, name, attr);
        return meet_done;
    }
    case bytes_first_shorter:       // the source is a copy cut off part-way
        delete_file(p.from_dir, name, attr);
        return meet_done;
    case bytes_second_shorter:      // so is the target
        delete_file(p.to_dir, name, there);
        return meet_copy;
    default:                        // two different files: both stay
        return meet_done;
    }
}

// Moves the file found, or leaves it where it is, whole and with its
// attributes. The source is deleted only once its copy is at the target
// with the source's size and attributes.
static void move_one(const pass_texts &p, const char *name, long size, int target_held_inf)
{
    unsigned short attr;
    if (target_held_inf && meet_earlier_copy(p, name) == meet_done)
        return;
    if (get_attr_in(p.from_dir, name, &attr) != 0)
        return;
    if (attr != 0)
        set_attr_in(p.from_dir, name, 0);
    join_parts(copy_cmd, "copy ", win_dir, p.from_dir, name);
    join_parts(cmd_line, copy_cmd, " ", win_dir, p.copy_target);
    dos_run_command(cmd_line);
    long there = size_in(p.to_dir, name);
    if (there == size && attributes_set_in(p.to_dir, name, attr)) {
        delete_cleared(p.from_dir, name, attr);
        return;
    }
    // A short copy, left by a full disk or a Ctrl-C, would take the room of
    // the next ones; whatever was at the target before was a cut-off copy.
    if (there >= 0)
        run_in_w("del ", p.to_dir, name);
    if (attr != 0)
        set_attr_in(p.from_dir, name, attr);
}

void move_inf_files(pass instance)
{
    const pass_texts &p = passes[instance];
    const char *name = inf_search.name;
    int target_held_inf = holds_other_inf(p.to_dir);
    join_parts(cmd_line, win_dir, p.from_dir, "*.inf");
    if (instance == move_out)
        print_text(cmd_line);
    for (int r = dos_find_first(cmd_line, dos_mask_all_files, &inf_search); r == 0;
         r = dos_find_next(&inf_search)) {
        // A Ctrl-C stops the taking out; what is out comes back all the same.
        if (instance == move_out && dos_break_seen())
            return;
        // Our own INF file never rides along: it would come back over the fresh copy.
        if (same_name(name, target_inf_name) || !is_command_safe(name))
            continue;
        print_text(p.prefix);
        print_text(name);
        print_text(p.suffix);
        move_one(p, name, inf_search.size, target_held_inf);
    }
}
