#!/usr/bin/env bash
# Counts the instructions of one whole run of bit-manip and of the plain C
# baseline with callgrind, checks that both print the same bytes, and prints
# the ratio.   usage: count_instructions.sh BIT_MANIP BASELINE
set -euo pipefail
program=$1 baseline=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

count() {  # instructions executed by one run of $1, whose output goes to $2
  valgrind --tool=callgrind --callgrind-out-file="$work/out.%p" --log-file="$work/log" \
    "$1" >"$2" </dev/null
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/log"
}

ours=$(count "$program" "$work/ours.txt")
base=$(count "$baseline" "$work/base.txt")
cmp -s "$work/ours.txt" "$work/base.txt" || { echo "the two programs print different bytes" >&2; exit 1; }
awk -v o="$ours" -v b="$base" 'BEGIN {
  printf "bit-manip: %d instructions\nbaseline:  %d instructions\nratio:     %.4f\n", o, b, o / b }'
