// Templates filled in, onto the console or into a buffer.
#include "console.h"
#include "../platform/dos.h"

enum { first_piece = 0x80 };

static const char *nth_piece(int n)
{
    const char *piece = text_pieces;
    for (; n > 0; n--)
        while (*piece++ != 0) {
        }
    return piece;
}

static const char *placeholder_value(char c, const char *name)
{
    switch (c) {
    case W_DIR[0]:
        return win_dir;
    case NAME[0]:
        return name;
    case SOURCE_INF[0]:
        return source_inf_name;
    case TARGET_INF[0]:
        return target_inf_name;
    }
    return nullptr;
}

// One walk for both: dest null means the console. Returns where the text
// ends in dest. A piece may hold pieces; a placeholder's value is written
// as it stands.
static char *fill(char *dest, const char *text, const char *name)
{
    for (; *text != 0; text++) {
        if ((unsigned char)*text >= first_piece) {
            dest = fill(dest, nth_piece((unsigned char)*text - first_piece), name);
            continue;
        }
        const char *value = placeholder_value(*text, name);
        for (const char *c = value != nullptr ? value : text; *c != 0; c++) {
            if (dest != nullptr) {
                *dest++ = *c;
            } else {
                dos_write_char(*c);
                if (*c == '\n')
                    dos_write_char('\r');
            }
            if (value == nullptr)
                break;
        }
    }
    return dest;
}

void print_text(const char *text, const char *name)
{
    fill(nullptr, text, name);
}

void fill_text(char *dest, const char *text, const char *name)
{
    *fill(dest, text, name) = 0;
}
