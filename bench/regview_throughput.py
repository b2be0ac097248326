#!/usr/bin/env python3
"""Times regview's stream mode against baseline_regview, a plain C program
built on fgets, strtoul and printf that prints the same reports.

Both decode the same random words, one per line, to /dev/null; each run of
one is followed by a run of the other, and the median of the runs is taken.
It prints lines per second for each and their ratio, and the maximum
resident size of each for N and for 4N lines, measured by MAX_RSS
(bench/max_rss.c); regview's must not grow with the input.

usage: regview_throughput.py REGVIEW BASELINE MAX_RSS [--lines N] [--runs R]"""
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
    """Seconds of one run."""
    with open(words, "rb") as stdin, open(output, "wb") as stdout:
        start = time.perf_counter()
        subprocess.run([program], stdin=stdin, stdout=stdout, check=True)
        return time.perf_counter() - start


def max_rss(launcher, program, words):
    """Maximum resident size (KiB) of one run, as the launcher measures it."""
    with open(words, "rb") as stdin:
        done = subprocess.run([launcher, program], stdin=stdin, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, text=True, check=True)
    return int(done.stderr.split()[-1])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("regview")
    parser.add_argument("baseline")
    parser.add_argument("max_rss")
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
                times[program].append(run(program, words))
        rss = {program: [max_rss(args.max_rss, program, words), max_rss(args.max_rss, program, more)]
               for program in times}

    ours = statistics.median(times[args.regview])
    theirs = statistics.median(times[args.baseline])
    print(f"{args.lines} random words, one per line, to /dev/null; median of {args.runs} runs")
    print(f"{'program':<26}{'seconds':>9}{'lines/s':>14}")
    print(f"{'regview':<26}{ours:>9.3f}{args.lines / ours:>14,.0f}")
    print(f"{'C fgets/strtoul/printf':<26}{theirs:>9.3f}{args.lines / theirs:>14,.0f}")
    print(f"regview is {theirs / ours:.1f} times as fast")
    for name, program in (("regview", args.regview), ("C program", args.baseline)):
        print(f"{name} maximum resident size: {rss[program][0]} KiB for {args.lines} lines, "
              f"{rss[program][1]} KiB for {4 * args.lines} lines")
    # A few pages come and go from run to run; growth with the input would
    # be megabytes.
    if rss[args.regview][1] > rss[args.regview][0] + 512:
        print("regview's resident size grew with its input", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
