// Console output and the templates it is made from.
#ifndef CONSOLE_CONSOLE_H
#define CONSOLE_CONSOLE_H

#include "../platform/dos.h"

// Placeholders of a template: W, the name the caller gives, and the two INF
// names. No DOS name or command-safe text holds these bytes. The build's
// tools read them, and FIRST_PIECE, from here (tools/texts/header_texts.py).
#define W_DIR "\x01"
#define NAME "\x02"
#define SOURCE_INF "\x03"
#define TARGET_INF "\x04"

// The pieces that a template's bytes FIRST_PIECE (128) on stand for, and
// then the control bytes from FIRST_LOW_PIECE, past the line feed, up to
// the space: in order, shortest first and without ends, text_piece_counts[i]
// of them i + 1 bytes long. A piece may hold shorter pieces. The build packs
// the program's texts so.
#define FIRST_PIECE 0x80
#define FIRST_LOW_PIECE 0x0b
extern const char text_pieces[];
extern const unsigned char text_piece_counts[];

// What the placeholders W_DIR, SOURCE_INF and TARGET_INF stand for, indexed
// by their bytes less one (NAME's slot unused): read at each use, so that a
// value may change between texts.
enum { text_value_count = 4 };
typedef char *volatile const text_values[text_value_count];

// Writes the template with its placeholders and pieces filled in, NAME as
// name; each line feed is followed by a carriage return. What a placeholder
// stands for is written as it is.
void print_template(const char *text, text_values values, const char *name);

// The same into dest; returns its length.
int fill_template(char *dest, const char *text, text_values values, const char *name);

#endif
