// What may stand in a path handed to a command: nothing that changes it.
#include "names.h"

// The characters below 128 that may stand in a path handed to a command, as
// a bit set built at compile time.
struct char_set {
    unsigned char bits[16];
};

static constexpr char_set make_set(const char *chars)
{
    char_set set{};
    for (; *chars != 0; chars++)
        set.bits[*chars >> 3] |= 1 << (*chars & 7);
    return set;
}

static constexpr char_set command_safe = make_set(
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#$%&'()-@^_`{}~\\:.");

int is_command_safe_char(unsigned char c)
{
    return c >= 128 || (command_safe.bits[c >> 3] & (1 << (c & 7))) != 0;
}

int is_command_safe(const char *text)
{
    for (; *text != 0; text++)
        if (!is_command_safe_char(*text))
            return 0;
    return 1;
}
