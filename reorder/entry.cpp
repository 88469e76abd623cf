// The program's entry: find the Windows directory, announce, ask, and make
// sure our INF file is at hand.
#include "reorder.h"
#include "texts.h"
#include "../console/console.h"
#include "../discovery/discovery.h"

dos_find_record inf_search;

// Every command carries W. The longest, a pass's copy ("copy " W "\INF\TEMP\"
// name " " W "\INF"), holds 20 characters besides W twice and an 8.3 name,
// and must fit DOS's command tail.
enum { longest_command_fixed = 20, name_max = 12 };

static int windows_dir_usable(const char *w)
{
    int len = 0;
    while (w[len] != 0)
        len++;
    return len > 0 && longest_command_fixed + 2 * len + name_max <= dos_command_max && is_command_safe(w);
}

// 1 when our INF file is one the run would move: the current directory is
// W\INF or its TEMP. The names are compared as DOS resolves them.
static __attribute__((noinline)) int source_among_moved()
{
    char there[128];
    if (dos_true_name(source_inf_name, copy_cmd) != 0)
        return 0;
    static const char *const dirs[] = {"\\INF\\", "\\INF\\TEMP\\"};
    for (const char *dir : dirs) {
        join_parts(cmd_line, win_dir, dir, source_inf_name);
        if (dos_true_name(cmd_line, there) == 0 && same_name(there, copy_cmd))
            return 1;
    }
    return 0;
}

// The command line takes "/?" alone, or nothing. Returns the exit status of
// an end here, or -1 to go on.
static int command_line_end()
{
    dos_command_tail(cmd_line);
    char *word = cmd_line;
    while (*word == ' ' || *word == '\t')
        word++;
    char *end = word;
    while (*end != 0 && *end != ' ' && *end != '\t')
        end++;
    char *rest = end;
    while (*rest == ' ' || *rest == '\t')
        rest++;
    if (word == end)
        return -1;
    *end = 0;
    if (*rest != 0 || !same_name(word, "/?")) {
        print_text(TEXT_BAD_ARGUMENT);
        return exit_bad_argument;
    }
    const char *const usage[] = {
        TEXT_USAGE_BEGIN, source_inf_name,
        TEXT_USAGE_FIRST_LINE_END "INF directory of Windows 95, so that Windows 95 finds it first.\n\n"
        "Run it at the DOS prompt from the directory that holds ", source_inf_name,
        ".\nIt moves every INF file of the INF directory into its TEMP directory,\ncopies ", source_inf_name,
        " in as ", target_inf_name,
        ", and moves the others back.\n\n"
        "Exit status: 0 done, 1 no Windows 95 directory found, 2 its name\n"
        "unusable, 3 ESC pressed, 4 our INF file missing, 5 no TEMP directory,\n"
        "6 not complete, 7 an old copy of ours not deletable, 8 started from\n"
        "the INF directory, 9 stopped by Ctrl-C, 10 a name field unusable,\n"
        "11 a wrong argument.\n",
        nullptr};
    print_texts(usage);
    return exit_completed;
}

// A patched name field is input too: each must be a name the commands can
// carry, and ours in the INF directory an INF file.
static int name_fields_usable()
{
    if (!is_short_name(source_inf_name)) {
        print_text(TEXT_BAD_SOURCE_FIELD);
        return 0;
    }
    if (!is_short_name(target_inf_name) || !is_inf_name(target_inf_name)) {
        print_text(TEXT_BAD_TARGET_FIELD);
        return 0;
    }
    return 1;
}

extern "C" int com_main()
{
    int end = command_line_end();
    if (end >= 0)
        return end;
    if (!name_fields_usable())
        return exit_bad_name_field;
    if (!find_windows_dir(win_dir)) {
        print_text(TEXT_NO_WINDOWS_DIR);
        return exit_no_windows_dir;
    }
    if (!windows_dir_usable(win_dir)) {
        print_text(TEXT_UNUSABLE_WINDOWS_DIR);
        return exit_unusable_windows_dir;
    }
    static const char *const announcement[] = {
        TEXT_ANNOUNCE_FOUND,
        win_dir,
        TEXT_ANNOUNCE_STEPS,
        win_dir,
        TEXT_ANNOUNCE_TO,
        win_dir,
        TEXT_ANNOUNCE_COPY,
        win_dir,
        TEXT_ANNOUNCE_BACK,
        win_dir,
        TEXT_ANNOUNCE_END,
        nullptr,
    };
    print_texts(announcement);
    print_text(TEXT_ANNOUNCE_ASK);
    if (dos_read_key() == 27)
        return exit_declined;
    if (dos_find_first(source_inf_name, dos_mask_plain, &inf_search) != 0) {
        const char *const missing[] = {TEXT_MISSING_BEFORE, source_inf_name, TEXT_MISSING_AFTER, nullptr};
        print_texts(missing);
        return exit_no_source_inf;
    }
    if (source_among_moved()) {
        const char *const among[] = {TEXT_AMONG_BEFORE_W, win_dir, TEXT_AMONG_BEFORE_SOURCE, source_inf_name,
                                     TEXT_AMONG_AFTER, nullptr};
        print_texts(among);
        return exit_source_moved;
    }
    return run_reordering();
}
