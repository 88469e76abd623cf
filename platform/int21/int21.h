// INT 21h services of the DOS build beyond the contract of dos.h and
// backend.h: what the test tools, DOS programs beside ours, need as well.
// A wrapper whose function number is a constant loads AX inside its asm:
// GCC would set it with a 32-bit move, 3 bytes longer in real mode.
#ifndef PLATFORM_INT21_INT21_H
#define PLATFORM_INT21_INT21_H

// EXEC's parameter block: segment:offset pairs in our one segment.
struct __attribute__((packed)) int21_exec_block {
    unsigned short env_segment;         // 0: the child inherits our environment
    unsigned short tail_offset, tail_segment;
    unsigned short fcb1_offset, fcb1_segment;
    unsigned short fcb2_offset, fcb2_segment;
};

// Function 4B00h: loads and runs the program; 0, or DOS's error code.
int int21_exec_block_run(const char *program, const int21_exec_block *block);

// Function 4Dh: how the child that just ended did: its exit code in the low
// byte, 1 in the high byte for a Ctrl-C. DOS answers once per child.
unsigned int21_child_status();

// The segment DOS loaded us into, which holds our PSP, code, data and stack.
static inline unsigned short int21_own_segment()
{
    unsigned short seg;
    asm("movw %%cs, %0" : "=r"(seg));
    return seg;
}

// A byte or word of our PSP, which fills the first 100h bytes of our
// segment: read through CS, never through a pointer the compiler could take
// for null at offset 0. The one way the DOS build reads its PSP.
static inline unsigned char int21_psp_byte(unsigned offset)
{
    unsigned char c;
    asm("movb %%cs:%1, %0" : "=q"(c) : "m"(*(const unsigned char *)offset));
    return c;
}

static inline unsigned short int21_psp_word(unsigned offset)
{
    unsigned short w;
    asm("movw %%cs:%1, %0" : "=r"(w) : "m"(*(const unsigned short *)offset));
    return w;
}

// Files opened with an access mode (0 read, 1 write, 2 both) or created
// empty: a handle, or -1. Inlined, so that the function number is a constant.
static inline __attribute__((always_inline)) int int21_open(const char *path, const unsigned char mode)
{
    unsigned short ax;
    bool failed;
    asm volatile("movw %[function], %%ax\n\t"
                 "int $0x21"
                 : "=a"(ax), "=@ccc"(failed)
                 : [function] "i"(0x3d00 | mode), "d"(path)
                 : "memory");
    return failed ? -1 : ax;
}
int int21_create(const char *path);
int int21_write(int handle, const char *buf, unsigned count);   // bytes written, or -1
void int21_seek_end(int handle);

// An interrupt vector: handler replaced by one of ours (in our segment),
// the old one kept in old; and put back.
struct int21_vector {
    unsigned short offset, segment;
};
void int21_hook(unsigned char number, void (*handler)(), int21_vector *old);
void int21_unhook(unsigned char number, const int21_vector *old);

// Function 48h asked for everything: paragraphs of the largest block DOS
// could still allocate.
unsigned int21_largest_block();

// Absolute disk reads of one 512-byte sector of the drive (0 for A:) with
// INT 25h; 0 on success. The flush writes DOS's buffers out first, so that
// the sectors are what DOS holds.
struct __attribute__((packed)) int21_disk_packet {
    unsigned long sector;
    unsigned short count;
    unsigned short offset, segment;
};
void int21_flush_buffers();
int int21_read_sector(unsigned char drive, unsigned long sector, char *buf);

// Function 4Ah on our own block: paragraphs from the PSP on; 0 on success.
int int21_resize_block(unsigned paragraphs);

#endif
