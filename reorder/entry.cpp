// The program's entry: find the Windows directory, announce, ask, and make
// sure our INF file is at hand.
#include "reorder.h"
#include "state.h"
#include "packed_texts.h"   // reorder/texts.h, packed by the build
#include "../console/console.h"
#include "../discovery/discovery.h"
#include "../platform/start.h"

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
    char source[dos_path_max];
    if (dos_true_name(source_inf_name, source) != 0)
        return 0;
    static const char *const paths[] = {TEXT_SOURCE_IN_INF_DIR, TEXT_SOURCE_IN_HOLDING_DIR};
    for (const char *path : paths) {
        const char *there = true_name_at(path);
        if (there && same_name(there, source))
            return 1;
    }
    return 0;
}

// A power cut inside a DEL can leave an entry over clusters the FAT has
// already freed, which read as the whole file until the next file written
// takes them; so can one over clusters another entry holds. Nothing is
// compared, kept or deleted, and W\INF is not even searched, before every
// entry is borne out by the FAT: a directory whose chain loops would keep
// DOS's search going round it. With capture, the same for the discovery's
// listing left from before, which it deletes.
// Not inlined: the path would stay on the stack under every move.
static __attribute__((noinline)) int entries_sound(int capture)
{
    char bad[dos_path_max];
    print_text(TEXT_CHECKING_DISK);
    if (check_run_entries(bad, capture) != dos_entries_damaged)
        return 1;
    print_text(TEXT_ENTRY_DAMAGED, bad);
    return 0;
}

int capture_file_sound()
{
    return entries_sound(1);
}

enum { go_on = -1, go_on_unasked = -2 };

// The command line takes "/?" or "/Y" alone, or nothing. Returns the exit
// status of an end here, or go_on, or go_on_unasked for /Y.
static int command_line_end()
{
    char *word = command_tail();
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

enum { no_key = -1 };

// The key that answers the prompt, read only once the prompt is up. From a
// file the next byte is the key; its end is told by the position, never by
// a read, for once an interpreter has run MS-DOS meets a read at the end of
// an inherited file with a critical error. From another device the next
// byte is the key. NUL holds no key, though some DOSes give a 0 byte from it.
static int key_pressed()
{
    int kind = dos_stdin_kind();
    if (kind == dos_stdin_console)
        return dos_read_key();
    if (kind == dos_stdin_nul)
        return no_key;
    if (kind == dos_stdin_file) {
        long at = dos_seek_raw(0, 0, dos_seek_current);
        long end = dos_seek_raw(0, 0, dos_seek_end);
        if (at < 0 || dos_seek_raw(0, at, dos_seek_start) != at || at >= end)
            return no_key;
    }
    char c;
    if (dos_read_raw(0, &c, 1) != 1)
        return no_key;
    return (unsigned char)c;
}

// The program's entry, which the DOS build's startup stub calls; the host
// tests call it as well.
extern "C" int com_main()
{
    int end = command_line_end();
    if (end >= 0)
        return end;
    if (!name_fields_usable())
        return exit_bad_name_field;
    int found = find_windows_dir(win_dir, win_dir_max);
    if (found == listing_damaged)
        return exit_check_disk;
    if (found != listing_found) {
        print_text(found == listing_without_key ? TEXT_NO_WINDOWS_DIR :
                   found == listing_in_way      ? TEXT_LISTING_IN_WAY :
                                                  TEXT_LISTING_NOT_WRITTEN);
        return found == listing_without_key ? exit_no_windows_dir : exit_no_listing;
    }
    if (!windows_dir_usable(win_dir)) {
        print_text(TEXT_UNUSABLE_WINDOWS_DIR);
        return exit_unusable_windows_dir;
    }
    if (!entries_sound(0))
        return exit_check_disk;
    if (!empty_files_movable())
        return exit_unusable_windows_dir;
    print_text(TEXT_ANNOUNCE);
    if (end == go_on_unasked) {
        print_text(TEXT_ANSWERED_BY_SWITCH);
    } else {
        int key = key_pressed();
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
