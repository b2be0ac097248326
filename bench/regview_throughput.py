#!/usr/bin/env python3
"""Times regview's stream mode against baseline_regview, a plain C program
built on fgets, strtoul and printf that prints the same reports.

Both decode the same random words, one per line, to /dev/null; each run of
one is followed by a run of the other, and the median of the runs is taken.
It prints lines per second for each and their ratio, and the maximum
resident size of regview for N and for 4N lines, which must be the same.

usage: regview_throughput.py REGVIEW BASELINE [--lines N] [--runs R]"""
import argparse
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time


def write_words(path, count, seed):
    rng = random.Random(seed)
    with open(path, "w", encoding="ascii") as out:
        for _ in range(count):
            out.write(f"0x{rng.getrandbits(32):08X}\n")


def run(program, words, output=os.devnull):
    """Seconds and maximum resident size (KiB) of one run."""
    with open(words, "rb") as stdin, open(output, "wb") as stdout:
        start = time.perf_counter()
        child = subprocess.Popen([program], stdin=stdin, stdout=stdout)
        _, status, usage = os.wait4(child.pid, 0)
        seconds = time.perf_counter() - start
        child.returncode = status
    if status != 0:
        sys.exit(f"{program} failed with status {status}")
    return seconds, usage.ru_maxrss


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("regview")
    parser.add_argument("baseline")
    parser.add_argument("--lines", type=int, default=1_000_000)
    parser.add_argument("--runs", type=int, default=11)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as work:
        words = os.path.join(work, "words.txt")
        more = os.path.join(work, "more.txt")
        write_words(words, args.lines, 1)
        write_words(more, 4 * args.lines, 2)

        ours, theirs = os.path.join(work, "ours.txt"), os.path.join(work, "theirs.txt")
        run(args.regview, words, ours)
        run(args.baseline, words, theirs)
        if subprocess.run(["cmp", "-s", ours, theirs]).returncode != 0:
            sys.exit("regview and the baseline print different reports")
        os.remove(ours)
        os.remove(theirs)

        times = {args.regview: [], args.baseline: []}
        for _ in range(args.runs):
            for program in times:
                times[program].append(run(program, words)[0])
        rss = [run(args.regview, words)[1], run(args.regview, more)[1]]

    ours = statistics.median(times[args.regview])
    theirs = statistics.median(times[args.baseline])
    print(f"{args.lines} random words, one per line, to /dev/null; median of {args.runs} runs")
    print(f"{'program':<26}{'seconds':>9}{'lines/s':>14}")
    print(f"{'regview':<26}{ours:>9.3f}{args.lines / ours:>14,.0f}")
    print(f"{'C fgets/strtoul/printf':<26}{theirs:>9.3f}{args.lines / theirs:>14,.0f}")
    print(f"regview is {theirs / ours:.1f} times as fast")
    print(f"regview maximum resident size: {rss[0]} KiB for {args.lines} lines, "
          f"{rss[1]} KiB for {4 * args.lines} lines")
    return 0


if __name__ == "__main__":
    sys.exit(main())
