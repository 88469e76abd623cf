// The program's entry: find the Windows directory, announce, ask, and make
// sure our INF file is at hand.
#include "reorder.h"
#include "state.h"
#include "packed_texts.h"   // reorder/texts.h, packed by the build
#include "../console/console.h"
#include "../discovery/discovery.h"

// Every command carries W, and the longest must fit a command line.
static int windows_dir_usable(const char *w)
{
    int len = 0;
    while (w[len] != 0)
        len++;
    return len > 0 && len <= win_dir_max && is_command_safe(w);
}

// 1 when our INF file is one the run would move: the current directory is
// W\INF or its TEMP. The names are compared as DOS resolves them.
static __attribute__((noinline)) int source_among_moved()
{
    char there[128];
    if (dos_true_name(source_inf_name, other_path) != 0)
        return 0;
    static const char *const paths[] = {W_DIR "\\INF\\" SOURCE_INF, W_DIR "\\INF\\TEMP\\" SOURCE_INF};
    for (const char *path : paths) {
        fill_text(cmd_line, path);
        if (dos_true_name(cmd_line, there) == 0 && same_name(there, other_path))
            return 1;
    }
    return 0;
}

enum { go_on = -1, go_on_unasked = -2 };

// The command line takes "/?" or "/Y" alone, or nothing. Returns the exit
// status of an end here, or go_on, or go_on_unasked for /Y.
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
        return go_on;
    *end = 0;
    if (*rest == 0 && same_name(word, "/Y"))
        return go_on_unasked;
    if (*rest != 0 || !same_name(word, "/?")) {
        print_text(TEXT_BAD_ARGUMENT);
        return exit_bad_argument;
    }
    print_text(TEXT_USAGE);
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
    if (!is_short_name(target_inf_name) || !has_inf_extension(target_inf_name)) {
        print_text(TEXT_BAD_TARGET_FIELD);
        return 0;
    }
    return 1;
}

// What answers the prompt: a key's code, or one of these.
enum { no_key = -1, ask_console = -2, answered_by_switch = -3 };

// Only the console is asked for a key, once the prompt is up. From a file or
// another device the next byte is the key, and at their end there is none:
// DOS's read-key there gives a code all the same, or MS-DOS stops at a
// critical error. That byte is read before any interpreter runs, for once
// one has run, MS-DOS's read of the file at its end stops so too. NUL holds
// no key, though some DOSes give a 0 byte from it.
static int redirected_key()
{
    int kind = dos_stdin_kind();
    if (kind == dos_stdin_console)
        return ask_console;
    if (kind == dos_stdin_nul)
        return no_key;
    char c;
    if (dos_read_raw(0, &c, 1) != 1)
        return no_key;
    return (unsigned char)c;
}

// The program's entry, which the DOS build's startup stub calls
// (platform/int21/start.h); the host tests call it as well.
extern "C" int com_main()
{
    int end = command_line_end();
    if (end >= 0)
        return end;
    if (!name_fields_usable())
        return exit_bad_name_field;
    int key = end == go_on_unasked ? int(answered_by_switch) : redirected_key();
    if (!find_windows_dir(win_dir, win_dir_max)) {
        print_text(TEXT_NO_WINDOWS_DIR);
        return exit_no_windows_dir;
    }
    if (!windows_dir_usable(win_dir)) {
        print_text(TEXT_UNUSABLE_WINDOWS_DIR);
        return exit_unusable_windows_dir;
    }
    print_text(TEXT_ANNOUNCE);
    if (key == answered_by_switch) {
        print_text(TEXT_ANSWERED_BY_SWITCH);
    } else {
        if (key == ask_console)
            key = dos_read_key();
        if (key == no_key) {
            print_text(TEXT_NO_KEY);
            return exit_no_key;
        }
        if (key == 27)
            return exit_declined;
    }
    dos_find_record source;
    if (dos_find_first(source_inf_name, dos_mask_plain, &source) != 0) {
        print_text(TEXT_MISSING_SOURCE);
        return exit_no_source_inf;
    }
    if (source_among_moved()) {
        print_text(TEXT_SOURCE_AMONG_MOVED);
        return exit_source_moved;
    }
    return run_reordering();
}
