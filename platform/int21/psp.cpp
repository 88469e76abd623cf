// The command tail DOS put in our PSP at 80h: a count, the text, a CR.
#include "../dos.h"

int dos_command_tail(char *out)
{
    unsigned char len;
    asm("movb %%cs:0x80, %0" : "=q"(len));
    if (len > dos_tail_max)
        len = dos_tail_max;
    for (unsigned i = 0; i < len; i++)
        asm("movb %%cs:0x81(%1), %0" : "=q"(out[i]) : "r"(i));
    out[len] = 0;
    return len;
}
