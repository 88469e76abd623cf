# Startup of the .COM. DOS loads the image at offset 100h of a segment that
# also holds the PSP below it, sets CS = DS = ES = SS to that segment, SP near
# FFFEh, gives the program all free memory, and jumps here.
        .code16
        .section .start, "ax"
        .globl _start
_start:
        cld
        # Our own stack inside the block we keep; ESP's high half zero for the
        # 32-bit addressing the compiler emits.
        movl    $__stack_top, %esp
        movw    $__bss_start, %di
        movw    $__bss_end, %cx
        subw    %di, %cx
        xorb    %al, %al
        rep stosb
        # Give the rest of memory back, so that EXEC can load the interpreter.
        movw    $__kept_paragraphs, %bx
        movb    $0x4a, %ah
        int     $0x21
        # Refused, the program does not run: exit status 255, exit_no_memory of
        # reorder/exit_statuses.h, which asm can not include.
        movb    $0xff, %al
        jc      1f
        # The entry of whichever program links this startup (platform/start.h).
        calll   com_main
1:      movb    $0x4c, %ah
        int     $0x21
