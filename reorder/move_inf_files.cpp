// One transfer pass: every INF file of one directory moved to another as a
// copy and a delete, each keeping its attributes.
#include "reorder.h"
#include "state.h"
#include "../console/console.h"
#include "packed_texts.h"   // reorder/texts.h, packed by the build

// A pass's paths and commands, NAME the file moved.
struct pass_paths {
    const char *files;     // the pattern of the files to move
    const char *to_files;  // the same in the target directory
    const char *from;      // a file where it is
    const char *to;        // its copy
    const char *target;    // everything in the target directory
    const char *copy;
    const char *type;      // the copy of an empty, hidden or system file
    const char *del_from;
    const char *del_to;
    const char *progress;
};

static const pass_paths passes[] = {
    {TEXT_INF_FILES, TEXT_HELD_FILES, TEXT_IN_INF_DIR, TEXT_IN_HOLDING_DIR, TEXT_HOLDING_DIR_ALL, TEXT_CMD_COPY_OUT,
     TEXT_CMD_TYPE_OUT, TEXT_CMD_DELETE_IN_INF_DIR, TEXT_CMD_DELETE_IN_HOLDING_DIR, TEXT_MOVING_OUT},
    {TEXT_HELD_FILES, TEXT_INF_FILES, TEXT_IN_HOLDING_DIR, TEXT_IN_INF_DIR, TEXT_INF_DIR_ALL, TEXT_CMD_COPY_BACK,
     TEXT_CMD_TYPE_BACK, TEXT_CMD_DELETE_IN_HOLDING_DIR, TEXT_CMD_DELETE_IN_INF_DIR, TEXT_MOVING_BACK},
};

// The pass under way, copied to a fixed address, where its fields take
// fewer bytes to reach than through a pointer.
static pass_paths pass_now;

// Only read-only, hidden and system need a call: the clearing lets DEL
// remove the file, and COPY gives every copy the archive bit.
static int needs_attr_calls(unsigned short attr)
{
    return (attr & (dos_attr_read_only | dos_attr_hidden | dos_attr_system)) != 0;
}

// COPY does not see a hidden or system file. A TYPE opens it by name, so it
// keeps its bits until its copy has them; a read-only file is copied as it
// is. Either is cleared for its DEL only once its copy has its attributes.
static int hidden_from_copy(unsigned short attr)
{
    return (attr & (dos_attr_hidden | dos_attr_system)) != 0;
}

// Deletes a file whose attributes are already cleared. One that survives
// its delete gets them back, so that it is left as it was.
static void delete_cleared(const char *del, const char *path, const char *name, unsigned short attr)
{
    run_text(del, name);
    if (needs_attr_calls(attr) && size_of(path, name) >= 0)
        set_attr_of(path, name, attr);
}

static void delete_file(const char *del, const char *path, const char *name, unsigned short attr)
{
    if (needs_attr_calls(attr))
        set_attr_of(path, name, 0);
    delete_cleared(del, path, name, attr);
}

// 1 when the pass's target holds an INF file other than ours: only then can
// a move meet a file of its name there, and a search for one that is not
// there reads the whole directory.
static int holds_other_inf()
{
    dos_find_record found;
    for (int r = find_first_at(pass_now.to_files, nullptr, &found); r == 0; r = dos_find_next(&found))
        if (!same_name(found.name, target_inf_name))
            return 1;
    return 0;
}

// Gives the new copy the file's attributes. Every way of making it leaves
// the copy without read-only, hidden and system, so a failed call is a
// failure.
static int attributes_set(const char *name, unsigned short attr)
{
    return !needs_attr_calls(attr) || set_attr_of(pass_now.to, name, attr) == 0;
}

enum { meet_left, meet_moved, meet_copy };

// A file of the name that was at the target before this move: an
// interrupted run's copy, or another file. Its bytes decide, and only they
// let it be changed. Returns meet_copy when the usual move is to follow,
// meet_moved when the whole file is at the target already, else meet_left.
// A COPY is sent only onto an absent target: later DOSes ask before they
// write over a file, which no one may be there to answer.
static int meet_earlier_copy(const char *name, unsigned short attr)
{
    unsigned short there;
    int found = get_attr_of(pass_now.to, name, &there);
    if (found == dos_absent)
        return meet_copy;
    if (found != 0)
        return meet_left;
    switch (compare_files_at(pass_now.from, pass_now.to, name)) {
    case bytes_same: {
        // COPY, TYPE and the clearing before a move leave neither read-only,
        // hidden nor system, so a copy with one of them carries the file's own.
        unsigned short own = needs_attr_calls(attr) ? attr : needs_attr_calls(there) ? there : attr | there;
        // The source goes only once the copy has them.
        if (own != there && set_attr_of(pass_now.to, name, own) != 0)
            return meet_left;
        [[fallthrough]];
    }
    case bytes_first_shorter:       // or the source is a copy cut off part-way
        delete_file(pass_now.del_from, pass_now.from, name, attr);
        return meet_moved;
    case bytes_second_shorter:      // so is the target
        delete_file(pass_now.del_to, pass_now.to, name, there);
        return size_of(pass_now.to, name) < 0 ? meet_copy : meet_left;
    default:                        // two different files: both stay
        return meet_left;
    }
}

// A search over the pass's target directory that goes on from the last copy
// it found; ok is 0 once it has nothing more to go on from.
struct target_scan {
    dos_find_record at;
    int ok;
};

static void start_scan(target_scan *scan)
{
    scan->ok = find_any_at(pass_now.target, &scan->at) == 0;
}

