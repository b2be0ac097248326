/* regview's stream mode as plain C: one word per line read with fgets and
 * strtoul, its breakdown report printed with printf. The baseline that
 * bench/regview_throughput.py measures regview against. */
#include <stdio.h>
#include <stdlib.h>

#include "baseline_report.h"

int main(void) {
  char line[4098];
  while (fgets(line, sizeof line, stdin) != NULL) report((unsigned)strtoul(line, NULL, 0));
  return 0;
}
