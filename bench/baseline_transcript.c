/* The bit-manip transcript written as plain C with printf and hand-written
 * shifts and masks: the baseline that bit-manip's whole-run cost is
 * measured against. */
#include <stdio.h>

#include "baseline_report.h"

int main(void) {
  unsigned w = 0x00000000U;
  puts("Initial value (all zeros):");
  report(w);
  w = 0xFFFFFFFFU;
  puts("Initial value:");
  report(w);
  w = (w & ~0xFFU) | 0x11U;
  puts("After modifying byte1:");
  report(w);
  w = (w & ~0xFFFFU) | 0x1234U;
  puts("After modifying reserved:");
  report(w);
  w |= 1U << 16;
  puts("After modifying enable:");
  report(w);
  return 0;
}
