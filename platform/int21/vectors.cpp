// Interrupt vectors taken over for a while and given back (functions 35h and 25h).
#include "int21.h"

void int21_hook(unsigned char number, void (*handler)(), int21_vector *old)
{
    unsigned short ax = 0x3500 | number;
    asm volatile("pushw %%es\n\t"
                 "int $0x21\n\t"
                 "movw %%es, %[seg]\n\t"
                 "popw %%es"
                 : "+a"(ax), "=b"(old->offset), [seg] "=c"(old->segment)
                 :
                 : "memory");
    ax = 0x2500 | number;
    asm volatile("int $0x21" : "+a"(ax) : "d"((unsigned short)(unsigned)handler) : "memory");
}

// DOS restores INT 22h to 24h from our PSP when we end; this does it before,
// for whatever runs between.
void int21_unhook(unsigned char number, const int21_vector *old)
{
    unsigned short ax = 0x2500 | number;
    asm volatile("pushw %%ds\n\t"
                 "movw %[seg], %%ds\n\t"
                 "int $0x21\n\t"
                 "popw %%ds"
                 : "+a"(ax)
                 : "d"(old->offset), [seg] "c"(old->segment)
                 : "memory");
}
