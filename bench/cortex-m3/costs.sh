#!/usr/bin/env bash
# The firmware's costs on the Cortex-M3, with the arm-none-eabi toolchain:
#  1. a field modify (ClockDivider, bits 20 to 22, set to a run-time value)
#     through the register library, by hand and as a C bit-field, at -Os and
#     -O2, at a constant address and over a pointer: instructions counted in
#     the disassembly, `bx lr` included, alignment padding not;
#  2. the .text of the firmware and of the printf peer, which both must
#     print the transcript when booted (when qemu-system-arm is there).
# Fails if the library's form takes more instructions than the hand-written
# one, or if the firmware's .text is more than a third of the peer's.
#   usage: costs.sh FIRMWARE PEER
set -euo pipefail
firmware=$1 peer=$2
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cross=${CROSS:-arm-none-eabi-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpu=(-mcpu=cortex-m3 -mthumb -ffunction-sections)
warn=(-Wall -Wextra -Wpedantic -Wconversion -Werror)

count() {  # count OBJECT...: "function instructions" for each function
  "${cross}objdump" -d --no-show-raw-insn "$@" | awk '
    /^[0-9a-f]+ <[^>]+>:$/ { name = substr($2, 2, length($2) - 3); n[name] = 0; next }
    name != "" && /^ +[0-9a-f]+:\t/ {
      split($0, part, "\t")
      if (part[2] !~ /^\./ && part[2] != "nop") n[name]++  # not data, not padding
    }
    END { for (f in n) print f, n[f] }'
}

for opt in -Os -O2; do
  "${cross}gcc" -std=c11 "${cpu[@]}" "$opt" "${warn[@]}" -c "$here/field_modify.c" \
    -o "$work/c$opt.o"
  "${cross}g++" -std=c++20 "${cpu[@]}" "$opt" "${warn[@]}" -fno-exceptions -fno-rtti \
    -ffreestanding -I "$root/register/include" -c "$here/field_modify.cpp" -o "$work/cpp$opt.o"
  count "$work/c$opt.o" "$work/cpp$opt.o" | sed "s/^/$opt /" >>"$work/counts"
done

text() { "${cross}size" -A "$1" | awk '$1 == ".text" { print $2 }'; }
firmware_text=$(text "$firmware")
peer_text=$(text "$peer")

if command -v qemu-system-arm >/dev/null; then
  for image in "$firmware" "$peer"; do
    cmake -DFIRMWARE="$image" -DTRANSCRIPT="$root/tests/fixtures/transcript.txt" \
      -P "$root/tests/boot_firmware.cmake" >/dev/null
  done
  booted="both print the transcript under QEMU"
else
  booted="not booted: qemu-system-arm is not installed"
fi

awk -v fw="$firmware_text" -v peer="$peer_text" -v booted="$booted" '
  { n[$1, $2] = $3 }
  END {
    print "Field modify, instructions (with bx lr); ratio to the hand-written form"
    printf "%-38s %4s %6s %4s %6s\n", "form", "-Os", "ratio", "-O2", "ratio"
    split("at pointer", where, " ")
    split("library hand bitfield", form, " ")
    label["library"] = "library, RegisterAt"; label["hand"] = "hand-written"
    label["bitfield"] = "C bit-field"
    failed = 0
    for (w = 1; w <= 2; ++w) {
      for (f = 1; f <= 3; ++f) {
        name = form[f] "_" where[w]
        l = label[form[f]]
        if (form[f] == "library" && where[w] == "pointer") l = "library, RegisterRef"
        l = l (where[w] == "at" ? ", constant address" : ", pointer")
        printf "%-38s", l
        for (o = 1; o <= 2; ++o) {
          opt = o == 1 ? "-Os" : "-O2"
          hand = n[opt, "hand_" where[w]]
          printf " %4d %6.3f", n[opt, name], n[opt, name] / hand
          if (form[f] == "library" && n[opt, name] > hand) failed = 1
        }
        printf "\n"
      }
    }
    print ""
    print ".text in bytes (read-only data included); " booted
    printf "%-38s %8d %6.3f\n", "firmware", fw, fw / peer
    printf "%-38s %8d %6.3f\n", "C peer, newlib-nano printf", peer, 1
    if (failed) { print "the library takes more instructions than the hand-written form"; exit 1 }
    if (3 * fw > peer) { print "the firmware is more than a third of the C peer"; exit 1 }
  }' "$work/counts"
