// Sectors read past DOS's files, as CHKDSK reads them, and the memory block
// resized to lend the reading its room.
#include "int21.h"

// Function 30h: DOS's major version.
static unsigned char dos_major()
{
    unsigned short ax = 0x3000;
    asm volatile("int $0x21" : "+a"(ax) : : "bx", "cx", "cc", "memory");
    return ax & 0xff;
}

void int21_flush_buffers()
{
    unsigned short ax = 0x0d00;
    asm volatile("int $0x21" : "+a"(ax) : : "cc", "memory");
}

// DOS 4 and later take a packet, which reaches every sector of a large
// drive; DOS 3 takes the sector in DX. INT 25h may change every register
// but the segment ones, and leaves the flags it was called with on the stack.
int int21_read_sector(unsigned char drive, unsigned long sector, char *buf)
{
    int21_disk_packet packet = {sector, 1, (unsigned short)(unsigned)buf, int21_own_segment()};
    unsigned short ax = drive, bx = (unsigned short)(unsigned)&packet, cx = 0xffff, dx = 0;
    if (dos_major() < 4) {
        bx = (unsigned short)(unsigned)buf;
        cx = 1;
        dx = (unsigned short)sector;
    }
    asm volatile("push %%ebp\n\t"
                 "int $0x25\n\t"
                 "sbb %%cx, %%cx\n\t"
                 "popfw\n\t"
                 "pop %%ebp"
                 : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx)
                 :
                 : "si", "di", "cc", "memory");
    return cx != 0;
}

// Function 4Ah on our own block, which the startup shrank to what we keep.
int int21_resize_block(unsigned paragraphs)
{
    unsigned short ax = 0x4a00, bx = paragraphs;
    bool failed;
    asm volatile("int $0x21" : "+a"(ax), "+b"(bx), "=@ccc"(failed) : : "memory");
    return failed;
}
