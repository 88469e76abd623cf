// Function 48h for more paragraphs than there are: DOS refuses and says in BX
// how many it could give.
#include "int21.h"

unsigned int21_largest_block()
{
    unsigned short ax = 0x4800, bx = 0xffff;
    asm volatile("int $0x21" : "+a"(ax), "+b"(bx) : : "cc", "memory");
    return bx;
}
