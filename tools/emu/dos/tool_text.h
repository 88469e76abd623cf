// Small string and console helpers shared by the harness's helper .COMs.
#ifndef TESTS_E2E_TOOLS_TOOL_TEXT_H
#define TESTS_E2E_TOOLS_TOOL_TEXT_H

#include "../../../platform/backend.h"
#include "../../../platform/dos.h"
#include "../../../platform/int21/int21.h"
#include "../../../platform/start.h"

enum { tool_stdout = 1, tool_stderr = 2 };

// The PSP's word at 2: the first segment past the block DOS gave us.
static inline unsigned short tool_block_end() { return int21_psp_word(2); }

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
