// Small string and console helpers shared by the harness's helper .COMs.
#ifndef TESTS_E2E_TOOLS_TOOL_TEXT_H
#define TESTS_E2E_TOOLS_TOOL_TEXT_H

#include "../../../platform/backend.h"
#include "../../../platform/dos.h"
#include "../../../platform/int21/int21.h"

enum { tool_stdout = 1, tool_stderr = 2 };

// The PSP at offset 0 of our segment; the link places the symbol there (--defsym).
struct __attribute__((packed)) tool_psp_layout {
    unsigned char int20[2];
    unsigned short block_end;      // first segment past the block DOS gave us
    unsigned char unused1[0x2c - 4];
    unsigned short env_seg;        // our environment block
    unsigned char unused2[0x80 - 0x2e];
    unsigned char tail_length;
    char tail[127];                // the command tail, ended by CR
};
static_assert(sizeof(tool_psp_layout) == 256, "the PSP is 256 bytes");
extern "C" volatile tool_psp_layout tool_psp;

static inline unsigned tool_tail_length() { return tool_psp.tail_length; }
static inline const char *tool_tail_text() { return (const char *)tool_psp.tail; }
static inline unsigned short tool_block_end() { return tool_psp.block_end; }

static inline unsigned tool_length(const char *s)
{
    unsigned n = 0;
    while (s[n])
        n++;
    return n;
}

static inline void tool_put(int handle, const char *s) { int21_write(handle, s, tool_length(s)); }

static inline void tool_put_hex2(int handle, unsigned v)
{
    const char digits[] = "0123456789ABCDEF";
    char s[2] = {digits[(v >> 4) & 15], digits[v & 15]};
    int21_write(handle, s, 2);
}

// Writes v in decimal backwards from end; returns where the digits start.
static inline char *tool_dec(char *end, unsigned long v)
{
    do {
        *--end = (char)('0' + v % 10);
        v /= 10;
    } while (v);
    return end;
}

static inline void tool_put_dec(int handle, unsigned long v)
{
    char s[12];
    char *start = tool_dec(s + sizeof s, v);
    int21_write(handle, start, (unsigned)(s + sizeof s - start));
}

#endif
