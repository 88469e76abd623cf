// DOS's comparison of names, which ignores the case of letters, and the
// upper case DOS keeps names in.
#include "names.h"

char upper_case(char c)
{
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

int same_name(const char *a, const char *b)
{
    for (; upper_case(*a) == upper_case(*b); a++, b++)
        if (*a == 0)
            return 1;
    return 0;
}
