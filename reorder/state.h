// The program's state: W, the room its commands and paths are filled in,
// and the program's two INF names.
#ifndef REORDER_STATE_H
#define REORDER_STATE_H

#include "../console/console.h"
#include "../platform/dos.h"
#include "plain_commands.h"   // reorder/texts.h's commands unpacked, made by the build

// The longest name DOS gives, an 8.3 one.
enum { short_name_max = sizeof(dos_find_record::name) - 1 };

// The length of a command filled in with a W of w characters and names at
// their longest: its other placeholders are names.
constexpr int filled_command_length(const char *command, int w)
{
    int n = 0;
    for (; *command != 0; command++)
        n += *command == W_DIR[0] ? w : (unsigned char)*command <= TARGET_INF[0] ? short_name_max : 1;
    return n;
}

// The longest W with which the command fits a command line.
constexpr int win_dir_room(const char *command)
{
    int w = 0;
    while (filled_command_length(command, w + 1) <= dos_command_max)
        w++;
    return w;
}

constexpr int smaller(int a, int b) { return a < b ? a : b; }
constexpr int larger(int a, int b) { return a > b ? a : b; }

// The longest W: every command but a TYPE's move must fit a command line,
// and a pass's copy is the longest of them. A TYPE's is longer:
// empty_files_movable tells when an empty file's does not fit, and a
// hidden or system file whose does not goes by COPY.
enum { win_dir_max = smaller(win_dir_room(PLAIN_TEXT_CMD_COPY_OUT), win_dir_room(PLAIN_TEXT_CMD_COPY_BACK)) };

// Room for any command filled in, also one too long to run (the longest, the
// move of an empty file), and for a full path as DOS gives it.
enum {
    path_room = larger(filled_command_length(PLAIN_TEXT_CMD_TYPE_OUT, win_dir_max),
                       filled_command_length(PLAIN_TEXT_CMD_TYPE_BACK, win_dir_max)) + 1
};
static_assert(path_room >= (int)dos_path_max, "TRUENAME's full path fits");

// W with room for one character past the limit, so that a longer one,
// cut there, is still refused.
extern char win_dir[win_dir_max + 2];

// What the templates' placeholders stand for (console.h): W, and the
// program's two INF names, the one in the current directory and its name in
// the INF directory. Volatile, so that the code reads the names from the
// patchable fields they point into, never as constants.
extern char *volatile text_values_of_run[text_value_count];
inline char *volatile &source_inf_name = text_values_of_run[SOURCE_INF[0] - 1];
inline char *volatile &target_inf_name = text_values_of_run[TARGET_INF[0] - 1];

#endif
