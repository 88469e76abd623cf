// DOS's comparison of names, which ignores the case of letters.
#include "reorder.h"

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
