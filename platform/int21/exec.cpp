// EXEC of a child program (INT 21h 4B00h), how it ended, and the environment
// block it inherits.
#include "../backend.h"
#include "break.h"
#include "int21.h"

// The word at PSP:2Ch is the segment of our environment block.
__attribute__((noinline)) unsigned char backend_env_byte(unsigned offset)
{
    unsigned char c;
    asm("movw %[seg], %%fs\n\t"
        "movb %%fs:(%[off]), %[c]"
        : [c] "=q"(c)
        : [seg] "rm"(int21_psp_word(0x2c)), [off] "r"(offset));
    return c;
}

// The calls themselves are inlined into backend_exec, the program's one use of
// them; the tools call them through the plain functions at the end.
static inline __attribute__((always_inline)) unsigned child_status()
{
    unsigned short ax;
    asm volatile("movw %[function], %%ax\n\t"
                 "int $0x21"
                 : "=a"(ax)
                 : [function] "i"(0x4d00)
                 : "memory", "cc");
    return ax;
}

// Many DOS versions return from EXEC with every register but CS:IP destroyed,
// SS:SP included, so the call saves all of them on our stack and finds that
// stack again through CS, which is our one segment; DOS's error code is kept
// there too before the registers come back. The pushes add 36 bytes to
// backend_exec's frame, which GCC's frame size leaves out: keep
// tools/stack/stack_depth.py's ASM_PUSHES in step with them.
static unsigned long saved_esp;
static unsigned short exec_error;

static inline __attribute__((always_inline)) bool exec_block_run(const char *program, const int21_exec_block *block)
{
    bool failed;
    asm volatile("pushal\n\t"
                 "pushw %%ds\n\t"
                 "pushw %%es\n\t"
                 "movl %%esp, %%cs:%c[save]\n\t"
                 "int $0x21\n\t"
                 "movw %%ax, %%cs:%c[error]\n\t"
                 "movw %%cs, %%dx\n\t"
                 "movw %%dx, %%ss\n\t"
                 "movl %%cs:%c[save], %%esp\n\t"
                 "popw %%es\n\t"
                 "popw %%ds\n\t"
                 "popal"
                 : "=@ccc"(failed)
                 : "a"(0x4b00), "d"(program), "b"(block), [save] "i"(&saved_esp), [error] "i"(&exec_error)
                 : "memory");
    return failed;
}

// Static: addressed directly, its fields take fewer bytes than on the stack.
// The child's FCBs are the two of our PSP.
static int21_exec_block block = {0, 0, 0, 0x5c, 0, 0x6c, 0};

int backend_exec(const char *program, const unsigned char *tail)
{
    unsigned short seg = int21_own_segment();
    block.tail_offset = (unsigned short)(unsigned)tail;
    block.tail_segment = block.fcb1_segment = block.fcb2_segment = seg;
    if (exec_block_run(program, &block))
        return 1;
    if ((child_status() >> 8) == 1)
        break_seen = 1;
    return 0;
}

int int21_exec_block_run(const char *program, const int21_exec_block *block)
{
    return exec_block_run(program, block) ? exec_error : 0;
}

unsigned int21_child_status()
{
    return child_status();
}
