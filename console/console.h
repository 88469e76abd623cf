// Console output and the text buffers every command line and path is built in.
#ifndef CONSOLE_CONSOLE_H
#define CONSOLE_CONSOLE_H

enum { text_max = 256 };   // 255 characters and the NUL

extern char win_dir[text_max];
extern char copy_cmd[text_max];
extern char cmd_line[text_max];

// Writes the text; each line feed is followed by a carriage return.
void print_text(const char *text);

// Writes each text of the list, which a null pointer ends.
void print_texts(const char *const *texts);

// Overwrites dest with the pieces run together; absent pieces are skipped.
void join_parts(char *dest, const char *piece1, const char *piece2 = nullptr,
                const char *piece3 = nullptr, const char *piece4 = nullptr);

#endif
