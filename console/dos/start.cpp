// The first bytes of a .COM, at offset 100h. DOS starts it with CS, DS, ES
// and SS on its one segment and SP at the segment's top; the code the
// compiler makes for 16-bit mode addresses through 32-bit registers, so ESP's
// high half is cleared. The uninitialised data is zeroed here, as no loader
// does it.
asm(R"(
    .section .start, "ax"
    .globl start
start:
    cld
    movw $bss_start, %di
    movw $bss_end, %cx
    subw %di, %cx
    xorb %al, %al
    rep stosb
    movzwl %sp, %esp
    calll start_program
)");
