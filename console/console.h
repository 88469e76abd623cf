// Console output, the buffers every command line and path is built in, and
// the templates both are made from.
#ifndef CONSOLE_CONSOLE_H
#define CONSOLE_CONSOLE_H

#include "../platform/dos.h"

// The longest W: the longest command, a pass's move of an empty file
// ("type " W "\INF\TEMP\" name " > " W "\INF\" name), holds 23 characters
// besides W twice and an 8.3 name twice, and must fit a command line.
enum { win_dir_max = (dos_command_max - 23 - 2 * 12) / 2 };

// Room for a full path as DOS gives it (TRUENAME writes up to 128 bytes);
// a command line, at most 123 characters, fits too.
enum { path_room = 128 };

// W with room for one character past the limit, so that a longer one,
// cut there, is still refused.
extern char win_dir[win_dir_max + 2];
extern char cmd_line[path_room];
extern char other_path[path_room];

// The program's two INF names, the one in the current directory and its name
// in the INF directory. Volatile, so that the code reads them from the
// patchable fields they point into, never as constants.
extern char *volatile source_inf_name;
extern char *volatile target_inf_name;

// Placeholders of a template: W, the name the caller gives, and the two INF
// names. No DOS name or command-safe text holds these bytes.
#define W_DIR "\x01"
#define NAME "\x02"
#define SOURCE_INF "\x03"
#define TARGET_INF "\x04"

// The pieces that a template's bytes 128 on stand for, in order, each ended
// by a NUL; a piece may hold earlier pieces. The build packs the program's
// texts so.
extern const char text_pieces[];

// Writes the template with its placeholders and pieces filled in; each line
// feed is followed by a carriage return. What a placeholder stands for is
// written as it is.
void print_text(const char *text, const char *name = nullptr);

// The same into dest.
void fill_text(char *dest, const char *text, const char *name = nullptr);

#endif
