// Files by handle beyond untranslated reading: opened with an access mode,
// created, and placed at their end (writing sits with reading, in services.cpp).
#include "int21.h"

int int21_open(const char *path, unsigned char mode)
{
    unsigned short ax = 0x3d00 | mode;
    bool failed;
    asm volatile("int $0x21" : "+a"(ax), "=@ccc"(failed) : "d"(path) : "memory");
    return failed ? -1 : ax;
}

// With no attributes: a plain file.
int int21_create(const char *path)
{
    unsigned short ax = 0x3c00;
    bool failed;
    asm volatile("int $0x21" : "+a"(ax), "=@ccc"(failed) : "c"((unsigned short)0), "d"(path) : "memory");
    return failed ? -1 : ax;
}

// Function 4202h with offset 0; DX:AX come back as the new position.
void int21_seek_end(int handle)
{
    unsigned short ax = 0x4202, cx = 0, dx = 0;
    asm volatile("int $0x21" : "+a"(ax), "+c"(cx), "+d"(dx) : "b"((unsigned short)handle) : "cc", "memory");
}
