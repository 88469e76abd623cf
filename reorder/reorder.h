// The one procedure: entry and consent, then the reordering run and its two passes.
#ifndef REORDER_REORDER_H
#define REORDER_REORDER_H

#include "../names/names.h"
#include "../platform/dos.h"
#include "exit_statuses.h"

// The program's exit status, for ERRORLEVEL tests in batch files: the names
// and values of the table.
#define EXIT_STATUS_ENUM(name, value, usage, readme_txt, readme_md) name = value,
enum { EXIT_STATUSES(EXIT_STATUS_ENUM) };
#undef EXIT_STATUS_ENUM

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

// free_space.cpp: 1 when DOS reports room on W's drive for a copy of size
// bytes: its clusters, and one more should its directory have to grow; or
// when it gives no figures. Else notes that for the summary, and 0.
int room_for(unsigned long size);
extern unsigned char disk_too_full;

// program_text.cpp: the template (console.h) with W, the name given and
// the two INF names filled in, onto the console or into dest.
void print_text(const char *text, const char *name);
void print_text(const char *text);   // one without NAME; a call of its own is smaller
int fill_text(char *dest, const char *text, const char *name = nullptr);   // the length

// template_services.cpp: commands and paths as templates (console.h), the
// name given filled in. The template filled in, good until the next call of
// any of these, and its length.
const char *filled(const char *text, const char *name = nullptr);
int filled_length(const char *text, const char *name);
// The program's command tail, as dos_command_tail gives it, good as long.
char *command_tail();
// Runs the command.
void run_text(const char *command, const char *name);
void run_text(const char *command);
// dos_get_attr and dos_set_attr on the path, with their results.
int get_attr_of(const char *path, const char *name, unsigned short *attr);
int set_attr_of(const char *path, const char *name, unsigned short attr);
// dos_find_first over the pattern, for files of every attribute but directories.
int find_first_at(const char *pattern, const char *name, dos_find_record *rec);
// The same for every entry, directories too.
int find_any_at(const char *pattern, dos_find_record *rec);
// The full name DOS gives the path (dos_true_name), nullptr when it gives none.
const char *true_name_at(const char *path);
// The size of the file at the path, -1 when there is none. A search, so it
// also tells whether a file is there: on DOSBox an attribute call for a name
// that is not there takes about ten times as long.
long size_of(const char *path, const char *name);

// How the bytes of two files stand: the same, one a proper prefix of the
// other, neither, or not known, as one can not be read.
enum { bytes_same, bytes_first_shorter, bytes_second_shorter, bytes_differ, bytes_unread };
int compare_files(const char *first, const char *second);
// 1 when the file's byte at the offset is one where TYPE stops: a 1Ah, and
// for FreeCOM's a NUL.
int type_stops_at(const char *path, long offset);
// template_services.cpp: the same over two templates, the name given
// filled in to both.
int compare_files_at(const char *first, const char *second, const char *name);

// dos_check_entries over W\INF and W\INF\TEMP, as DOS names them in full,
// or with capture over the discovery's listing left from before alone;
// bad gets the damaged entry's full path (dos_path_max bytes).
int check_run_entries(char *bad, int capture);

// ours_first.cpp: 1 when the first INF entry of W\INF is our INF file,
// with its bytes.
int ours_first();

// The summary of a run that did not complete, stopped or not; drive, when
// not 0, is the letter of the drive that reported a critical error.
void print_incomplete(int stopped, int drive);

#endif
