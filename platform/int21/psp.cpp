// The command tail DOS put in our PSP at 80h: a count, the text, a CR.
#include "../dos.h"
#include "int21.h"

int dos_command_tail(char *out)
{
    unsigned len = int21_psp_byte(0x80);
    if (len > dos_tail_max)
        len = dos_tail_max;
    for (unsigned i = 0; i < len; i++)
        out[i] = int21_psp_byte(0x81 + i);
    out[len] = 0;
    return len;
}
