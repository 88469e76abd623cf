// The one procedure: entry and consent, then the reordering run and its two passes.
#ifndef REORDER_REORDER_H
#define REORDER_REORDER_H

#include "../names/names.h"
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
    exit_source_moved = 8,
    exit_stopped = 9,
    exit_bad_name_field = 10,
    exit_bad_argument = 11,
    exit_no_key = 12,
    exit_check_disk = 13,
    exit_no_listing = 14,
};

enum pass { move_out, move_back };

// Runs after consent with our INF file found; returns the exit status.
int run_reordering();

// Moves what it can; a file it can not move stays where it was, whole.
// Returns how many files it left at the target. The move-out pass stops
// early once a Ctrl-C or a critical error was seen.
int move_inf_files(pass instance);

// 1 when every empty INF file the passes would move can be moved: its move
// is the longest command, which a long W can make too long. Else names the
// first that can not and returns 0.
int empty_files_movable();

// program_text.cpp: the template (console.h) with W, the name given and
// the two INF names filled in, onto the console or into dest.
void print_text(const char *text, const char *name);
void print_text(const char *text);   // one without NAME; a call of its own is smaller
int fill_text(char *dest, const char *text, const char *name = nullptr);   // the length

// template_services.cpp: commands and paths as templates (console.h), the
// name given filled in. Runs the command.
void run_text(const char *command, const char *name);
void run_text(const char *command);
// dos_get_attr and dos_set_attr on the path, with their results.
int get_attr_of(const char *path, const char *name, unsigned short *attr);
int set_attr_of(const char *path, const char *name, unsigned short attr);
// dos_find_first over the pattern, for files of every attribute but directories.
int find_first_at(const char *pattern, const char *name, dos_find_record *rec);
// The size of the file at the path, -1 when there is none.
long size_of(const char *path, const char *name);

// How the bytes of two files stand: the same, one a proper prefix of the
// other, or neither (also when one can not be read).
enum { bytes_same, bytes_first_shorter, bytes_second_shorter, bytes_differ };
int compare_files(const char *first, const char *second);
// template_services.cpp: the same over two templates, the name given
// filled in to both.
int compare_files_at(const char *first, const char *second, const char *name);

// 1 when the file's last byte can be read, so that DOS has followed its
// whole chain of clusters; the second over a template, the name given filled in.
int readable_to_end(const char *path, unsigned long size);
int readable_to_end_at(const char *path, const char *name, unsigned long size);

// ours_first.cpp: 1 when the first INF entry of W\INF is our INF file,
// with its bytes.
int ours_first();

// The summary of a run that did not complete, stopped or not; drive, when
// not 0, is the letter of the drive that reported a critical error.
void print_incomplete(int stopped, int drive);

#endif
