#!/usr/bin/env python3
"""Pairs <Operation>/Library with <Operation>/Handwritten in register_bench
and prints the median CPU time of each and, apart, the median of their
per-round ratios.

Each round runs the two benchmarks of one operation back to back, in random
order, in one process, so that both see the same machine state; the ratio
of each round is taken, and the median over all rounds is reported.

usage: compare.py BENCH_BINARY [--rounds N] [--min-time SECONDS] [--limit RATIO]
Exits 1 when a median ratio is above --limit (default: report only)."""
import argparse
import json
import statistics
import subprocess
import sys


def run(binary, *flags):
    return subprocess.run([binary, *flags], check=True, capture_output=True, text=True).stdout


def operations(binary):
    names = run(binary, "--benchmark_list_tests=true").split()
    return list(dict.fromkeys(name.rsplit("/", 1)[0] for name in names))


def round_of(binary, op, min_time):
    out = run(binary, f"--benchmark_filter=^{op}/(Library|Handwritten)$",
              f"--benchmark_min_time={min_time}", "--benchmark_min_warmup_time=0.02",
              "--benchmark_enable_random_interleaving=true", "--benchmark_format=json")
    times = {b["name"].rsplit("/", 1)[1]: b["cpu_time"] for b in json.loads(out)["benchmarks"]}
    return times["Library"], times["Handwritten"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--rounds", type=int, default=31)
    parser.add_argument("--min-time", type=float, default=0.05)
    parser.add_argument("--limit", type=float)
    args = parser.parse_args()

    # Two medians of times, then a median of ratios: the last column is not
    # the first divided by the second, so the headings keep them apart.
    print(f"{'':<16}{'median CPU time (ns)':^28}{'median of per-round':>24}")
    print(f"{'Operation':<16}{'Library':>14}{'Handwritten':>14}{'Library/Handwritten':>24}")
    over = []
    for op in operations(args.binary):
        rounds = [round_of(args.binary, op, args.min_time) for _ in range(args.rounds)]
        lib = statistics.median(r[0] for r in rounds)
        hand = statistics.median(r[1] for r in rounds)
        ratio = statistics.median(r[0] / r[1] for r in rounds)
        print(f"{op:<16}{lib:>14.1f}{hand:>14.1f}{ratio:>24.3f}")
        if args.limit is not None and ratio > args.limit:
            over.append(op)
    print(f"{args.rounds} rounds; CPU time per iteration (4096 words; Report: one report).")
    print("The ratio is the median of each round's own ratio, not the two medians divided.")
    if over:
        print(f"above {args.limit}: {', '.join(over)}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
