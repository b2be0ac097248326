#!/usr/bin/env python3
"""How much a translation unit pays for including a device's header: the
header that regview --emit-cpp generates against a plain C header of the
same registers (an address, and each field's position, mask and named
values, as #defines: what a CMSIS header holds), written by header_peers
from the same loaded map. A translation unit that uses four registers of
different peripherals (a field written, then read) is compiled with each,
with the same compiler and flags (C++20 at -O2: the C header is included
as a C++ firmware file includes one); and one that uses one of those
registers through the header of its peripheral alone.

Prints, for GCC and Clang, the median of RUNS compilations taken in turn,
the peak resident size of the compiler, and the ratios.

usage: header_compile.py REGVIEW HEADER_PEERS MAX_RSS FILE.svd INCLUDE_DIR
                         [--runs N] [--compilers g++,clang++]"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def compile_command(compiler, include, source):
    return [compiler, "-std=c++20", "-O2", "-I", include, "-c", source, "-o", os.devnull]


def run(launcher, command, cwd):
    """Seconds from start to exit, and the peak resident size in KiB."""
    start = time.perf_counter()
    done = subprocess.run([launcher] + command, cwd=cwd, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, text=True)
    seconds = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"header_compile.py: {' '.join(command)} failed:\n{done.stderr}")
    return seconds, int(done.stderr.split()[-1])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("regview")
    parser.add_argument("header_peers")
    parser.add_argument("max_rss")
    parser.add_argument("svd")
    parser.add_argument("include", help="the register library's include folder")
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--compilers", default="g++,clang++")
    args = parser.parse_args()
    for name in ("regview", "header_peers", "max_rss", "svd", "include"):
        setattr(args, name, os.path.abspath(getattr(args, name)))

    work = tempfile.mkdtemp()
    try:
        peers = subprocess.run([args.header_peers, args.svd, work], check=True,
                               capture_output=True, text=True)
        peripheral = peers.stdout.strip()
        for name, extra in (("typed.hpp", []), ("one.hpp", [peripheral])):
            with open(os.path.join(work, name), "wb") as header:
                subprocess.run([args.regview, "--svd", args.svd, "--emit-cpp"] + extra,
                               stdout=header, stderr=subprocess.DEVNULL, check=True)
        sizes = {name: os.path.getsize(os.path.join(work, name))
                 for name in ("plain.h", "typed.hpp", "one.hpp")}
        print(f"{os.path.basename(args.svd)}: plain.h {sizes['plain.h']:,} bytes, the generated "
              f"header {sizes['typed.hpp']:,} bytes, {peripheral}'s alone {sizes['one.hpp']:,}; "
              f"medians of {args.runs} runs in turn")
        print(f"{'compiler':<10} {'header':<22} {'seconds':>8} {'peak KiB':>9} "
              f"{'time ratio':>10} {'memory ratio':>12}")
        for compiler in args.compilers.split(","):
            if shutil.which(compiler) is None:
                print(f"{compiler:<10} not installed")
                continue
            sources = {"plain": "use_plain.cpp", "typed": "use_typed.cpp", "one": "use_one.cpp"}
            times = {key: [] for key in sources}
            memory = {key: [] for key in sources}
            for _ in range(args.runs):
                for key, source in sources.items():
                    seconds, kib = run(args.max_rss,
                                       compile_command(shutil.which(compiler), args.include,
                                                       source), work)
                    times[key].append(seconds)
                    memory[key].append(kib)
            median = {key: statistics.median(values) for key, values in times.items()}
            peak = {key: statistics.median(values) for key, values in memory.items()}
            labels = {"plain": "plain C header", "typed": "generated header",
                      "one": f"{peripheral}'s header alone"}
            for key in ("plain", "typed", "one"):
                ratio = "" if key == "plain" else f"{median[key] / median['plain']:10.2f}"
                mratio = "" if key == "plain" else f"{peak[key] / peak['plain']:12.2f}"
                print(f"{compiler:<10} {labels[key]:<22} {median[key]:8.3f} {peak[key]:9.0f} "
                      f"{ratio:>10} {mratio:>12}")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
