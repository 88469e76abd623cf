// The reordering run: prepare, move the INF files out, copy ours in, move them
// back, and say whether it worked.
#include "reorder.h"
#include "../console/console.h"

// Runs a command on a path under W: the verb, W, the path and a name.
static void run_on_w(const char *verb, const char *path, const char *name = nullptr)
{
    join_parts(cmd_line, verb, win_dir, path, name);
    dos_run_command(cmd_line);
}

// The path of an old copy of ours in the INF directory, built in cmd_line.
static const char *old_copy_path()
{
    join_parts(cmd_line, win_dir, "\\inf\\", target_inf_name);
    return cmd_line;
}

static int holding_dir_ready()
{
    unsigned short attr;
    join_parts(cmd_line, win_dir, "\\INF\\TEMP");
    return dos_get_attr(cmd_line, &attr) == 0 && (attr & dos_attr_directory) != 0;
}

static int inf_files_in(const char *dir)
{
    join_parts(cmd_line, win_dir, dir, "*.inf");
    return dos_find_first(cmd_line, dos_mask_all_files, &inf_search) == 0;
}

// The first INF entry of the INF directory is our INF file, whole.
static int ours_first(unsigned source_size)
{
    return inf_files_in("\\INF\\") && same_name(inf_search.name, target_inf_name) &&
           inf_search.size == source_size;
}

static void print_incomplete(int all_back, int first)
{
    print_text("\nThe process did not complete.\n");
    static const char *const still_held[] = {"Some INF files are still in ", win_dir, "\\INF\\TEMP.\n", nullptr};
    if (!all_back)
        print_texts(still_held);
    static const char *const not_first[] = {"Our INF file is not the first INF file in ", win_dir, "\\INF.\n",
                                            nullptr};
    if (!first)
        print_texts(not_first);
    const char *const advice[] = {
        "No file was deleted but ", target_inf_name,
        ", 9vantorp.inf, drvidx.bin and drvdata.bin.\n"
        "Run this program again to finish moving the files, and do not\n"
        "add our Adapter until it has completed successfully.\n\n",
        nullptr};
    print_texts(advice);
}

int run_reordering()
{
    unsigned source_size = inf_search.size;
    print_text("Create temp diretory...\n");
    run_on_w("md ", "\\INF\\TEMP");
    // A read-only or hidden old copy would survive its del.
    dos_set_attr(old_copy_path(), 0);
    run_on_w("del ", "\\inf\\", target_inf_name);
    run_on_w("del ", "\\inf\\9vantorp.inf");
    run_on_w("del ", "\\inf\\drvidx.bin");
    run_on_w("del ", "\\inf\\drvdata.bin");
    if (!holding_dir_ready()) {
        print_text("\nWe can not create the temp directory ");
        print_text(win_dir);
        print_text("\\INF\\TEMP.\nPlease remove the file of that name and run this program again.\n"
                   "No INF file has been moved.\n\n");
        return exit_no_holding_dir;
    }
    // An old copy that is still there could pass for ours at the end.
    unsigned short attr;
    if (dos_get_attr(old_copy_path(), &attr) == 0) {
        static const char *const old_copy[] = {
            "\nWe can not delete the old ", cmd_line,
            ".\nPlease remove it and run this program again.\nNo INF file has been moved.\n\n", nullptr};
        print_texts(old_copy);
        run_on_w("rd ", "\\INF\\TEMP");
        return exit_old_copy_left;
    }
    int moved_out = move_inf_files(move_out);
    print_text("Copy our INF file.\n");
    join_parts(copy_cmd, "copy ", source_inf_name, " ", win_dir);
    join_parts(cmd_line, copy_cmd, "\\inf\\", target_inf_name);
    dos_run_command(cmd_line);
    int moved_back = move_inf_files(move_back);
    print_text("Remove temp directory.\n");
    run_on_w("rd ", "\\INF\\TEMP");
    int all_back = moved_back >= moved_out && !inf_files_in("\\INF\\TEMP\\");
    int first = ours_first(source_size);
    if (!all_back || !first) {
        print_incomplete(all_back, first);
        return exit_incomplete;
    }
    print_text("\nCompleted successfully!\n\nYou should now click Start\\Settings\\Control Panel\\Network icon\n"
               "Remove all the existing adapters, and add our Adapter.\nThen reboot your system.\n\n");
    return exit_completed;
}
