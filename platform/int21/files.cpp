// Files by handle beyond untranslated reading: created, and placed at their
// end (opening is in int21.h, writing sits with reading, in services.cpp).
#include "int21.h"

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
