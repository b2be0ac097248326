#!/usr/bin/env bash
# Small drivers of the kind firmware has, each written twice for the device
# of tests/svd/board.svd: with the register library through the header that
# regview --emit-cpp generates (DRIVER.cpp), and by hand in C with masks
# (DRIVER.c, over board.h). Both are built with the same flags for
# Cortex-M0, M3 and M4 (arm-none-eabi) and RV64GC (riscv64-linux-gnu,
# freestanding), with GCC and, where it can target them, Clang, at -Os,
# -Oz and -O2, with NDEBUG as release firmware is. For each driver it
# prints the .text bytes (literal pools included) and the instructions of
# both forms, and their ratio.
#
#   usage: drivers.sh GENERATED_DIR [--only COMPILER:ARCH:LEVEL[,...]] [--check]
#
# GENERATED_DIR holds board.hpp. --only builds the configurations it lists
# (gcc:m3:-Os,gcc:m4:-Os);
# --check fails if the library takes more bytes or instructions than the
# hand-written C for any driver. A toolchain that is not installed is
# named and left out.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
generated=$1
shift
only="" check=0
while [ $# -gt 0 ]; do
  case $1 in
    --only) only=$2; shift 2 ;;
    --check) check=1; shift ;;
    *) echo "drivers.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

drivers=(uart gpio timer adc16 rtc64 two_uarts dma)
common=(-DNDEBUG -ffunction-sections -fno-pic -Wall -Wextra -Werror)
cxx_only=(-std=c++20 -fno-exceptions -fno-rtti -ffreestanding -I "$root/register/include"
          -I "$generated")
c_only=(-std=c11 -ffreestanding -I "$here")

# arch_flags ARCH: the target's flags, the same for both compilers.
arch_flags() {
  case $1 in
    m0) echo "-mcpu=cortex-m0 -mthumb" ;;
    m3) echo "-mcpu=cortex-m3 -mthumb" ;;
    m4) echo "-mcpu=cortex-m4 -mthumb" ;;
    rv64) echo "-march=rv64gc -mabi=lp64d -mcmodel=medany" ;;
  esac
}
cross_of() { case $1 in rv64) echo riscv64-linux-gnu- ;; *) echo arm-none-eabi- ;; esac; }

# The include folders GCC's C++ driver searches for ARCH, for Clang, which
# has no C++ library of its own for these targets.
gcc_includes() {
  local cross=$1 arch=$2
  # shellcheck disable=SC2046
  "${cross}g++" $(arch_flags "$arch") -xc++ -E -v /dev/null 2>&1 >/dev/null |
    sed -n '/^#include <...> search starts here:/,/^End of search list./p' |
    sed '1d;$d' | sed 's/^ */-isystem /'
}

# compilers COMPILER ARCH LANG: the command that compiles LANG (c, c++).
compilers() {
  local compiler=$1 arch=$2 lang=$3 cross
  cross=$(cross_of "$arch")
  if [ "$compiler" = gcc ]; then
    [ "$lang" = c ] && echo "${cross}gcc" || echo "${cross}g++"
    return
  fi
  local target
  case $arch in
    m0) target=thumbv6m-none-eabi ;;
    m3) target=thumbv7m-none-eabi ;;
    m4) target=thumbv7em-none-eabi ;;
    rv64) target=riscv64-linux-gnu ;;
  esac
  if [ "$lang" = c ]; then
    echo "clang --target=$target"
  elif [ "$arch" = rv64 ]; then
    echo "clang++ --target=$target"
  else
    echo "clang++ --target=$target -nostdinc++ $(gcc_includes "$cross" "$arch" | tr '\n' ' ')"
  fi
}

available() {  # available COMPILER ARCH
  local cross
  cross=$(cross_of "$2")
  command -v "${cross}g++" >/dev/null || return 1
  [ "$1" = gcc ] || command -v clang++ >/dev/null
}

# measure OBJECT: "bytes instructions" of its code.
measure() {
  local object=$1 cross=$2
  local bytes count
  bytes=$("${cross}size" -A "$object" | awk '$1 ~ /^\.text/ { n += $2 } END { print n + 0 }')
  count=$("${cross}objdump" -d --no-show-raw-insn "$object" | awk '
    /^ +[0-9a-f]+:\t/ {
      split($0, part, "\t")
      if (part[2] !~ /^\./ && part[2] != "nop" && part[2] !~ /^\.?word/) n++  # not data, not padding
    }
    END { print n + 0 }')
  echo "$bytes $count"
}

configs=()
for compiler in gcc clang; do
  for arch in m0 m3 m4 rv64; do
    for level in -Os -Oz -O2; do
      configs+=("$compiler:$arch:$level")
    done
  done
done
[ -n "$only" ] && IFS=, read -r -a configs <<<"$only"

printf '%-6s %-5s %-4s %-10s %6s %6s %6s %7s %6s %6s\n' compiler arch level driver \
  bytes hand ratio instrs hand ratio
worst=0 over=0 rows=0 missing=""
for config in "${configs[@]}"; do
  IFS=: read -r compiler arch level <<<"$config"
  if ! available "$compiler" "$arch"; then
    case $missing in *"$compiler:$arch "*) ;; *) missing+="$compiler:$arch " ;; esac
    continue
  fi
  cross=$(cross_of "$arch")
  read -r -a flags <<<"$(arch_flags "$arch")"
  cc=$(compilers "$compiler" "$arch" c)
  cxx=$(compilers "$compiler" "$arch" c++)
  for driver in "${drivers[@]}"; do
    out="$work/$compiler-$arch$level-$driver"
    # shellcheck disable=SC2086
    $cc "${flags[@]}" "$level" "${common[@]}" "${c_only[@]}" -c "$here/$driver.c" -o "$out.c.o"
    # shellcheck disable=SC2086
    $cxx "${flags[@]}" "$level" "${common[@]}" "${cxx_only[@]}" -c "$here/$driver.cpp" \
      -o "$out.cpp.o"
    read -r hand_bytes hand_count <<<"$(measure "$out.c.o" "$cross")"
    read -r lib_bytes lib_count <<<"$(measure "$out.cpp.o" "$cross")"
    line=$(awk -v lb="$lib_bytes" -v hb="$hand_bytes" -v lc="$lib_count" -v hc="$hand_count" \
      'BEGIN { b = lb / hb; c = lc / hc; printf "%.3f %.3f %.3f", b, c, (b > c ? b : c) }')
    read -r byte_ratio count_ratio most <<<"$line"
    printf '%-6s %-5s %-4s %-10s %6d %6d %6s %7d %6d %6s\n' "$compiler" "$arch" "$level" \
      "$driver" "$lib_bytes" "$hand_bytes" "$byte_ratio" "$lib_count" "$hand_count" "$count_ratio"
    rows=$((rows + 1))
    worst=$(awk -v a="$worst" -v b="$most" 'BEGIN { print (b > a ? b : a) }')
    if awk -v r="$most" 'BEGIN { exit !(r > 1.0005) }'; then over=$((over + 1)); fi
  done
done
echo
echo "$rows driver builds; the largest ratio $worst; above 1.00: $over"
[ -z "$missing" ] || echo "not built, the toolchain is missing: $missing"
if [ "$check" = 1 ] && [ "$over" -gt 0 ]; then
  echo "drivers.sh: the library takes more than the hand-written C for $over driver builds" >&2
  exit 1
fi
if [ "$check" = 1 ] && [ "$rows" -eq 0 ]; then
  echo "drivers.sh: nothing was built" >&2
  exit 1
fi
