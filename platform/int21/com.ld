/* Flat .COM image: code and data from 100h, then BSS and the stack. Linked
   as ELF, so that --gc-sections works; objcopy writes the flat image. */
ENTRY(_start)
SECTIONS
{
    . = 0x100;                          /* DOS puts the PSP below this */
    .text : {
        KEEP(*(.start))                 /* the entry DOS jumps to comes first */
        *(.text .text.*)
    }
    .rodata . : SUBALIGN(1) { *(.rodata .rodata.*) }   /* unaligned, as the code: real mode */
    .data . : SUBALIGN(1) { *(.data .data.*) }         /* reads any address, and no gap is stored */
    .bss (NOLOAD) : {                   /* zeroed by the startup, not stored */
        __bss_start = .;
        *(.bss .bss.*) *(COMMON)
        __bss_end = .;
    }
    . = ALIGN(16);
    __stack_size = 896;                 /* our stack; the build fails unless the deepest chain */
    __stack_reserve = 256;              /* of our own calls leaves this much of it for DOS and */
    . += __stack_size;                  /* the interrupt handlers that use it (stack_depth.py) */
    __stack_top = .;
    __kept_paragraphs = __stack_top / 16;   /* PSP to stack top, in paragraphs */
    __lent_end = 0xFFF0;                /* the rest of the segment is lent above the stack to */
    __lent_paragraphs = (__lent_end - __stack_top) / 16;   /* the disk check, between commands */
    /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) }
    ASSERT(__stack_top + 2048 <= __lent_end, "image, BSS, stack and a lent room must fit one segment")
}
