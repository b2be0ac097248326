#!/usr/bin/env python3
"""Times regview on a device's SVD file, against two peers run in the same
way: svd_expat_floor (one bare expat pass over the file, the floor of this
design) and svd_python_peer.py (a plain Python xml.etree loader that makes
the same decode).

1. Start to exit of `regview --svd FILE PATH WORD`, of the floor and of the
   Python peer: medians of RUNS runs, taken in turn, and the ratios.
2. A stream of LINES `ADDRESS WORD` lines of random registers: lines per
   second after loading (the run's time less that of an empty stream), and
   the maximum resident size for LINES and 4*LINES lines, which must not grow.
3. The maximum resident size while loading, against the file's size.

With --grow N, FILE is first made N times larger: its peripherals are
copied N times under new names and addresses (a test of scale, not a
device).

usage: svd_bench.py REGVIEW FLOOR MAX_RSS FILE PATH [--runs R] [--lines L] [--grow N]"""
import argparse
import os
import random
import re
import statistics
import subprocess
import sys
import tempfile
import time

PEER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "svd_python_peer.py")


def seconds(command, stdin=None):
    with open(stdin or os.devnull, "rb") as source:
        start = time.perf_counter()
        subprocess.run(command, stdin=source, stdout=subprocess.DEVNULL, check=True)
        return time.perf_counter() - start


def max_rss(launcher, command, stdin=None):
    with open(stdin or os.devnull, "rb") as source:
        done = subprocess.run([launcher] + command, stdin=source, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, text=True, check=True)
    return int(done.stderr.split()[-1])


def grow(path, times, work):
    """FILE with its peripherals copied `times` times, each copy renamed and moved."""
    with open(path, encoding="utf-8") as source:
        text = source.read()
    start, end = text.index("<peripherals>") + len("<peripherals>"), text.index("</peripherals>")
    body = text[start:end]
    copies = [body]
    for n in range(1, times):
        copy = re.sub(r"(<peripheral[^>]*>\s*<name>)([^<]+)", rf"\g<1>\g<2>_{n}", body)
        copy = re.sub(r'derivedFrom="([A-Za-z_][A-Za-z0-9_]*)"', rf'derivedFrom="\g<1>_{n}"', copy)
        copy = re.sub(r"<baseAddress>0x([0-9A-Fa-f]+)</baseAddress>",
                      lambda m: f"<baseAddress>0x{int(m.group(1), 16) + n * 0x100000000:X}</baseAddress>",
                      copy)
        copies.append(copy)
    grown = os.path.join(work, "grown.svd")
    with open(grown, "w", encoding="utf-8") as out:
        out.write(text[:start] + "".join(copies) + text[end:])
    return grown


def addresses(regview, file):
    listing = subprocess.run([regview, "--svd", file, "--list"], capture_output=True, text=True,
                             check=True).stdout
    return sorted({int(line.split()[1], 16) for line in listing.splitlines()})


def main():
    parser = argparse.ArgumentParser(
        description=__doc__.split("\n\nusage:")[0],
        formatter_class=argparse.RawDescriptionHelpFormatter)
    for name, about in (("regview", "the regview program"),
                        ("floor", "the svd_expat_floor program"),
                        ("max_rss", "the max_rss program"),
                        ("file", "a device's SVD file"),
                        ("path", "the path of one of its registers, PERIPHERAL.REGISTER")):
        parser.add_argument(name, help=about)
    parser.add_argument("--runs", type=int, default=21, help="runs of each program (21)")
    parser.add_argument("--lines", type=int, default=1_000_000,
                        help="lines of the stream (1,000,000)")
    parser.add_argument("--grow", type=int, default=1,
                        help="copies of the file's peripherals to time on (1)")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as work:
        file = grow(args.file, args.grow, work) if args.grow > 1 else args.file
        size = os.path.getsize(file)
        grown = f", its peripherals {args.grow} times" if args.grow > 1 else ""
        print(f"{args.file}{grown}: {size:,} bytes")

        word = "0x0"
        commands = {
            "regview": [args.regview, "--svd", file, args.path, word],
            "expat floor": [args.floor, file],
            "Python peer": [sys.executable, PEER, file, args.path, word],
        }
        times = {name: [] for name in commands}
        for _ in range(args.runs):
            for name, command in commands.items():
                times[name].append(seconds(command))
        medians = {name: statistics.median(t) for name, t in times.items()}
        for name, median in medians.items():
            print(f"  {name:12} median {median * 1000:8.1f} ms")
        print(f"  regview / floor: {medians['regview'] / medians['expat floor']:.2f}")
        print(f"  Python peer / regview: {medians['Python peer'] / medians['regview']:.1f}")

        known = addresses(args.regview, file)
        rng = random.Random(1)
        streams = {}
        for count in (0, args.lines, 4 * args.lines):
            name = os.path.join(work, f"lines-{count}.txt")
            with open(name, "w", encoding="ascii") as out:
                for _ in range(count):
                    out.write(f"0x{rng.choice(known):08X} 0x{rng.getrandbits(32):08X}\n")
            streams[count] = name
        stream = [args.regview, "--svd", file]
        empty, full = [], []
        for _ in range(max(3, args.runs // 4)):
            empty.append(seconds(stream, streams[0]))
            full.append(seconds(stream, streams[args.lines]))
        after = statistics.median(full) - statistics.median(empty)
        print(f"  {args.lines:,} ADDRESS WORD lines: {args.lines / after:,.0f} lines/s after loading")
        for count in (args.lines, 4 * args.lines):
            print(f"  resident size for {count:,} lines: {max_rss(args.max_rss, stream, streams[count]):,} KiB")
        loading = max_rss(args.max_rss, stream, streams[0])
        print(f"  resident size while loading: {loading:,} KiB, {loading * 1024 / size:.2f} times the file")


if __name__ == "__main__":
    main()
