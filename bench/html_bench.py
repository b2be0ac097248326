#!/usr/bin/env python3
"""The page that regview --html writes, for a large device: its size and
the time to write it against the file and the loading alone (html_bench),
and the browser's time from navigation to a drawn first register, in
headless Chromium, medians of RUNS runs each.

The files: the one given (tests' large.svd) and, when the folder SHARED
is there, the largest SVD file in it.

The browser's time runs from the start of navigation to the first frame
after the page has put the first register's drawing in its view, as a
script that the browser runs before the page's own sees it (the page is
not changed for it); the browser starts afresh for each file and is
warmed by one load first.

usage: html_bench.py REGVIEW HTML_BENCH FILE [--shared DIR] [--runs R]
                     [--chromium PATH] [--chromedriver PATH]"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

# The moment the first register is drawn: the first frame after a drawing
# appears in the page's view.
DRAWN = """
new MutationObserver((changes, observer) => {
  if (!document.querySelector('#view svg')) return;
  observer.disconnect();
  requestAnimationFrame(() => setTimeout(() => { window.drawnAt = performance.now(); }, 0));
}).observe(document, {childList: true, subtree: true});
"""


def browser_times(page, runs, chromium, chromedriver):
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                    "browser"))
    from browser import Browser  # noqa: E402  (the tests' own launcher)
    from selenium.webdriver.support.ui import WebDriverWait

    browser = Browser(chromium, chromedriver)
    try:
        browser.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": DRAWN})
        times = []
        for run in range(runs + 1):
            browser.driver.get("about:blank")
            browser.open(page)
            WebDriverWait(browser.driver, 60).until(
                lambda d: d.execute_script("return window.drawnAt !== undefined"))
            if run > 0:  # the first warms the browser
                times.append(browser.run("return window.drawnAt") / 1000)
        problems = browser.problems()
        if problems:
            raise SystemExit(f"{page}: {problems}")
        return times
    finally:
        browser.close()


def largest_svd(folder):
    files = [os.path.join(folder, f) for f in os.listdir(folder) if f.endswith(".svd")]
    return max(files, key=os.path.getsize) if files else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\nusage:")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("regview", help="the regview program")
    parser.add_argument("html_bench", help="the html_bench program")
    parser.add_argument("file", help="an SVD file (the tests' large.svd)")
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--shared", default=os.path.join(here, "..", "..", "shared", "svd"),
                        help="a folder of vendor SVD files, the largest of which is measured "
                             "too (default: ../shared/svd beside the clone)")
    parser.add_argument("--runs", type=int, default=11, help="runs of each measurement (11)")
    parser.add_argument("--chromium", default=shutil.which("chromium"))
    parser.add_argument("--chromedriver", default=shutil.which("chromedriver"))
    args = parser.parse_args()

    files = [args.file]
    if os.path.isdir(args.shared) and largest_svd(args.shared):
        files.append(largest_svd(args.shared))
    else:
        print(f"({args.shared} is not there: the test file alone)", flush=True)
    with tempfile.TemporaryDirectory() as work:
        for file in files:
            subprocess.run([args.html_bench, file, str(args.runs)], check=True)
            page = os.path.join(work, os.path.basename(file) + ".html")
            with open(page, "wb") as out:
                subprocess.run([args.regview, "--svd", file, "--html"], stdout=out, check=True)
            if not (args.chromium and args.chromedriver):
                print("  the browser's time: no chromium or chromedriver", flush=True)
                continue
            try:
                times = browser_times(page, args.runs, args.chromium, args.chromedriver)
            except ImportError as e:
                print(f"  the browser's time: {e} (python3-selenium, for /usr/bin/python3)",
                      flush=True)
                continue
            print(f"  navigation to a drawn first register: median {statistics.median(times) * 1000:.0f} ms"
                  f" (goal: under 1 s), from {min(times) * 1000:.0f} to {max(times) * 1000:.0f} ms,"
                  f" {args.runs} runs", flush=True)


if __name__ == "__main__":
    main()
