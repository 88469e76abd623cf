// The program's state: W, the two buffers every command line and path is
// built in, and the program's two INF names.
#ifndef REORDER_STATE_H
#define REORDER_STATE_H

#include "../console/console.h"
#include "../platform/dos.h"

// The longest W: the longest command but one, a pass's copy ("copy " W
// "\INF\TEMP\" name " " W "\INF"), holds 20 characters besides W twice
// and an 8.3 name, and must fit a command line. The move of an empty file
// is longer; empty_files_movable tells when it does not fit.
enum { win_dir_max = (dos_command_max - 20 - 12) / 2 };

// Room for a full path as DOS gives it (TRUENAME writes up to 128 bytes),
// and for any command filled in, also one too long to run: the longest, the
// move of an empty file ("type " W "\INF\TEMP\" name " > " W "\INF\" name),
// holds 23 characters besides W twice and an 8.3 name twice.
enum { path_room = 23 + 2 * win_dir_max + 2 * 12 + 1 };
static_assert(path_room >= 128, "TRUENAME's full path fits");

// W with room for one character past the limit, so that a longer one,
// cut there, is still refused.
extern char win_dir[win_dir_max + 2];
extern char cmd_line[path_room];
extern char other_path[path_room];

// What the templates' placeholders stand for (console.h): W, and the
// program's two INF names, the one in the current directory and its name in
// the INF directory. Volatile, so that the code reads the names from the
// patchable fields they point into, never as constants.
extern char *volatile text_values_of_run[text_value_count];
inline char *volatile &source_inf_name = text_values_of_run[SOURCE_INF[0] - 1];
inline char *volatile &target_inf_name = text_values_of_run[TARGET_INF[0] - 1];

#endif
