/* A flat .COM: code and data in one 64 KB segment from offset 100h, the
   start-up first; the stack takes the segment's top. */
ENTRY(start)
stack_bytes = 0x1000;

SECTIONS {
    . = 0x100;
    .text : { KEEP(*(.start)) *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
    .bss (NOLOAD) : {
        bss_start = .;
        *(.bss .bss.* COMMON)
        bss_end = .;
    }
    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.fini_array*) *(.dtors*) }
}

ASSERT(SIZEOF(.init_array) == 0, "a .COM runs no constructors: static data must be constant")
ASSERT(bss_end + stack_bytes <= 0x10000, "the program and its stack outgrow one 64 KB segment")
