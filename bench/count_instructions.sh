#!/usr/bin/env bash
# Counts the instructions of one whole run of bit-manip, of the plain C printf
# baseline and of the one-write floor with callgrind, checks that all three
# print the same bytes, and prints each count with its ratio to the baseline.
#   usage: count_instructions.sh BIT_MANIP BASELINE FLOOR
set -euo pipefail
program=$1 baseline=$2 floor=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

count() {  # instructions executed by one run of $1, whose output goes to $2
  valgrind --tool=callgrind --callgrind-out-file="$work/out.%p" --log-file="$work/log" \
    "$1" >"$2" </dev/null
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/log"
}

ours=$(count "$program" "$work/ours.txt")
base=$(count "$baseline" "$work/base.txt")
least=$(count "$floor" "$work/floor.txt")
for out in ours floor; do
  cmp -s "$work/$out.txt" "$work/base.txt" || { echo "$out prints other bytes than the baseline" >&2; exit 1; }
done
awk -v o="$ours" -v b="$base" -v f="$least" 'BEGIN {
  printf "%-28s %12s %8s\n", "program", "instructions", "ratio"
  printf "%-28s %12d %8.3f\n", "bit-manip", o, o / b
  printf "%-28s %12d %8.3f\n", "C printf baseline", b, 1
  printf "%-28s %12d %8.3f\n", "floor: one write(2)", f, f / b }'
