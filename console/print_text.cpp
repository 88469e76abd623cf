// Templates filled in, onto the console or into a buffer.
#include "console.h"
#include "../platform/dos.h"

static const char *piece_for(char c, const char *name)
{
    if ((unsigned char)c >= 0x80) {
        const char *piece = text_pieces;
        for (int n = (unsigned char)c - 0x80; n > 0; n--)
            while (*piece++ != 0) {
            }
        return piece;
    }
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

// One walk for both: dest null means the console.
static void fill(char *dest, const char *text, const char *name)
{
    for (; *text != 0; text++) {
        const char *piece = piece_for(*text, name);
        for (const char *c = piece != nullptr ? piece : text; *c != 0; c++) {
            if (dest != nullptr) {
                *dest++ = *c;
            } else {
                dos_write_char(*c);
                if (*c == '\n')
                    dos_write_char('\r');
            }
            if (piece == nullptr)
                break;
        }
    }
    if (dest != nullptr)
        *dest = 0;
}

void print_text(const char *text, const char *name)
{
    fill(nullptr, text, name);
}

void fill_text(char *dest, const char *text, const char *name)
{
    fill(dest, text, name);
}
