// The reordering run: prepare, move the INF files out, copy ours in, move them
// back, and say whether it worked.
#include "reorder.h"
#include "state.h"
#include "../console/console.h"
#include "packed_texts.h"   // reorder/texts.h, packed by the build
#include "../names/deleted_names.h"

// Where an old copy of ours may be: the INF directory, and TEMP after an
// interrupted run.
static const char *const old_copy_paths[] = {TEXT_OLD_COPY, TEXT_OLD_HELD_COPY};

// Deletes the old copies of ours; a read-only or hidden one would survive
// its del. TEMP rarely holds one, so its del runs only for one that is there.
static void delete_old_copies()
{
    set_attr_of(old_copy_paths[0], nullptr, 0);
    run_text(TEXT_CMD_DELETE_OLD_COPY);
    if (set_attr_of(old_copy_paths[1], nullptr, 0) == 0)
        run_text(TEXT_CMD_DELETE_OLD_HELD_COPY);
}

static void remove_holding_dir()
{
    run_text(TEXT_CMD_REMOVE_HOLDING_DIR);
}

static int is_dir(const char *path)
{
    unsigned short attr;
    return get_attr_of(path, nullptr, &attr) == 0 && (attr & dos_attr_directory) != 0;
}

// 1 when W\INF\TEMP is a file. No md is sent then: DOSBox's would make a
// second entry of the name, a directory, which its rd can not remove. The
// search for files does not find the directory.
static int file_in_way()
{
    return size_of(TEXT_HOLDING_DIR, nullptr) >= 0;
}

// Says why W\INF\TEMP is not there to use.
static void print_no_holding_dir(int in_way)
{
    if (!is_dir(TEXT_INF_DIR)) {
        print_text(TEXT_NO_INF_DIR);
        return;
    }
    print_text(TEXT_NO_HOLDING_DIR);
    if (in_way)
        print_text(TEXT_FILE_IN_WAY);
    print_text(TEXT_NOTHING_MOVED);
}

// An old copy that survived its del could pass for ours at the end, or keep
// TEMP; one whose attributes can not be read may be there all the same, and
// a COPY onto it could ask before it writes over it.
static int old_copy_left()
{
    for (int i = 0; i < 2; i++) {
        unsigned short attr;
        if (get_attr_of(old_copy_paths[i], nullptr, &attr) != dos_absent) {
            print_text(TEXT_OLD_COPY_LEFT, filled(old_copy_paths[i]));
            return 1;
        }
    }
    return 0;
}

static int holding_dir_empty()
{
    return size_of(TEXT_HELD_FILES, nullptr) < 0;
}

// A W\INF\TEMP from before is used only when it is sound. A power cut
// inside md or rd can leave its entry over a free cluster, which the next
// file written takes, or over one that holds other bytes; a directory
// starts with "." and "..", and one that holds no INF file is made anew.
// Not inlined: its search record would stay on the stack under every move.
static __attribute__((noinline)) int holding_dir_sound()
{
    dos_find_record entry;
    if (find_any_at(TEXT_HOLDING_DIR_ALL, &entry) != 0 ||
        !same_name(entry.name, ".") || dos_find_next(&entry) != 0 || !same_name(entry.name, "..")) {
        unsigned short attr;
        return get_attr_of(TEXT_HOLDING_DIR, nullptr, &attr) == dos_absent;
    }
    if (!holding_dir_empty())
        return 1;
    remove_holding_dir();
    return !is_dir(TEXT_HOLDING_DIR);
}

static int reorder()
{
    print_text(TEXT_CREATE_HOLDING_DIR);
    int in_way = file_in_way();
    if (!in_way) {
        if (!holding_dir_sound()) {
            print_text(TEXT_HOLDING_DIR_DAMAGED);
            return exit_check_disk;
        }
        run_text(TEXT_CMD_MAKE_HOLDING_DIR);
    }
    delete_old_copies();
    run_text(TEXT_CMD_DELETE_STALE_INF);
    run_text(TEXT_CMD_DELETE_INDEX);
    run_text(TEXT_CMD_DELETE_DATA);
    if (!is_dir(TEXT_HOLDING_DIR)) {
        print_no_holding_dir(in_way);
        return exit_no_holding_dir;
    }
    if (old_copy_left()) {
        remove_holding_dir();
        return exit_old_copy_left;
    }
    int out = move_inf_files(move_out);
    if (!dos_break_seen() && !dos_critical_drive()) {
        print_text(TEXT_COPY_OURS);
        if (room_for(size_of(SOURCE_INF, nullptr)))
            run_text(TEXT_CMD_COPY_OURS_IN);
    }
    int back = move_inf_files(move_back);
    print_text(TEXT_REMOVE_HOLDING_DIR);
    remove_holding_dir();
    // A Ctrl-C after the copy of ours only ends a command; what is left of the
    // run decides. Every file taken out must have come back: TEMP's
    // directory, lost under a damaged disk, could look empty.
    // The checks' own reads may meet the critical error, so the drive comes after them.
    int done = back >= out && ours_first() && holding_dir_empty();
    int drive = dos_critical_drive();
    if (drive || !done) {
        int stopped = dos_break_seen();
        print_incomplete(stopped, drive);
        return drive ? exit_check_disk : stopped ? exit_stopped : exit_incomplete;
    }
    print_text(TEXT_COMPLETED);
    return exit_completed;
}

// From the first change on, neither a Ctrl-C nor a critical error's prompt
// may end the program part-way.
int run_reordering()
{
    dos_catch_break();
    dos_catch_critical();
    int status = reorder();
    dos_release_critical();
    dos_release_break();
    return status;
}
