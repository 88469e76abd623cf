// INT 21h wrappers for the harness's helper .COMs; all of their inline asm is here.
#ifndef TESTS_E2E_TOOLS_TOOL_DOS_H
#define TESTS_E2E_TOOLS_TOOL_DOS_H

struct __attribute__((packed)) tool_exec_block {
    unsigned short env_seg;            // 0: the child inherits ours
    unsigned short tail_off, tail_seg;
    unsigned short fcb1_off, fcb1_seg;
    unsigned short fcb2_off, fcb2_seg;
};

static inline unsigned short tool_cs()
{
    unsigned short cs;
    asm("mov %%cs, %0" : "=r"(cs));
    return cs;
}

// A byte outside our segment (the inherited environment).
static inline unsigned char tool_far_byte(unsigned short seg, unsigned short off)
{
    unsigned char c;
    asm volatile("mov %1, %%fs\n\t"
                 "movb %%fs:(%2), %0"
                 : "=q"(c) : "r"(seg), "b"(off) : "memory");
    return c;
}

static inline int tool_write(int handle, const char *buf, unsigned short len)
{
    unsigned short ax = 0x4000;
    bool cf;
    asm volatile("int $0x21"
                 : "+a"(ax), "=@ccc"(cf)
                 : "b"((unsigned short)handle), "c"(len), "d"(buf)
                 : "memory");
    return cf || ax != len ? -1 : 0;
}

static inline int tool_open(const char *path, unsigned char mode)
{
    unsigned short ax = 0x3d00 | mode;
    bool cf;
    asm volatile("int $0x21" : "+a"(ax), "=@ccc"(cf) : "d"(path) : "memory");
    return cf ? -1 : ax;
}

static inline int tool_create(const char *path)
{
    unsigned short ax = 0x3c00;
    bool cf;
    asm volatile("int $0x21" : "+a"(ax), "=@ccc"(cf) : "c"((unsigned short)0), "d"(path) : "memory");
    return cf ? -1 : ax;
}

static inline void tool_seek_end(int handle)
{
    unsigned short ax = 0x4202, cx = 0, dx = 0;
    asm volatile("int $0x21" : "+a"(ax), "+c"(cx), "+d"(dx) : "b"((unsigned short)handle) : "cc", "memory");
}

static inline void tool_close(int handle)
{
    unsigned short ax = 0x3e00;
    asm volatile("int $0x21" : "+a"(ax) : "b"((unsigned short)handle) : "cc", "memory");
}

// Read-key as the program under test does it: no echo, extended keys as 0 then the scan code.
static inline int tool_read_key()
{
    unsigned short ax = 0x0800;
    asm volatile("int $0x21" : "+a"(ax) : : "cc", "memory");
    return ax & 0xff;
}

// Paragraphs of the largest block DOS could still allocate.
static inline unsigned tool_largest_block()
{
    unsigned short ax = 0x4800, bx = 0xffff;
    asm volatile("int $0x21" : "+a"(ax), "+b"(bx) : : "cc", "memory");
    return bx;
}

static inline int tool_get_attr(const char *path, unsigned short *attr)
{
    unsigned short ax = 0x4300, cx = 0;
    bool cf;
    asm volatile("int $0x21" : "+a"(ax), "+c"(cx), "=@ccc"(cf) : "d"(path) : "memory");
    if (cf)
        return ax;
    *attr = cx;
    return 0;
}

static inline int tool_set_attr(const char *path, unsigned short attr)
{
    unsigned short ax = 0x4301;
    bool cf;
    asm volatile("int $0x21" : "+a"(ax), "=@ccc"(cf) : "c"(attr), "d"(path) : "memory");
    return cf ? ax : 0;
}

// DOS keeps no register but CS:IP across EXEC, so the stack pointer is parked
// in our segment and SS, DS, ES (GCC wants ES == DS) are rebuilt from CS.
static unsigned short tool_exec_saved_sp;

static inline int tool_exec(const char *path, tool_exec_block *block)
{
    unsigned short ax = 0x4b00;
    unsigned short bx = (unsigned short)(unsigned)block;
    bool cf;
    asm volatile("push %%bp\n\t"
                 "mov %%sp, %%cs:%[saved]\n\t"
                 "int $0x21\n\t"
                 "mov %%cs, %%bx\n\t"
                 "cli\n\t"
                 "mov %%bx, %%ss\n\t"
                 "mov %%cs:%[saved], %%sp\n\t"
                 "sti\n\t"
                 "mov %%bx, %%ds\n\t"
                 "mov %%bx, %%es\n\t"
                 "pop %%bp"
                 : "+a"(ax), "+b"(bx), "=@ccc"(cf), [saved] "=m"(tool_exec_saved_sp)
                 : "d"(path)
                 : "cx", "si", "di", "memory");
    return cf ? ax : 0;
}

// The exit code of the child that just ended.
static inline int tool_child_exit_code()
{
    unsigned short ax = 0x4d00;
    asm volatile("int $0x21" : "+a"(ax) : : "cc", "memory");
    return ax & 0xff;
}

#endif
