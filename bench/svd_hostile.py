#!/usr/bin/env python3
"""Times regview on SVD files made to cost memory or time, against one bare
expat pass over each file (svd_expat_floor), run the same way in turn.

Each file either loads, in time in proportion to what it expands to and in
at most 64 bytes per byte of the file, 300 per register or field it
expands to and 64 MB, or is refused (exit 2, FILE:LINE) in under 2 s. For
each: its size, what regview made of it, the medians of RUNS runs of
regview and of the floor and their ratio, regview's maximum resident size
and the bound, and whether both goals hold.

usage: svd_hostile.py REGVIEW FLOOR MAX_RSS [--runs R]"""
import argparse
import os
import statistics
import subprocess
import tempfile
import time

MB = 1 << 20


def device(registers, before="", peripheral="P"):
    return (before + "<device><name>D</name><peripherals>\n<peripheral><name>" + peripheral +
            "</name><baseAddress>0</baseAddress><registers>\n" + registers +
            "</registers></peripheral>\n</peripherals></device>\n")


def register(name, offset, inside="", attributes=""):
    return (f"<register{attributes}><name>{name}</name><addressOffset>{offset}</addressOffset>"
            f"{inside}</register>\n")


def cases():
    """(name, the file's text, elements it expands to, the operands to run)"""
    many = "".join(register(f"R{i}", 4 * i) for i in range(5000))
    yield ("DTD attribute default, 1 MB x 5,000 registers",
           device(many, '<!DOCTYPE device [<!ATTLIST register derivedFrom CDATA "' + "x" * MB +
                  '">]>\n'), 5000, ["--list"])
    yield ("internal entity of 290 bytes, 300,000 times",
           device(register("R", 0, "<description>" + "&a;" * 300000 + "</description>"),
                  '<!DOCTYPE device [<!ENTITY a "' + "y" * 290 + '">]>\n'), 1, ["--list"])
    name = "N" * 2000
    yield ("names of 2,000 bytes over a dim of 900,000",
           "<device><name>D</name><peripherals>\n<peripheral><name>" + name +
           "</name><baseAddress>0</baseAddress><registers>\n<cluster><name>" + name +
           "</name><addressOffset>0</addressOffset><register><dim>900000</dim>"
           "<dimIncrement>4</dimIncrement><name>R[%s]</name><addressOffset>0</addressOffset>"
           "</register></cluster>\n</registers></peripheral>\n</peripherals></device>\n",
           900002, ["--list"])
    base = "".join(register(f"R{i}", 4 * i) for i in range(10000))
    derived = "".join(f'<peripheral derivedFrom="B"><name>C{i}</name><baseAddress>{(i + 1) << 20}'
                      f"</baseAddress></peripheral>\n" for i in range(5000))
    yield ("5,000 copies of a base of 10,000 registers",
           "<device><name>D</name><peripherals>\n<peripheral><name>B</name><baseAddress>0"
           "</baseAddress><registers>" + base + "</registers></peripheral>\n" + derived +
           "</peripherals></device>\n", 10000 * 5001, ["--list"])
    fields = ("<field><name>F0</name><bitRange>[0:0]</bitRange><enumeratedValues><name>E</name>"
              "<enumeratedValue><name>A</name><value>0</value></enumeratedValue>"
              "</enumeratedValues></field>\n")
    fields += "".join(f'<field><name>F{i}</name><bitRange>[0:0]</bitRange>'
                      f'<enumeratedValues derivedFrom="E"/></field>\n' for i in range(1, 100000))
    yield ("values derived by name in 100,000 fields",
           device(register("R", 0, "<fields>" + fields + "</fields>")), 100001, ["--list"])
    index = ",".join(f"I{i}" for i in range(3000))
    lists = "".join(f"<register><dim>3000</dim><dimIncrement>4</dimIncrement><dimIndex>{index}"
                    f"</dimIndex><name>T{t}_%s</name><addressOffset>{t << 16}</addressOffset>"
                    f"</register>\n" for t in range(60))
    lists += "".join(f'<register derivedFrom="T59_I{i}"><name>D{i}</name></register>\n'
                     for i in range(3000))
    yield ("3,000 bases named in lists of 3,000 entries",
           device(lists), 60 * 3000 + 3000, ["--list"])
    values = "".join(f"<enumeratedValue><name>V{i}</name><value>{i % 256}</value>"
                     f"</enumeratedValue>" for i in range(10000))
    yield ("decoding a field array of 10,000 fields with 10,000 values",
           device(register("R", 0, "<fields><field><dim>10000</dim><dimIncrement>0</dimIncrement>"
                                   "<name>F%s</name><bitRange>[7:0]</bitRange><enumeratedValues>" +
                           values + "</enumeratedValues></field></fields>")),
           10001, ["P.R", "0x5"])
    yield ("a derivedFrom of 9 MB", device(register("R", 0, "", ' derivedFrom="' + "z" * (9 * MB) +
                                                    '"')), 1, ["--list"])
    yield ("a base named among an array of 999,998 registers",
           device("<register><dim>999998</dim><dimIncrement>4</dimIncrement><name>R[%s]</name>"
                  "<addressOffset>0</addressOffset></register>\n"
                  '<register derivedFrom="R[123456]"><name>S</name></register>\n'),
           999999, ["--list", "P.S"])
    yield ("an array of 999,999 registers",
           device("<register><dim>999999</dim><dimIncrement>4</dimIncrement><name>R[%s]</name>"
                  "<addressOffset>0</addressOffset><fields><field><name>F</name>"
                  "<bitRange>[3:0]</bitRange></field></fields></register>\n"),
           2 * 999999, ["--list", "P.R*"])


def run(command):
    start = time.perf_counter()
    done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                          check=False)
    return time.perf_counter() - start, done


def main():
    parser = argparse.ArgumentParser(
        description=__doc__.split("\n\nusage:")[0],
        formatter_class=argparse.RawDescriptionHelpFormatter)
    for name, about in (("regview", "the regview program"),
                        ("floor", "the svd_expat_floor program"),
                        ("max_rss", "the max_rss program")):
        parser.add_argument(name, help=about)
    parser.add_argument("--runs", type=int, default=5, help="runs of each program (5)")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as work:
        for name, text, elements, operands in cases():
            file = os.path.join(work, "hostile.svd")
            with open(file, "w", encoding="utf-8") as out:
                out.write(text)
            size = os.path.getsize(file)
            command = [args.regview, "--svd", file] + operands
            times, floors = [], []
            for _ in range(args.runs):
                seconds, done = run(command)
                times.append(seconds)
                floors.append(run([args.floor, file])[0])
            _, measured = run([args.max_rss] + command)
            rss = int(measured.stderr.split()[-1]) * 1024
            refused = done.returncode == 2
            said = done.stderr.strip().splitlines()[0] if refused else "loaded"
            median, floor = statistics.median(times), statistics.median(floors)
            bound = 64 * size + 300 * elements + 64 * MB
            holds = rss <= bound and (not refused or (median < 2 and ":" in said.split(": ")[1]))
            print(f"{name}: {size:,} bytes")
            print(f"  {said[:110]}")
            print(f"  regview median {median * 1000:8.1f} ms, floor {floor * 1000:8.1f} ms, "
                  f"ratio {median / floor:.2f}")
            print(f"  resident {rss / MB:7.1f} MB, bound {bound / MB:7.1f} MB: "
                  f"{'holds' if holds else 'FAILS'}")


if __name__ == "__main__":
    main()
