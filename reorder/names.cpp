// What may stand in a path handed to a command, what makes a DOS file name,
// and DOS's comparison of names.
#include "reorder.h"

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

static int safe_char(unsigned char c)
{
    return c >= 128 || (command_safe.bits[c >> 3] & (1 << (c & 7))) != 0;
}

int is_command_safe(const char *text)
{
    for (; *text != 0; text++)
        if (!safe_char(*text))
            return 0;
    return 1;
}

int is_short_name(const char *name)
{
    int base = 0, ext = -1;
    for (; *name != 0; name++) {
        if (*name == '.') {
            if (ext >= 0)
                return 0;
            ext = 0;
        } else if (*name == '\\' || *name == ':' || !safe_char(*name)) {
            return 0;
        } else if (ext >= 0) {
            ext++;
        } else {
            base++;
        }
    }
    return base >= 1 && base <= 8 && ext != 0 && ext <= 3;
}

int is_inf_name(const char *name)
{
    const char *dot = nullptr;
    for (; *name != 0; name++)
        if (*name == '.')
            dot = name;
    return dot != nullptr && same_name(dot, ".INF");
}

static char upper(char c)
{
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

int same_name(const char *a, const char *b)
{
    for (; upper(*a) == upper(*b); a++, b++)
        if (*a == 0)
            return 1;
    return 0;
}
