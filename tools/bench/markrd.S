# MARKRD.COM: stays resident and marks each absolute sector read a program
# asks of DOS (INT 25h, and INT 21h 7305h on FAT32) with a byte written to
# COM2's scratch register before it (C1h) and after it (C0h), which QEMU's
# serial_write trace shows in order with the disk's reads; DOS's own reads
# through its buffers go unmarked. The bench loads it just before the program.
	.code16
	.text
	.globl start
start:
	jmp install

old25:	.long 0
old21:	.long 0

# Out of COM2's scratch register, every flag kept.
	.macro mark value
	push %ax
	push %dx
	mov $0x2ff, %dx
	mov $\value, %al
	out %al, %dx
	pop %dx
	pop %ax
	.endm

# INT 25h returns with RETF, the caller's flags left on the stack and the
# result in the carry flag; the copy pushed for the call is dropped by LEA,
# which sets no flag.
int25:
	mark 0xc1
	pushf
	lcall *%cs:old25
	lea 2(%esp), %esp
	mark 0xc0
	lret

int21:
	cmp $0x7305, %ax
	jne 1f
	mark 0xc1
	pushf
	lcall *%cs:old21
	mark 0xc0
	lret $2
1:	ljmp *%cs:old21

install:
	mov $0x3525, %ax
	int $0x21
	mov %bx, old25
	mov %es, old25+2
	mov $0x3521, %ax
	int $0x21
	mov %bx, old21
	mov %es, old21+2
	mov $0x2525, %ax
	mov $int25, %dx
	int $0x21
	mov $0x2521, %ax
	mov $int21, %dx
	int $0x21
	mov $install, %dx
	int $0x27
