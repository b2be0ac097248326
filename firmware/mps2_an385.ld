/* The memory map of QEMU's mps2-an385 board (an MPS2 with the AN385
 * Cortex-M3 image): 4 MiB of code memory at 0, where the vector table must
 * be, and 4 MiB of RAM. Read-only data stays in .text, so that .text is all
 * that the image keeps in code memory but the initial values of .data. */
MEMORY
{
  CODE (rx) : ORIGIN = 0x00000000, LENGTH = 4M
  RAM (rwx) : ORIGIN = 0x20000000, LENGTH = 4M
}

/* The stack takes the top of RAM, the heap (for code that has one) the
 * space between .bss and the stack. */
STACK_SIZE = 16K;

ENTRY(resetHandler)

SECTIONS
{
  .text :
  {
    KEEP(*(.vectors))
    *(.text .text.*)
    *(.rodata .rodata.*)
    . = ALIGN(4);
  } > CODE

  /* Unwinding tables, which C code from the toolchain's libraries may have. */
  .ARM.exidx :
  {
    *(.ARM.exidx .ARM.exidx.*)
  } > CODE

  .init_array :
  {
    . = ALIGN(4);
    init_array_start = .;
    KEEP(*(SORT(.init_array.*)))
    KEEP(*(.init_array))
    init_array_end = .;
  } > CODE

  /* Initial values in code memory, copied to RAM by the reset handler. */
  .data :
  {
    . = ALIGN(4);
    data_start = .;
    *(.data .data.*)
    . = ALIGN(4);
    data_end = .;
  } > RAM AT > CODE
  data_load = LOADADDR(.data);

  .bss (NOLOAD) :
  {
    . = ALIGN(4);
    bss_start = .;
    *(.bss .bss.* COMMON)
    . = ALIGN(4);
    bss_end = .;
  } > RAM

  heap_start = ALIGN(bss_end, 8);
  stack_top = ORIGIN(RAM) + LENGTH(RAM);
  heap_end = stack_top - STACK_SIZE;
  ASSERT(heap_start <= heap_end, "RAM holds no room for the stack")
}
