// The DOS services on real DOS: one INT 21h call each, carry flag turned into our results.
// Those the program calls from many places are kept out of line, where a
// call is smaller than the call's registers set up again each time.
#include "../backend.h"
#include "../dos.h"
#include "int21.h"

void dos_write_char(char c)
{
    unsigned short ax;
    asm volatile("movw %[function], %%ax\n\t"
                 "int $0x21"
                 : "=a"(ax)
                 : [function] "i"(0x0200), "d"((unsigned char)c)
                 : "memory");
}

int dos_read_key()
{
    unsigned short ax;
    asm volatile("movw %[function], %%ax\n\t"
                 "int $0x21"
                 : "=a"(ax)
                 : [function] "i"(0x0800)
                 : "memory");
    return ax & 0xff;
}

// Function 4400h on handle 0: bit 7 of the device word marks a device, bit 0
// the console's input and bit 2 NUL.
int dos_stdin_kind()
{
    unsigned short ax, dx;
    bool failed;
    asm volatile("movw %[function], %%ax\n\t"
                 "int $0x21"
                 : "=a"(ax), "=d"(dx), "=@ccc"(failed)
                 : [function] "i"(0x4400), "b"((unsigned short)0)
                 : "memory");
    if (failed || (dx & 0x80) == 0)
        return dos_stdin_file;
    return dx & 0x01 ? dos_stdin_console : dx & 0x04 ? dos_stdin_nul : dos_stdin_device;
}

int dos_open_raw(const char *path)
{
    return int21_open(path, 0);
}

// Functions 3Fh and 40h take the same registers: bytes moved, or -1.
// Inlined, so that each function number is the constant the asm loads.
static inline __attribute__((always_inline)) int read_or_write(const unsigned short function, int handle,
                                                               const char *buf, unsigned count)
{
    unsigned short ax;
    bool failed;
    asm volatile("movw %[function], %%ax\n\t"
                 "int $0x21"
                 : "=a"(ax), "=@ccc"(failed)
                 : [function] "i"(function), "b"((unsigned short)handle), "c"((unsigned short)count), "d"(buf)
                 : "memory");
    if (failed)
        return -1;
    return ax;
}

int dos_read_raw(int handle, char *buf, unsigned count)
{
    return read_or_write(0x3f00, handle, buf, count);
}

int int21_write(int handle, const char *buf, unsigned count)
{
    return read_or_write(0x4000, handle, buf, count);
}

void dos_close_raw(int handle)
{
    unsigned short ax;
    asm volatile("movw %[function], %%ax\n\t"
                 "int $0x21"
                 : "=a"(ax)
                 : [function] "i"(0x3e00), "b"((unsigned short)handle)
                 : "memory", "cc");
}

// CX:DX is the offset, DX:AX the new position.
__attribute__((noinline)) long dos_seek_raw(int handle, long offset, int from)
{
    unsigned short ax = 0x4200 | from, dx = (unsigned short)offset;
    bool failed;
    asm volatile("int $0x21"
                 : "+a"(ax), "+d"(dx), "=@ccc"(failed)
                 : "b"((unsigned short)handle), "c"((unsigned short)(offset >> 16))
                 : "memory");
    return failed ? -1 : (long)dx << 16 | ax;
}

// DL is the drive's number, 1 for A:, 0 for the current one; AX comes back
// FFFFh for a drive DOS does not know, else the sectors of a cluster, BX the
// free clusters and CX a sector's bytes.
int dos_free_space(const char *path, unsigned long *free_bytes, unsigned long *cluster_bytes)
{
    unsigned short ax, bx, cx, dx = path[1] == ':' ? path[0] & 0x1f : 0;
    asm volatile("movw %[function], %%ax\n\t"
                 "int $0x21"
                 : "=a"(ax), "=b"(bx), "=c"(cx), "+d"(dx)
                 : [function] "i"(0x3600)
                 : "cc");
    if (ax == 0xffff)
        return 1;
    *cluster_bytes = (unsigned long)ax * cx;
    *free_bytes = *cluster_bytes * bx;
    return 0;
}

// Function 60h, which DOS has had since 3.0.
int dos_true_name(const char *path, char *out)
{
    unsigned short ax;
    bool failed;
    asm volatile("movw %[function], %%ax\n\t"
                 "int $0x21"
                 : "=a"(ax), "=@ccc"(failed)
                 : [function] "i"(0x6000), "S"(path), "D"(out)
                 : "memory");
    return failed;
}

// After an EXEC, DOS may have left the DTA anywhere, so every search sets it first.
static void set_dta(dos_find_record *rec)
{
    unsigned short ax;
    asm volatile("movw %[function], %%ax\n\t"
                 "int $0x21"
                 : "=a"(ax)
                 : [function] "i"(0x1a00), "d"(rec)
                 : "memory");
}

__attribute__((noinline)) int dos_find_first(const char *pattern, unsigned mask, dos_find_record *rec)
{
    set_dta(rec);
    unsigned short ax;
    bool failed;
    asm volatile("movw %[function], %%ax\n\t"
                 "int $0x21"
                 : "=a"(ax), "=@ccc"(failed)
                 : [function] "i"(0x4e00), "c"((unsigned short)mask), "d"(pattern)
                 : "memory");
    return failed;
}

__attribute__((noinline)) int dos_find_next(dos_find_record *rec)
{
    set_dta(rec);
    unsigned short ax;
    bool failed;
    asm volatile("movw %[function], %%ax\n\t"
                 "int $0x21"
                 : "=a"(ax), "=@ccc"(failed)
                 : [function] "i"(0x4f00)
                 : "memory");
    return failed;
}

__attribute__((noinline)) int dos_get_attr(const char *path, unsigned short *attr)
{
    unsigned short ax, cx;
    bool failed;
    asm volatile("movw %[function], %%ax\n\t"
                 "int $0x21"
                 : "=a"(ax), "=c"(cx), "=@ccc"(failed)
                 : [function] "i"(0x4300), "d"(path)
                 : "memory");
    if (failed)
        return ax == 2 || ax == 3 ? dos_absent : 1;
    *attr = cx;
    return 0;
}

__attribute__((noinline)) int dos_set_attr(const char *path, unsigned short attr)
{
    unsigned short ax;
    bool failed;
    asm volatile("movw %[function], %%ax\n\t"
                 "int $0x21"
                 : "=a"(ax), "=@ccc"(failed)
                 : [function] "i"(0x4301), "c"(attr), "d"(path)
                 : "memory");
    return failed;
}
