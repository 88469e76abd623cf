// Ctrl-C and Ctrl-Break: our INT 23h handler notes a press and lets DOS go on.
#include "../dos.h"
#include "break.h"

volatile unsigned char break_seen;
static unsigned short old_offset, old_segment;

// DOS calls INT 23h when it sees a Ctrl-C; an IRET makes it go on with the
// call it was in, so the program is not ended.
extern "C" void note_break();
asm(".pushsection .text.note_break, \"ax\"\n"
    "note_break:\n\t"
    "movb $1, %cs:break_seen\n\t"
    "iretw\n"
    ".popsection");

void dos_catch_break()
{
    unsigned short ax = 0x3523;
    asm volatile("pushw %%es\n\t"
                 "int $0x21\n\t"
                 "movw %%es, %[seg]\n\t"
                 "popw %%es"
                 : "+a"(ax), "=b"(old_offset), [seg] "=c"(old_segment)
                 :
                 : "memory");
    break_seen = 0;
    ax = 0x2523;
    asm volatile("int $0x21" : "+a"(ax) : "d"((unsigned short)(unsigned)note_break) : "memory");
}

// DOS restores INT 23h from our PSP when we end; this does it before, for
// whatever runs between.
void dos_release_break()
{
    unsigned short ax = 0x2523;
    asm volatile("pushw %%ds\n\t"
                 "movw %[seg], %%ds\n\t"
                 "int $0x21\n\t"
                 "popw %%ds"
                 : "+a"(ax)
                 : "d"(old_offset), [seg] "c"(old_segment)
                 : "memory");
}

int dos_break_seen()
{
    return break_seen;
}
