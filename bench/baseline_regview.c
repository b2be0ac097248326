/* regview's stream mode as plain C: one word per line read with fgets and
 * strtoul, its breakdown report printed with printf. The baseline that
 * bench/regview_throughput.py measures regview against. */
#include <stdio.h>
#include <stdlib.h>

static unsigned bits(unsigned long word, unsigned shift, unsigned mask) {
  return (unsigned)(word >> shift) & mask;
}

int main(void) {
  char line[4098];
  while (fgets(line, sizeof line, stdin) != NULL) {
    const unsigned long w = strtoul(line, NULL, 0);
    printf("Word: 0x%08lX\n", w);
    printf("Bytes: 0x%02X 0x%02X 0x%02X 0x%02X\n", bits(w, 0, 0xFF), bits(w, 8, 0xFF),
           bits(w, 16, 0xFF), bits(w, 24, 0xFF));
    puts("Config:");
    printf("  Reserved: 0x%04X\n", bits(w, 0, 0xFFFF));
    printf("  Enable: %u, InterruptEnable: %u, ModeSelect: %u, ClockSource: %u, ClockDivider: %u\n",
           bits(w, 16, 1), bits(w, 17, 1), bits(w, 18, 1), bits(w, 19, 1), bits(w, 20, 7));
    printf(
        "  Reset: %u, DataDirection: %u, PullUpEnable: %u, PowerDown: %u, DiagnosticEnable: %u\n",
        bits(w, 23, 1), bits(w, 24, 1), bits(w, 25, 1), bits(w, 26, 1), bits(w, 27, 1));
    printf("  FilterEnable: %u, OutputDrive: %u, InputInvert: %u, ReservedBit: %u\n",
           bits(w, 28, 1), bits(w, 29, 1), bits(w, 30, 1), bits(w, 31, 1));
    putchar('\n');
  }
  return 0;
}
