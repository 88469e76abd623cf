// EXEC of a child program (INT 21h 4B00h) and the environment block it inherits.
#include "../backend.h"
#include "break.h"

// The word at PSP:2Ch is the segment of our environment block.
unsigned char dos_env_byte(unsigned offset)
{
    unsigned char c;
    asm("movw %%cs:0x2c, %%fs\n\t"
        "movb %%fs:(%[off]), %[c]"
        : [c] "=q"(c)
        : [off] "r"(offset));
    return c;
}

struct __attribute__((packed)) exec_block {
    unsigned short env_segment;         // 0: the child inherits our environment
    unsigned short tail_offset, tail_segment;
    unsigned short fcb1_offset, fcb1_segment;
    unsigned short fcb2_offset, fcb2_segment;
};

// Function 4Dh: how the child ended, 1 in AH for a Ctrl-C.
static bool child_ended_by_break()
{
    unsigned short ax = 0x4d00;
    asm volatile("int $0x21" : "+a"(ax) : : "memory", "cc");
    return (ax >> 8) == 1;
}

// Many DOS versions return from EXEC with every register but CS:IP destroyed,
// SS:SP included, so the call saves all of them on our stack and finds that
// stack again through CS, which is our one segment.
static unsigned long saved_esp;

int dos_exec(const char *program, const unsigned char *tail)
{
    unsigned short seg;
    asm("movw %%cs, %0" : "=r"(seg));
    exec_block block = {0, (unsigned short)(unsigned)tail, seg, 0x5c, seg, 0x6c, seg};
    bool failed;
    asm volatile("pushal\n\t"
                 "pushw %%ds\n\t"
                 "pushw %%es\n\t"
                 "movl %%esp, %%cs:%c[save]\n\t"
                 "int $0x21\n\t"
                 "movw %%cs, %%dx\n\t"
                 "movw %%dx, %%ss\n\t"
                 "movl %%cs:%c[save], %%esp\n\t"
                 "popw %%es\n\t"
                 "popw %%ds\n\t"
                 "popal"
                 : "=@ccc"(failed)
                 : "a"(0x4b00), "d"(program), "b"(&block), [save] "i"(&saved_esp)
                 : "memory");
    if (!failed && child_ended_by_break())
        break_seen = 1;
    return failed;
}
