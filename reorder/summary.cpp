// The summary of a run that did not complete: which INF files are stuck
// where, and what the user can do about them.
#include "reorder.h"
#include "../console/console.h"
#include "texts.h"

// Lists the INF files left in TEMP, naming the different file that W\INF
// holds under the same name; returns 1 when there was such a pair.
static int list_held()
{
    int pairs = 0;
    int first = 1;
    join_parts(cmd_line, win_dir, "\\INF\\TEMP\\*.inf");
    for (int r = dos_find_first(cmd_line, dos_mask_all_files, &inf_search); r == 0;
         r = dos_find_next(&inf_search)) {
        const char *name = inf_search.name;
        if (first) {
            const char *const head[] = {"These INF files are still in ", win_dir, "\\INF\\TEMP:\n", nullptr};
            print_texts(head);
            first = 0;
        }
        unsigned short attr;
        join_parts(copy_cmd, win_dir, "\\INF\\TEMP\\", name);
        join_parts(cmd_line, win_dir, "\\INF\\", name);
        int differs = dos_get_attr(cmd_line, &attr) == 0 && compare_files(copy_cmd, cmd_line) != bytes_same;
        const char *const line[] = {"  ", name, differs ? ", which differs from " : "", differs ? cmd_line : "",
                                    "\n", nullptr};
        print_texts(line);
        pairs |= differs;
    }
    return pairs;
}

// Lists the INF files that stand before ours in W\INF.
static void list_before_ours()
{
    int first = 1;
    join_parts(cmd_line, win_dir, "\\INF\\*.inf");
    for (int r = dos_find_first(cmd_line, dos_mask_all_files, &inf_search);
         r == 0 && !same_name(inf_search.name, target_inf_name); r = dos_find_next(&inf_search)) {
        if (first)
            print_text("These INF files stand before it:\n");
        first = 0;
        const char *const line[] = {"  ", inf_search.name, "\n", nullptr};
        print_texts(line);
    }
}

void print_incomplete(int stopped)
{
    print_text(stopped ? "\nThe process was stopped by Ctrl-C.\n" : TEXT_INCOMPLETE);
    int pairs = list_held();
    if (!ours_first()) {
        const char *const not_first[] = {"Our INF file is not the first whole INF file in ", win_dir, "\\INF.\n",
                                         nullptr};
        print_texts(not_first);
        unsigned short attr;
        if (get_attr_in("\\INF\\", target_inf_name, &attr) == 0)
            list_before_ours();
    }
    const char *const deleted[] = {"No file was deleted but ", target_inf_name,
                                   ", 9vantorp.inf, drvidx.bin and drvdata.bin.\n", nullptr};
    print_texts(deleted);
    print_text(pairs ? "Of each file named twice, keep the one you need and delete the other.\n"
                       "Then run this program again, and do not add our Adapter until it\n"
                       "has completed successfully.\n\n"
                     : "Run this program again to finish moving the files, and do not\n"
                       "add our Adapter until it has completed successfully.\n\n");
}
