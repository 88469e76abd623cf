// The one procedure: entry and consent, then the reordering run and its two passes.
#ifndef REORDER_REORDER_H
#define REORDER_REORDER_H

#include "../platform/dos.h"

// The program's exit status, for ERRORLEVEL tests in batch files.
enum {
    exit_completed = 0,
    exit_no_windows_dir = 1,
    exit_unusable_windows_dir = 2,
    exit_declined = 3,
    exit_no_source_inf = 4,
    exit_no_holding_dir = 5,
    exit_incomplete = 6,
    exit_old_copy_left = 7,
};

enum pass { move_out, move_back };

// Our INF file in the current directory, and its name in the INF directory.
extern char *source_inf_name;
extern char *target_inf_name;

// The procedure's search record: the entry's look for our INF file, then both passes.
extern dos_find_record inf_search;

extern "C" int inffirst_main();

// Runs after consent with our INF file found in inf_search; returns the exit status.
int run_reordering();

// Returns the number of files moved.
int move_inf_files(pass instance);

// 1 when the text holds only characters that mean nothing special to a
// command: letters, digits, the specials of DOS short names, bytes 128-255,
// and \ : .
int is_command_safe(const char *text);

// 1 when two names are the same to DOS, which ignores the case of letters.
int same_name(const char *a, const char *b);

#endif
