// Templates filled in, onto the console or into a buffer.
#include "console.h"
#include "../platform/dos.h"

// The n-th piece; *end is where it ends.
static const char *nth_piece(int n, const char **end)
{
    const char *piece = text_pieces;
    int length = 1;
    for (const unsigned char *count = text_piece_counts; n >= *count; count++) {
        n -= *count;
        piece += *count * length++;
    }
    piece += n * length;
    *end = piece + length;
    return piece;
}

// The template being filled in: where its bytes go, null for the console,
// and what its placeholders stand for, the same for each of its pieces.
static struct {
    char *dest;
    char *volatile const *values;
    const char *name;
} filling;

// The value a placeholder byte stands for, or null for any other byte.
static const char *placeholder_value(char c)
{
    if (c == NAME[0])
        return filling.name;
    return c >= W_DIR[0] && c <= TARGET_INF[0] ? filling.values[c - W_DIR[0]] : nullptr;
}

// One byte to where the template goes; on the console a line feed is
// followed by a carriage return.
static void put(char c)
{
    if (filling.dest != nullptr) {
        *filling.dest++ = c;
    } else {
        dos_write_char(c);
        if (c == '\n')
            dos_write_char('\r');
    }
}

// The number of the piece the byte stands for, or -1 for none.
static int piece_of(unsigned char c)
{
    if (c >= FIRST_PIECE)
        return c - FIRST_PIECE;
    if (c >= FIRST_LOW_PIECE && c < ' ')
        return c - FIRST_LOW_PIECE + (256 - FIRST_PIECE);
    return -1;
}

// One byte of a template: a piece's bytes, a placeholder's value as it
// stands, or the byte itself.
static void fill(char c)
{
    int n = piece_of(c);
    if (n >= 0) {
        const char *end;
        for (const char *piece = nth_piece(n, &end); piece != end; piece++)
            fill(*piece);
        return;
    }
    const char *value = placeholder_value(c);
    if (value == nullptr)
        put(c);
    else
        for (; *value != 0; value++)
            put(*value);
}

// The whole template from dest on, null for the console; returns where it
// ends there. Not inlined: both entries share it.
static __attribute__((noinline)) char *fill_all(char *dest, const char *text, text_values values,
                                                const char *name)
{
    filling = {dest, values, name};
    for (; *text != 0; text++)
        fill(*text);
    return filling.dest;
}

void print_template(const char *text, text_values values, const char *name)
{
    fill_all(nullptr, text, values, name);
}

int fill_template(char *dest, const char *text, text_values values, const char *name)
{
    char *end = fill_all(dest, text, values, name);
    *end = 0;
    return int(end - dest);
}
