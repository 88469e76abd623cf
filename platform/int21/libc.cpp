// The memory routines GCC may call even in freestanding code.
#include <stddef.h>

extern "C" {

void *memset(void *dest, int c, size_t n)
{
    unsigned char *d = (unsigned char *)dest;
    // The count is tested before it drops, so n = 0 writes nothing.
    while (n--)
        *d++ = (unsigned char)c;
    return dest;
}

void *memcpy(void *dest, const void *src, size_t n)
{
    unsigned char *d = (unsigned char *)dest;
    const unsigned char *s = (const unsigned char *)src;
    while (n--)
        *d++ = *s++;
    return dest;
}

void *memmove(void *dest, const void *src, size_t n)
{
    unsigned char *d = (unsigned char *)dest;
    const unsigned char *s = (const unsigned char *)src;
    // Relies on the memcpy above copying upwards: with dest lower, each overlapping source byte is
    // read before it is overwritten.
    if (d < s)
        return memcpy(dest, src, n);
    // From the end down: with d = s + 1 and n = 3, s[2] is moved before d[1] overwrites it.
    while (n--)
        d[n] = s[n];
    return dest;
}

int memcmp(const void *a, const void *b, size_t n)
{
    const unsigned char *x = (const unsigned char *)a;
    const unsigned char *y = (const unsigned char *)b;
    // Bytes compare unsigned, so 0x80 against 0x7f gives 1.
    for (; n; n--, x++, y++)
        if (*x != *y)
            return *x - *y;
    return 0;
}
}
