// Sectors read past DOS's files, as CHKDSK reads them, and the memory block
// resized to lend the reading its room.
#include "int21.h"

// Function 30h: DOS's major version.
static unsigned char dos_major()
{
    unsigned short ax;
    asm volatile("movw %[function], %%ax\n\t"
                 "int $0x21"
                 : "=a"(ax)
                 : [function] "i"(0x3000)
                 : "bx", "cx", "cc", "memory");
    return ax & 0xff;
}

void int21_flush_buffers()
{
    unsigned short ax;
    asm volatile("movw %[function], %%ax\n\t"
                 "int $0x21"
                 : "=a"(ax)
                 : [function] "i"(0x0d00)
                 : "cc", "memory");
}

// Static: addressed directly, its fields take fewer bytes than on the stack.
static int21_disk_packet packet;

// INT 25h, which may change every register but the segment ones and leaves
// the flags it was called with on the stack. 0 on success; status keeps
// what DOS said in AX.
static unsigned short status;
static int int25(unsigned char drive, unsigned short bx, unsigned short cx, unsigned short dx)
{
    unsigned short ax = drive, failed;
    asm volatile("push %%ebp\n\t"
                 "int $0x25\n\t"
                 "sbb %%si, %%si\n\t"
                 "popfw\n\t"
                 "pop %%ebp"
                 : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx), "=S"(failed)
                 :
                 : "di", "cc", "memory");
    status = ax;
    return failed;
}

// Function 7305h, DOS 7.1's read that reaches a FAT32 drive, where INT 25h
// is refused. A DOS without it returns the carry it was called with, set.
static int extended_read(unsigned char drive)
{
    unsigned short ax = 0x7305;
    bool failed;
    asm volatile("stc\n\t"
                 "int $0x21"
                 : "+a"(ax), "=@ccc"(failed)
                 : "b"(&packet), "c"(0xffff), "d"(drive + 1), "S"(0)
                 : "memory");
    return failed;
}

// Set once DOS 3 said the drive has more sectors than CX and DX reach.
static unsigned char big_drive;

// Each DOS's own form: 7305h from DOS 7, which takes every drive; else INT
// 25h with the packet from DOS 4 on; DOS 3 takes a count and a 16-bit
// sector, and only DOS 3.31 on a drive larger than that the packet (AX
// 0207h says so). The packet must never reach an older DOS 3, which would
// take CX FFFFh for a count and write that many sectors over memory.
int int21_read_sector(unsigned char drive, unsigned long sector, char *buf)
{
    packet.sector = sector;
    packet.count = 1;
    packet.offset = (unsigned short)(unsigned)buf;
    packet.segment = int21_own_segment();
    unsigned char major = dos_major();
    if (major >= 7 && extended_read(drive) == 0)
        return 0;
    if (major < 4 && !big_drive) {
        if (sector > 0xffff)
            return 1;
        int failed = int25(drive, (unsigned short)(unsigned)buf, 1, (unsigned short)sector);
        if (!failed || status != 0x0207)
            return failed;
        big_drive = 1;
    }
    return int25(drive, (unsigned short)(unsigned)&packet, 0xffff, 0);
}

// Function 4Ah on our own block, which the startup shrank to what we keep.
int int21_resize_block(unsigned paragraphs)
{
    unsigned short ax, bx = paragraphs;
    bool failed;
    asm volatile("movw %[function], %%ax\n\t"
                 "int $0x21"
                 : "=a"(ax), "+b"(bx), "=@ccc"(failed)
                 : [function] "i"(0x4a00)
                 : "memory");
    return failed;
}
