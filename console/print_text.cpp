// Console output, one character per DOS call.
#include "console.h"
#include "../platform/dos.h"

void print_text(const char *text)
{
    for (; *text != 0; text++) {
        dos_write_char(*text);
        if (*text == '\n')
            dos_write_char('\r');
    }
}

void print_texts(const char *const *texts)
{
    for (; *texts != nullptr; texts++)
        print_text(*texts);
}
