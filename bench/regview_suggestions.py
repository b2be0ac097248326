#!/usr/bin/env python3
"""Times regview on lines that each write an unknown field of 63 random
letters, so that every line costs a search for a "did you mean" name.

Each program given decodes the same lines, its reports and errors going to
/dev/null; the programs run in turn, RUNS times, and the median is taken.
It prints lines per second for each and its speed against the first, so
that two builds (before and after a change) are compared in one run.

usage: regview_suggestions.py REGVIEW [REGVIEW...] [--lines N] [--runs R]"""
import argparse
import os
import random
import statistics
import string
import subprocess
import tempfile
import time


def run(program, lines):
    """Seconds of one run; every line is bad, so regview must exit 1."""
    with open(lines, "rb") as stdin, open(os.devnull, "wb") as null:
        start = time.perf_counter()
        status = subprocess.run([program], stdin=stdin, stdout=null, stderr=null).returncode
        seconds = time.perf_counter() - start
    if status != 1:
        raise SystemExit(f"{program} exited {status}, not 1")
    return seconds


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("programs", nargs="+", metavar="REGVIEW")
    parser.add_argument("--lines", type=int, default=200_000)
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()

    rng = random.Random(1)
    with tempfile.TemporaryDirectory() as work:
        lines = os.path.join(work, "names.txt")
        with open(lines, "w", encoding="ascii") as out:
            for _ in range(args.lines):
                out.write("".join(rng.choices(string.ascii_letters, k=63)) + "=1\n")
        times = {program: [] for program in args.programs}
        for _ in range(args.runs):
            for program in args.programs:
                times[program].append(run(program, lines))

    first = statistics.median(times[args.programs[0]])
    width = max(len(program) for program in args.programs) + 2
    print(f"{args.lines} lines, each an unknown 63-letter name; median of {args.runs} runs")
    print(f"{'program':<{width}}{'seconds':>9}{'lines/s':>12}{'speed':>8}")
    for program in args.programs:
        seconds = statistics.median(times[program])
        print(f"{program:<{width}}{seconds:>9.3f}{args.lines / seconds:>12,.0f}"
              f"{first / seconds:>8.1f}")


if __name__ == "__main__":
    main()
