/* The breakdown report of one word as plain C: printf, puts and putchar
 * with hand-written shifts and masks. The baselines that bit-manip and
 * regview are measured against both print it. */
#ifndef BASELINE_REPORT_H
#define BASELINE_REPORT_H

#include <stdio.h>

static unsigned bits(unsigned word, unsigned shift, unsigned mask) {
  return (word >> shift) & mask;
}

static void report(unsigned w) {
  printf("Word: 0x%08X\n", w);
  printf("Bytes: 0x%02X 0x%02X 0x%02X 0x%02X\n", bits(w, 0, 0xFF), bits(w, 8, 0xFF),
         bits(w, 16, 0xFF), bits(w, 24, 0xFF));
  puts("Config:");
  printf("  Reserved: 0x%04X\n", bits(w, 0, 0xFFFF));
  printf("  Enable: %u, InterruptEnable: %u, ModeSelect: %u, ClockSource: %u, ClockDivider: %u\n",
         bits(w, 16, 1), bits(w, 17, 1), bits(w, 18, 1), bits(w, 19, 1), bits(w, 20, 7));
  printf("  Reset: %u, DataDirection: %u, PullUpEnable: %u, PowerDown: %u, DiagnosticEnable: %u\n",
         bits(w, 23, 1), bits(w, 24, 1), bits(w, 25, 1), bits(w, 26, 1), bits(w, 27, 1));
  printf("  FilterEnable: %u, OutputDrive: %u, InputInvert: %u, ReservedBit: %u\n", bits(w, 28, 1),
         bits(w, 29, 1), bits(w, 30, 1), bits(w, 31, 1));
  putchar('\n');
}

#endif
