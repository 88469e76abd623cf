// The reordering run: prepare, move the INF files out, copy ours in, move them
// back, and say whether it worked.
#include "reorder.h"
#include "../console/console.h"
#include "texts.h"

// Where an old copy of ours may be: the INF directory, and TEMP after an
// interrupted run.
static const char *const old_copy_dirs[] = {"\\inf\\", "\\INF\\TEMP\\"};

// Deletes the old copies of ours; a read-only or hidden one would survive
// its del. TEMP rarely holds one, so its del runs only for one that is there.
static void delete_old_copies()
{
    set_attr_in(old_copy_dirs[0], target_inf_name, 0);
    run_in_w("del ", old_copy_dirs[0], target_inf_name);
    if (set_attr_in(old_copy_dirs[1], target_inf_name, 0) == 0)
        run_in_w("del ", old_copy_dirs[1], target_inf_name);
}

static int is_dir(const char *path)
{
    unsigned short attr;
    return dos_get_attr(path, &attr) == 0 && (attr & dos_attr_directory) != 0;
}

// Says why W\INF\TEMP is not there to use. Where a file is in the way, DOSBox's
// md makes a second entry of the name, a directory, which rd takes away again.
static void print_no_holding_dir()
{
    join_parts(cmd_line, win_dir, "\\INF");
    if (!is_dir(cmd_line)) {
        const char *const no_inf_dir[] = {"\nWe can not find the INF directory ", win_dir, "\\INF.\n",
                                          TEXT_NOTHING_MOVED, nullptr};
        print_texts(no_inf_dir);
        return;
    }
    unsigned short attr;
    join_parts(cmd_line, win_dir, "\\INF\\TEMP");
    int file_in_way = dos_get_attr(cmd_line, &attr) == 0;
    if (file_in_way)
        run_in_w("rd ", "\\INF\\TEMP");
    const char *const texts[] = {
        TEXT_NO_HOLDING_DIR_BEFORE_W, win_dir, TEXT_NO_HOLDING_DIR_AFTER_W, file_in_way ? TEXT_FILE_IN_WAY : "",
        TEXT_NOTHING_MOVED, nullptr};
    print_texts(texts);
}

// An old copy that survived its del could pass for ours at the end, or keep TEMP.
static int old_copy_left()
{
    for (const char *dir : old_copy_dirs) {
        unsigned short attr;
        if (get_attr_in(dir, target_inf_name, &attr) == 0) {
            const char *const texts[] = {
                TEXT_OLD_COPY_BEFORE, win_dir, dir, target_inf_name, TEXT_OLD_COPY_AFTER, nullptr};
            print_texts(texts);
            return 1;
        }
    }
    return 0;
}

int ours_first()
{
    join_parts(cmd_line, win_dir, "\\INF\\*.inf");
    if (dos_find_first(cmd_line, dos_mask_all_files, &inf_search) != 0 ||
        !same_name(inf_search.name, target_inf_name))
        return 0;
    join_parts(cmd_line, win_dir, "\\INF\\", target_inf_name);
    return compare_files(source_inf_name, cmd_line) == bytes_same;
}

static int holding_dir_empty()
{
    join_parts(cmd_line, win_dir, "\\INF\\TEMP\\*.inf");
    return dos_find_first(cmd_line, dos_mask_all_files, &inf_search) != 0;
}

static int reorder()
{
    print_text("Create temp diretory...\n");
    run_in_w("md ", "\\INF\\TEMP");
    delete_old_copies();
    run_in_w("del ", "\\inf\\9vantorp.inf");
    run_in_w("del ", "\\inf\\drvidx.bin");
    run_in_w("del ", "\\inf\\drvdata.bin");
    join_parts(cmd_line, win_dir, "\\INF\\TEMP");
    if (!is_dir(cmd_line)) {
        print_no_holding_dir();
        return exit_no_holding_dir;
    }
    if (old_copy_left()) {
        run_in_w("rd ", "\\INF\\TEMP");
        return exit_old_copy_left;
    }
    move_inf_files(move_out);
    if (!dos_break_seen()) {
        print_text("Copy our INF file.\n");
        join_parts(copy_cmd, "copy ", source_inf_name, " ", win_dir);
        join_parts(cmd_line, copy_cmd, "\\inf\\", target_inf_name);
        dos_run_command(cmd_line);
    }
    move_inf_files(move_back);
    print_text("Remove temp directory.\n");
    run_in_w("rd ", "\\INF\\TEMP");
    // A Ctrl-C after the copy of ours only ends a command; what is left of the
    // run decides.
    if (!ours_first() || !holding_dir_empty()) {
        int stopped = dos_break_seen();
        print_incomplete(stopped);
        return stopped ? exit_stopped : exit_incomplete;
    }
    print_text(TEXT_COMPLETED);
    return exit_completed;
}

// From the first change on, a Ctrl-C must not end the program part-way.
int run_reordering()
{
    dos_catch_break();
    int status = reorder();
    dos_release_break();
    return status;
}
