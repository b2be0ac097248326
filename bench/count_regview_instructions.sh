#!/usr/bin/env bash
# Counts the instructions regview's stream mode executes per line with
# callgrind, beside bench/limit_regview.c, a plain C decoder that writes the
# same bytes with the least work, and prints the ratio. The input is LINES
# (default 100,000) random words, "0x" and eight hex digits each; a line's
# cost is that of a run over them less that of a run over no input, divided
# by LINES, so that starting the program is not counted. Callgrind counts
# are the same from run to run, whatever else the machine is doing.
#   usage: count_regview_instructions.sh REGVIEW LIMIT [LINES]
set -euo pipefail
regview=$1 limit=$2 lines=${3:-100000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk -v n="$lines" 'BEGIN { srand(1); for (i = 0; i < n; i++)
  printf "0x%04X%04X\n", int(rand() * 65536), int(rand() * 65536) }' >"$work/words.txt"

count() {  # instructions of one run of $1 on $2, whose output goes to $3
  valgrind --tool=callgrind --callgrind-out-file=/dev/null --log-file="$work/log" \
    "$1" <"$2" >"$3"
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/log"
}

per_line() {  # instructions per line of $1, whose output on the words goes to $2
  local all none
  all=$(count "$1" "$work/words.txt" "$2")
  none=$(count "$1" /dev/null /dev/null)
  echo $(((all - none) / lines))
}

ours=$(per_line "$regview" "$work/ours.txt")
least=$(per_line "$limit" "$work/limit.txt")
cmp -s "$work/ours.txt" "$work/limit.txt" || { echo "regview and the limit print other bytes" >&2; exit 1; }
awk -v o="$ours" -v l="$least" -v n="$lines" 'BEGIN {
  printf "%d random hex words; instructions per line, callgrind\n", n
  printf "%-32s %8s %7s\n", "program", "per line", "ratio"
  printf "%-32s %8d %7.2f\n", "regview", o, o / l
  printf "%-32s %8d %7.2f\n", "limit: plain C, fixed template", l, 1 }'
