// Critical errors: while caught, our INT 24h handler answers each with Fail
// and notes the first one's drive, so that the call that met it returns an
// error and COMMAND.COM's "Abort, Retry, Fail?" never takes over the program.
#include "../dos.h"
#include "int21.h"

// Named in the handler's asm, so of C linkage and not static.
extern "C" volatile unsigned char critical_drive;
volatile unsigned char critical_drive;
static int21_vector old_critical;

// DOS calls INT 24h with AH's bit 7 clear for a disk, whose number (0 for
// A:) is in AL. AL = 3 asks DOS to fail the call; the handler may change
// nothing else. Each interpreter a command starts hooks INT 24h for itself.
extern "C" void fail_critical();
asm(".pushsection .text.fail_critical, \"ax\"\n"
    "fail_critical:\n\t"
    "cmpb $0, %cs:critical_drive\n\t"
    "jne 2f\n\t"
    "testb $0x80, %ah\n\t"
    "jnz 1f\n\t"
    "addb $'A', %al\n\t"
    "movb %al, %cs:critical_drive\n\t"
    "jmp 2f\n"
    "1:\n\t"
    "movb $'?', %cs:critical_drive\n"
    "2:\n\t"
    "movb $3, %al\n\t"
    "iretw\n"
    ".popsection");

void dos_catch_critical()
{
    critical_drive = 0;
    int21_hook(0x24, fail_critical, &old_critical);
}

void dos_release_critical()
{
    int21_unhook(0x24, &old_critical);
}

int dos_critical_drive()
{
    return critical_drive;
}
