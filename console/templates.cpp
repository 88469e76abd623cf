// Templates filled in, onto the console or into a buffer.
#include "console.h"
#include "../platform/dos.h"

static const char *nth_piece(int n)
{
    const char *piece = text_pieces;
    for (; n > 0; n--)
        while (*piece++ != 0) {
        }
    return piece;
}

// The value a placeholder byte stands for, or null for any other byte.
static const char *placeholder_value(char c, text_values values, const char *name)
{
    if (c == NAME[0])
        return name;
    return c >= W_DIR[0] && c <= TARGET_INF[0] ? values[c - W_DIR[0]] : nullptr;
}

// One walk for both: dest null means the console. Returns where the text
// ends in dest. A piece may hold pieces; a placeholder's value is written
// as it stands.
static char *fill(char *dest, const char *text, text_values values, const char *name)
{
    for (; *text != 0; text++) {
        if ((unsigned char)*text >= FIRST_PIECE) {
            dest = fill(dest, nth_piece((unsigned char)*text - FIRST_PIECE), values, name);
            continue;
        }
        const char *value = placeholder_value(*text, values, name);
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

void print_template(const char *text, text_values values, const char *name)
{
    fill(nullptr, text, values, name);
}

int fill_template(char *dest, const char *text, text_values values, const char *name)
{
    char *end = fill(dest, text, values, name);
    *end = 0;
    return int(end - dest);
}
