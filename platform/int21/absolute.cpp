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

// Static: addressed directly, its fields take fewer bytes than on the stack.
static int21_disk_packet packet;

// The packet, which reaches every sector of a large drive, is DOS 4's; DOS
// 3 would take CX for a count of sectors, so it reads none and its drives
// go unchecked. INT 25h may change every register but the segment ones, and
// leaves the flags it was called with on the stack.
int int21_read_sector(unsigned char drive, unsigned long sector, char *buf)
{
    packet.sector = sector;
    packet.count = 1;
    packet.offset = (unsigned short)(unsigned)buf;
    packet.segment = int21_own_segment();
    unsigned short ax = drive, bx = (unsigned short)(unsigned)&packet, cx = 0xffff, dx = 0;
    if (dos_major() < 4)
        return 1;
    asm volatile("push %%ebp\n\t"
                 "int $0x25\n\t"
                 "sbb %%cx, %%cx\n\t"
                 "popfw\n\t"
                 "pop %%ebp"
                 : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx)
                 :
                 : "si", "di", "cc", "memory");
    return cx;
}

// Function 4Ah on our own block, which the startup shrank to what we keep.
int int21_resize_block(unsigned paragraphs)
{
    unsigned short ax = 0x4a00, bx = paragraphs;
    bool failed;
    asm volatile("int $0x21" : "+a"(ax), "+b"(bx), "=@ccc"(failed) : : "memory");
    return failed;
}
