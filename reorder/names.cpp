// What may stand in a path handed to a command, and DOS's comparison of names.
#include "reorder.h"

int is_command_safe(const char *text)
{
    static const char specials[] = "!#$%&'()-@^_`{}~\\:.";
    for (; *text != 0; text++) {
        unsigned char c = *text;
        bool ok = c >= 128 || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                  (c >= 'a' && c <= 'z');
        for (const char *s = specials; !ok && *s != 0; s++)
            ok = c == (unsigned char)*s;
        if (!ok)
            return 0;
    }
    return 1;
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