// The size of the copy just made, -1 when there is none. A new entry takes
// the first free slot, so the copy is found further on; when it is not, the
// whole directory is searched, and the scan starts over for the next copy.
static long copy_size(target_scan *scan, const char *name)
{
    while (scan->ok && dos_find_next(&scan->at) == 0)
        if (same_name(scan->at.name, name))
            return scan->at.size;
    start_scan(scan);
    return size_of(pass_now.to, name);
}

// How a command's copy at the target came out: whole, with the file's
// attributes and its size or, made by TYPE, its bytes; failed, leaving no
// copy, so that another way may follow (after a TYPE only where TYPE could
// not carry the bytes: it stops at a byte 1Ah, and FreeCOM's, writing line
// by line, at a NUL, and drops or adds to a lone CR or LF; else a full disk,
// a Ctrl-C or a drive error failed it); or stopped. A copy that is not whole would take the room
// of the next ones, so it goes; whatever was at the target before was a
// cut-off copy. One that stays stops the move: a COPY is sent only onto an
// absent target.
enum { copy_stopped = -1, copy_failed, copy_whole };

static int copy_made(int typed, const dos_find_record &file, target_scan *scan)
{
    const char *name = file.name;
    run_text(typed ? pass_now.type : pass_now.copy, name);
    long there = copy_size(scan, name);
    int bytes = typed ? compare_files_at(pass_now.from, pass_now.to, name) : bytes_unread;
    int whole = typed ? bytes == bytes_same : there == (long)file.size;
    if (whole && attributes_set(name, file.attr))
        return copy_whole;
    // A TYPE that carries the bytes makes a copy that begins the file's, so
    // one read whole that does not, or that stops where TYPE stops, is
    // TYPE's doing.
    int how = typed && (whole || there < 0 || bytes == bytes_unread ||
                        (bytes == bytes_second_shorter && !type_stops_at(filled(pass_now.from, name), there)))
                  ? copy_stopped
                  : copy_failed;
    if (there >= 0) {
        run_text(pass_now.del_to, name);
        if (size_of(pass_now.to, name) >= 0)
            return copy_stopped;
    }
    return how;
}

// Moves the file found, or leaves it where it is, whole and with its
// attributes; returns 1 when it is at the target. The source is deleted
// only once its copy is at the target with the source's size and attributes.
static int move_one(const dos_find_record &file, target_scan *scan, int target_held_inf)
{
    const char *name = file.name;
    unsigned short attr = file.attr;
    if (target_held_inf) {
        int met = meet_earlier_copy(name, attr);
        if (met != meet_copy)
            return met == meet_moved;
    }
    if (!room_for(file.size))
        return 0;
    // MS-DOS's COPY makes nothing of an empty file; the redirection of a TYPE
    // makes the file, and TYPE writes nothing into it. A hidden or system
    // file whose TYPE line is too long for DOS, or that TYPE can not carry,
    // goes by COPY, which FreeCOM's and DOSBox's give it by its name;
    // MS-DOS's COPY sees it only once it has lost those bits. It is not
    // cleared after a Ctrl-C or a drive error, which may have been what
    // failed the copy; nor when it can not be, as it could not be copied.
    int hidden = hidden_from_copy(attr);
    int typed = file.size == 0 || (hidden && filled_length(pass_now.type, name) <= dos_command_max);
    int made = copy_made(typed, file, scan);
    int cleared = 0;
    if (made == copy_failed && hidden) {
        if (typed)
            made = copy_made(0, file, scan);
        if (made == copy_failed) {
            if (dos_break_seen() || dos_critical_drive() || set_attr_of(pass_now.from, name, 0) != 0)
                return 0;
            cleared = 1;
            made = copy_made(0, file, scan);
            if (made != copy_whole)
                set_attr_of(pass_now.from, name, attr);
        }
    }
    if (made != copy_whole)
        return 0;
    if (cleared || !needs_attr_calls(attr) || set_attr_of(pass_now.from, name, 0) == 0) {
        delete_cleared(pass_now.del_from, pass_now.from, name, attr);
        return 1;
    }
    // A source that can not be cleared can not be deleted: the copy goes.
    delete_file(pass_now.del_to, pass_now.to, name, attr);
    return 0;
}

// Our own INF file never rides along: it would come back over the fresh
// copy. Nor does a file whose name a command can not carry.
static int rides_along(const char *name)
{
    return !same_name(name, target_inf_name) && is_command_safe(name);
}

int empty_files_movable()
{
    for (const pass_paths &pass : passes) {
        dos_find_record file;
        for (int r = find_first_at(pass.files, nullptr, &file); r == 0; r = dos_find_next(&file)) {
            // One beside a longer file of its name in the other directory is
            // a cut-off copy, or the source of one: the pass deletes it.
            if (file.size != 0 || !rides_along(file.name) || size_of(pass.to, file.name) > 0)
                continue;
            if (filled_length(pass.type, file.name) > dos_command_max) {
                print_text(TEXT_EMPTY_UNMOVABLE, filled(pass.from, file.name));
                return 0;
            }
        }
    }
    return 1;
}

int move_inf_files(pass instance)
{
    pass_now = passes[instance];
    dos_find_record file;
    target_scan scan;
    int target_held_inf = holds_other_inf();
    int moved = 0;
    start_scan(&scan);
    if (instance == move_out)
        print_text(pass_now.files);
    for (int r = find_first_at(pass_now.files, nullptr, &file); r == 0; r = dos_find_next(&file)) {
        // A Ctrl-C or a failing drive stops the taking out; what is out comes
        // back all the same.
        if (instance == move_out && (dos_break_seen() || dos_critical_drive()))
            break;
        if (!rides_along(file.name))
            continue;
        print_text(pass_now.progress, file.name);
        moved += move_one(file, &scan, target_held_inf);
    }
    return moved;
}
