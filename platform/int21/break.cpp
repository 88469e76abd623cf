// Ctrl-C and Ctrl-Break: our INT 23h handler notes a press and lets DOS go on.
#include "../dos.h"
#include "break.h"
#include "int21.h"

volatile unsigned char break_seen;
static int21_vector old_break;

// DOS calls INT 23h when it sees a Ctrl-C; an IRET makes it go on with the
// call it was in, so the program is not ended.
extern "C" void note_break();
asm(".pushsection .text.note_break, \"ax\"\n"
    "note_break:\n\t"
    "movb $1, %cs:break_seen\n\t"
    "iretw\n"
    ".popsection");

void dos_catch_break()
{
    break_seen = 0;
    int21_hook(0x23, note_break, &old_break);
}

void dos_release_break()
{
    int21_unhook(0x23, &old_break);
}

int dos_break_seen()
{
    return break_seen;
}
