#!/usr/bin/env python3
"""regview's pages (--html) and drawings (--svg) in headless Chromium.

  page_test.py --regview REGVIEW --chromium CHROMIUM --chromedriver DRIVER
               --svd-dir tests/svd --large large.svd --uart cmsdk_uart.svd
               --work DIR [TEST...]

Each test makes the pages and drawings it needs with REGVIEW, opens them
and checks what the browser shows; after each, the console must hold no
warning or error and no request may have left for anything but the file.
TEST names a test of PageTest, as unittest does (PageTest.test_search).
"""
import argparse
import io
import json
import os
import random
import subprocess
import sys
import time
import unittest
import urllib.parse

from selenium.common.exceptions import NoAlertPresentException
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

from browser import Browser

ARGS = None
NO_NAME = "\u2013"


def regview(*args, stdin=""):
    done = subprocess.run([ARGS.regview, *args], input=stdin.encode(), capture_output=True,
                          check=False)
    if done.returncode != 0:
        raise AssertionError(f"regview {' '.join(args)}: exit {done.returncode}: "
                             f"{done.stderr.decode(errors='replace')}")
    return done.stdout.decode()


def svd(name):
    return os.path.join(ARGS.svd_dir, name)


PAGES = {}


def page_of(svd_file):
    """The page of a file, written into the work folder once a run."""
    if svd_file not in PAGES:
        out = os.path.join(ARGS.work, os.path.basename(svd_file) + ".html")
        with open(out, "w", encoding="utf-8") as page:
            page.write(regview("--svd", svd_file, "--html"))
        PAGES[svd_file] = out
    return PAGES[svd_file]


def registers_of(svd_file):
    """Each register's path, address and size, as --list gives them."""
    found = []
    for line in regview("--svd", svd_file, "--list").splitlines():
        path, address, size = line.split()[:3]
        found.append((path, int(address, 16), int(size)))
    return found


def reports(svd_file, cases):
    """regview --json for each (path, word)."""
    text = regview("--svd", svd_file, "--json",
                   stdin="".join(f"{path} {word:#x}\n" for path, word in cases))
    return [json.loads(line) for line in text.splitlines()]


def luminance(rgb):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


# Shows each register and word of a list in turn, and collects what the
# view then shows: through the page's own address (#PATH or #PATH=WORD),
# once the page has handled the change, or, for another word of the
# register shown, through the value box, as a paste would put it there.
# The address gives the word in decimal, which the page writes in hex, so
# that each address differs from the one before.
SHOW_EACH = """
const [cases, collect, done] = [arguments[0], COLLECT, arguments[1]];
const out = [];
const step = (i) => {
  if (i === cases.length) { done(out); return; }
  const [path, word, typed] = cases[i];
  if (typed) {
    const box = document.querySelector('#view .in input');
    box.value = word;
    box.dispatchEvent(new InputEvent('input', {bubbles: true, inputType: 'insertFromPaste'}));
    out.push(collect());
    step(i + 1);
    return;
  }
  const hash = '#' + encodeURIComponent(path) + (word === null ? '' : '=' + word);
  if (location.hash === hash) { out.push(collect()); step(i + 1); return; }  // shown already
  window.addEventListener('hashchange', () => { out.push(collect()); step(i + 1); }, {once: true});
  location.hash = hash;
};
step(0);
"""

# What the view shows of the register in it.
COLLECT_DECODE = """() => {
  const view = document.getElementById('view');
  const svg = view.querySelector('svg');
  const texts = (selector) => Array.from(svg.querySelectorAll(selector), (t) => [t.dataset.f ?? t.dataset.m, t.textContent]);
  return {
    path: view.querySelector('h2').textContent,
    word: svg.querySelector('.w').textContent,
    rows: Array.from(view.querySelectorAll('tbody tr'), (tr) => [tr.querySelector('th').textContent, tr.querySelector('.x').textContent, tr.querySelector('.e').textContent]),
    values: texts('text.v'), names: texts('tspan.e'), bits: texts('text.b'),
  };
}"""

# Whether each name and value of the drawing in view lies inside its box
# and the drawing, as the browser laid them out: the problems, as text.
COLLECT_FIT = """() => {
  const svg = document.querySelector('#view svg') || document.documentElement;
  const inside = (a, b) => a.left >= b.left - 0.5 && a.right <= b.right + 0.5 && a.top >= b.top - 0.5 && a.bottom <= b.bottom + 0.5;
  const whole = svg.getBoundingClientRect();
  const problems = [];
  for (const name of svg.querySelectorAll('text.c')) {
    const box = name.previousElementSibling;
    if (!inside(name.getBoundingClientRect(), box.getBoundingClientRect())) problems.push('name ' + name.textContent + ' leaves its box');
  }
  for (const text of svg.querySelectorAll('text')) {
    if (!inside(text.getBoundingClientRect(), whole)) problems.push('text ' + text.textContent + ' leaves the drawing');
  }
  return problems;
}"""

# Each text of the drawing in view, its colour and that of what lies under
# its middle: the background, a field's box or the shading.
COLLECT_COLOURS = """() => {
  const svg = document.querySelector('#view svg') || document.documentElement;
  svg.scrollIntoView({block: 'start'});
  const rgb = (c) => c.match(/[0-9.]+/g).slice(0, 3).map(Number);
  const out = [];
  for (const text of svg.querySelectorAll('text, tspan')) {
    if (text.textContent.trim() === '') continue;
    const r = text.getBoundingClientRect();
    const under = document.elementsFromPoint(r.left + r.width / 2, r.top + r.height / 2).find((e) => e.tagName === 'rect');
    out.push([text.textContent, rgb(getComputedStyle(text).fill), rgb(getComputedStyle(under).fill)]);
  }
  return out;
}"""

# The elements of a drawing as the browser has them: name, class, the
# attributes that place them, and their own text.
COLLECT_DRAWING = """(svg) => Array.from(svg.querySelectorAll('*'), (e) => [
  e.tagName, e.getAttribute('class'),
  ...['x', 'y', 'width', 'height', 'transform', 'd', 'data-m', 'data-f', 'data-t'].map((a) => e.getAttribute(a)),
  Array.from(e.childNodes).filter((n) => n.nodeType === 3).map((n) => n.data).join('')])"""


class PageTest(unittest.TestCase):
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        cls.browser = Browser(ARGS.chromium, ARGS.chromedriver)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()

    def tearDown(self):
        self.assertEqual(self.browser.problems(), [])

    def open(self, page, fragment=""):
        self.browser.open(page, fragment)
        WebDriverWait(self.browser.driver, 30).until(
            lambda d: d.execute_script("return document.readyState") == "complete")

    def show_each(self, cases, collect):
        self.browser.driver.set_script_timeout(300)
        # The page's policy allows no eval: the collecting function is part
        # of the script that the driver runs.
        return self.browser.run_async(SHOW_EACH.replace("COLLECT", collect), cases)

    def shown(self):
        return self.browser.run("return (" + COLLECT_DECODE + ")()")

    def type_value(self, text):
        """Types `text` over what the value box holds, a key at a time."""
        box = self.browser.driver.find_element(By.CSS_SELECTOR, "#view .in input")
        box.send_keys(Keys.CONTROL, "a")
        box.send_keys(text or Keys.BACKSPACE)
        return box

    def paste_value(self, text):
        """Puts `text` in the value box at once, as a paste does."""
        return self.browser.run("""
          const box = document.querySelector('#view .in input');
          box.focus();
          box.value = arguments[0];
          box.dispatchEvent(new InputEvent('input', {bubbles: true, inputType: 'insertFromPaste'}));
          return box;""", text)

    def expect_decoded(self, case, report, got):
        """The view of one register and word against regview's report."""
        path, word = case
        size = report["size"]
        self.assertEqual(got["path"], path)
        self.assertEqual(got["word"], f"0x{word:0{size // 4}X}")
        fields = report["fields"]
        self.assertEqual(len(got["rows"]), len(fields), path)
        for i, (row, field) in enumerate(zip(got["rows"], fields)):
            name, value, value_name = row
            self.assertEqual(name, field["name"], path)
            self.assertEqual(int(value, 0), field["value"], f"{path} {name} of {word:#x}")
            self.assertEqual(value_name, field["enum"] or "", f"{path} {name} of {word:#x}")
            drawn = [v for f, v in got["values"] if f == str(i)]
            self.assertEqual(drawn, [value] if field["lsb"] < size else [], f"{path} {name}")
            named = [v for f, v in got["names"] if f == str(i)]
            if named:
                self.assertEqual(named, [field["enum"] or NO_NAME], f"{path} {name}")
        for mask, bits in got["bits"]:
            mask = int(mask, 16)
            expected = "".join("1" if word >> b & 1 else "0" for b in range(63, -1, -1) if mask >> b & 1)
            self.assertEqual(bits, expected, path)

    def test_the_page_decodes_every_field_as_regview_does(self):
        rng = random.Random(21)
        # Random registers, ten random words each: the first by the address,
        # the others typed; a fifth of the words with few bits set, where
        # named values lie.
        # And words that show how names join, in drawing.svd: two names of
        # one value and two patterns in a narrow field, an exact value and
        # two patterns in a wide one.
        joined = {svd("drawing.svd"): [("DRAW.R16", 0x0300), ("DRAW.R16", 0x0B00),
                                       ("DRAW.R64", 0x8001 << 48), ("DRAW.R64", 0x1234 << 48),
                                       ("DRAW.R64", 0x8003 << 48)]}
        for name, count in ((ARGS.large, 1000), (svd("drawing.svd"), 150),
                            (svd("regview.svd"), 100), (svd("forms.svd"), 100),
                            (svd("values.svd"), 100)):
            registers = registers_of(name)
            cases = list(joined.get(name, []))
            steps = [[path, str(word), False] for path, word in cases]
            while len(cases) < count + len(joined.get(name, [])):
                path, _, size = rng.choice(registers)
                for n in range(10):
                    word = rng.getrandbits(size)
                    if rng.random() < 0.2:
                        word &= rng.getrandbits(size) & rng.getrandbits(size)
                    cases.append((path, word))
                    steps.append([path, str(word) if n == 0 else hex(word), n != 0])
            expected = reports(name, cases)
            self.open(page_of(name))
            got = self.show_each(steps, COLLECT_DECODE)
            self.assertEqual(len(got), len(cases))
            for case, report, seen in zip(cases, expected, got):
                self.expect_decoded(case, report, seen)

    def test_search_finds_by_path_address_and_field_name(self):
        registers = registers_of(ARGS.large)
        fields = {r["register"]: [f["name"] for f in r["fields"]]
                  for r in reports(ARGS.large, [(p, 0) for p, _, _ in registers])}
        self.open(page_of(ARGS.large))
        search = self.browser.driver.find_element(By.ID, "q")

        def expected(query):
            q = query.strip().lower()
            found = set()
            for path, address, _ in registers:
                digits = f"{address:08x}"
                hit = (q in path.lower() or any(q in f.lower() for f in fields[path])
                       or (q.startswith("0x") and all(c in "0123456789abcdef" for c in q[2:])
                           and len(q) > 2 and digits.startswith(q[2:]))
                       or (q != "" and all(c in "0123456789abcdef" for c in q) and q in digits))
                if hit:
                    found.add(path)
            return found

        for query in ("PRE18", "0x4000", "0x400030", "ch[2].conf", "1f0", "no such thing", ""):
            search.clear()
            if query:
                search.send_keys(query)
            else:  # clear() sends no input event
                self.browser.run("const q = document.getElementById('q'); q.value = '';"
                                 "q.dispatchEvent(new Event('input'));")
            shown = self.browser.run("""
              return Array.from(document.querySelectorAll('#list a:not([hidden])'),
                (a) => decodeURIComponent(a.getAttribute('href').slice(1)));""")
            want = expected(query)
            self.assertEqual(set(shown), want, query)
            if query != "" and want:
                self.assertEqual(len(shown), len(want), query)
            count = self.browser.driver.find_element(By.ID, "count").text
            self.assertEqual(count, f"{len(want)} register{'' if len(want) == 1 else 's'}")
            open_groups = self.browser.run("""
              return Array.from(document.querySelectorAll('#list details'),
                (d) => [d.open, d.hidden, d.querySelector('a:not([hidden])') !== null]);""")
            for is_open, hidden, any_shown in open_groups:
                self.assertEqual(hidden, not any_shown, query)
                if query != "":
                    self.assertEqual(is_open, any_shown, query)
        self.assertEqual(len(expected("")), len(registers))

    def test_the_value_box_bits_and_value_names_change_the_word(self):
        self.open(page_of(ARGS.uart), "UART0.CTRL")
        word = lambda: self.shown()["word"]  # noqa: E731
        self.assertEqual(word(), "0x00000000")
        for typed, shown in (("0x3", "0x00000003"), ("0b10001", "0x00000011"), (" 12 ", "0x0000000C"),
                             ("0XfF", "0x000000FF")):
            box = self.type_value(typed)
            self.assertEqual(word(), shown, typed)
            self.assertIsNone(box.get_attribute("aria-invalid"))
            WebDriverWait(self.browser.driver, 5).until(
                lambda d: d.execute_script("return location.hash") == "#UART0.CTRL=" + shown)
        rows = {r[0]: r[1] for r in self.shown()["rows"]}
        self.assertEqual(rows["TXEN"], "1")
        self.assertEqual(rows["HSTM"], "1")
        # Typed at once, as pasted: each key of them would make a word first.
        for bad in ("0xZZ", "-1", "0x100000000", "", "1_000"):
            box = self.paste_value(bad)
            self.assertEqual(box.get_attribute("aria-invalid"), "true", bad)
            self.assertNotEqual(self.browser.driver.find_element(By.CSS_SELECTOR, "#view .in output").text, "")
            self.assertEqual(word(), "0x000000FF", "a bad value leaves the word as it was")

        # A click on a bit toggles it: bit 6 (HSTM), then bit 31, which no
        # field covers, twice.
        def click_bit(bit, row_top=31):
            centre = self.browser.run("""
              const svg = document.querySelector('#view svg');
              const row = Array.from(svg.querySelectorAll('g.r')).find((g) => g.dataset.t === arguments[1]);
              row.scrollIntoView({block: 'center'});
              const box = row.getBoundingClientRect();
              const at = svg.createSVGPoint();
              at.x = Number(svg.dataset.x) + (Number(arguments[1]) - arguments[0] + 0.5) * Number(svg.dataset.c);
              const p = at.matrixTransform(svg.getScreenCTM());
              return [p.x, box.bottom - 5];""", bit, str(row_top))
            self.browser.click_at(*centre)

        click_bit(6)
        self.assertEqual(word(), "0x000000BF")
        click_bit(31)
        self.assertEqual(word(), "0x800000BF")
        click_bit(31)
        self.assertEqual(word(), "0x000000BF")

        # A value name composes the word: STATE's TXBF and RXBF.
        self.browser.run("location.hash = 'UART0.STATE'")
        WebDriverWait(self.browser.driver, 10).until(lambda d: self.shown()["path"] == "UART0.STATE")
        selects = self.browser.driver.find_elements(By.CSS_SELECTOR, "#view tbody select")
        by_field = {s.find_element(By.XPATH, "../..").find_element(By.TAG_NAME, "th").text: s
                    for s in selects}
        Select(by_field["TXBF"]).select_by_visible_text("Full")
        self.assertEqual(word(), "0x00000001")
        Select(by_field["RXBF"]).select_by_visible_text("Full")
        self.assertEqual(word(), "0x00000003")
        Select(by_field["TXBF"]).select_by_visible_text("NotFull")
        self.assertEqual(word(), "0x00000002")
        self.assertEqual(Select(by_field["RXBF"]).first_selected_option.text, "Full")

        # 64 bits: a click in each row toggles a bit of that row.
        self.open(page_of(svd("drawing.svd")), "DRAW.R64=0")
        click_bit(40, 63)
        self.assertEqual(word(), "0x0000010000000000")
        click_bit(3)
        self.assertEqual(word(), "0x0000010000000008")

    def test_the_address_selects_a_register_and_a_word(self):
        self.open(page_of(ARGS.uart), "UART1.CTRL=0x301")
        shown = self.shown()
        self.assertEqual((shown["path"], shown["word"]), ("UART1.CTRL", "0x00000301"))
        link = self.browser.run("""
          const a = document.querySelector('#list a.on');
          return [a.getAttribute('href'), a.parentElement.open];""")
        self.assertEqual(link, ["#UART1.CTRL", True])
        got = self.show_each([["UART0.BAUDDIV", "217"], ["UART2.STATE", None]], COLLECT_DECODE)
        self.assertEqual([(g["path"], g["word"]) for g in got],
                         [("UART0.BAUDDIV", "0x000000D9"), ("UART2.STATE", "0x00000000")])
        # Another register chosen while the address is about to follow a
        # word just typed, its event not yet handled when the address's
        # timer runs (as a busy browser may order them): the register
        # chosen is shown, and the address stays its own.
        self.paste_value("0x5")
        self.browser.run("history.pushState(null, '', '#UART0.STATE')")
        time.sleep(0.5)
        self.browser.run("window.dispatchEvent(new HashChangeEvent('hashchange'))")
        self.assertEqual(self.shown()["path"], "UART0.STATE")
        self.assertRegex(self.browser.run("return location.hash"), r"^#UART0\.STATE(=|$)")
        self.browser.run("location.hash = 'NO.SUCH'")
        WebDriverWait(self.browser.driver, 10).until(
            lambda d: d.find_element(By.ID, "view").text == "No register has the path NO.SUCH.")
        self.browser.run("location.hash = 'UART0.CTRL=0x1FFFFFFFF'")
        WebDriverWait(self.browser.driver, 10).until(lambda d: self.shown()["path"] == "UART0.CTRL")
        box = self.browser.driver.find_element(By.CSS_SELECTOR, "#view .in input")
        self.assertEqual(box.get_attribute("value"), "0x1FFFFFFFF")
        self.assertEqual(box.get_attribute("aria-invalid"), "true")
        self.assertEqual(self.shown()["word"], "0x00000000")
        # A register after the first template, opened by its address: shown
        # once the page is read.
        self.open(page_of(ARGS.large), "COMP3.CH[3].DATA=5")
        WebDriverWait(self.browser.driver, 30).until(lambda d: d.find_elements(By.CSS_SELECTOR, "#view svg"))
        self.assertEqual((self.shown()["path"], self.shown()["word"]), ("COMP3.CH[3].DATA", "0x00000005"))

    def test_the_files_markup_is_text_and_nothing_else_runs_or_loads(self):
        self.open(page_of(svd("markup.svd")))
        with self.assertRaises(NoAlertPresentException):
            self.browser.driver.switch_to.alert.text
        self.assertEqual(self.browser.driver.find_element(By.TAG_NAME, "h1").text, "<b>MARKUP</b>")
        registers = registers_of(svd("markup.svd"))
        for path, _, _ in registers:
            got = self.show_each([[path, None]], COLLECT_DECODE)[0]
            self.assertEqual(got["path"], path)
        names = self.browser.run("""
          return Array.from(document.querySelectorAll('template[data-z]'), (t) =>
            Array.from(t.content.querySelectorAll('tbody th'), (th) => th.textContent));""")
        self.assertEqual(names, [["R\\u202EL\\x7F", "&lt;&amp;", "<!--", "X'onmouseover='alert(2)",
                                  "A]]>B"], ["</template>"]])
        self.assertEqual(self.browser.run("""
          return [document.scripts.length,
                  document.querySelectorAll('img, iframe, object, embed, [onload], [onerror], [onmouseover]').length];"""),
                         [1, 0])
        # What the policy forbids: markup made from a string, and any load.
        outcome = self.browser.run_async("""
          const done = arguments[arguments.length - 1];
          const violations = [];
          document.addEventListener('securitypolicyviolation', (e) => violations.push(e.violatedDirective));
          let assigned = 'allowed';
          try { document.getElementById('view').innerHTML = '<b>x</b>'; } catch (e) { assigned = e.name; }
          const image = new Image();
          image.src = 'http://127.0.0.1:9/image.png';
          fetch('http://127.0.0.1:9/data').then(() => 'fetched', (e) => e.name).then((fetched) =>
            setTimeout(() => done([assigned, fetched, violations.sort()]), 200));""")
        self.assertEqual(outcome[0], "TypeError")
        self.assertEqual(outcome[1], "TypeError")
        self.assertIn("img-src", outcome[2])
        self.assertIn("connect-src", outcome[2])
        self.assertIn("require-trusted-types-for", outcome[2])
        # Those were refused on purpose; the console tells each, and no
        # request left.
        problems = self.browser.problems()
        self.assertFalse([p for p in problems if p.startswith("request:")], problems)
        self.assertTrue(problems)

    def test_a_screenshot_shows_the_field_boxes(self):
        from PIL import Image

        self.open(page_of(ARGS.uart), "UART0.CTRL=0x5A")
        boxes = self.browser.run("""
          const svg = document.querySelector('#view svg');
          svg.scrollIntoView({block: 'center'});
          return Array.from(svg.querySelectorAll('rect.f, rect.u'), (r) => {
            const b = r.getBoundingClientRect();
            return [r.getAttribute('class'), b.left, b.top, b.right, b.bottom];
          });""")
        shot = Image.open(io.BytesIO(self.browser.driver.get_screenshot_as_png())).convert("RGB")
        self.assertEqual(len([b for b in boxes if b[0] == "f"]), 7)
        self.assertEqual(len([b for b in boxes if b[0] == "u"]), 1)
        # The boxes' edges, which may fall across two pixels, each then half
        # as dark; white and the shading are far lighter.
        dark = lambda p: luminance(p) < 0.6  # noqa: E731
        for kind, left, top, right, bottom in boxes:
            y = round(top + 2)  # above any name
            inside = shot.getpixel((round((left + right) / 2), y))
            if kind == "f":
                self.assertGreater(luminance(inside), 0.95, (kind, left))
            else:
                self.assertTrue(0.5 < luminance(inside) < 0.9, (kind, left, inside))
            for edge in (left, right):
                self.assertTrue(any(dark(shot.getpixel((round(edge) + dx, y))) for dx in (-1, 0)),
                                (kind, edge, [shot.getpixel((round(edge) + dx, y)) for dx in (-1, 0)]))
            for x in range(round(left) + 2, round(right) - 2):  # nothing else dark on that line
                self.assertFalse(dark(shot.getpixel((x, y))), (kind, x))

    def test_no_name_leaves_its_box_and_every_text_is_legible(self):
        # The page of every test file, of the large one and of the firmware's.
        files = sorted(os.path.join(ARGS.svd_dir, f) for f in os.listdir(ARGS.svd_dir)
                       if f.endswith(".svd"))
        self.assertGreater(len(files), 10)
        for name in files + [ARGS.large, ARGS.uart]:
            self.open(page_of(name))
            # The first register of each shape.
            firsts = self.browser.run("""
              const seen = new Set(), out = [];
              for (const a of document.querySelectorAll('#list a')) {
                if (!seen.has(a.dataset.s)) { seen.add(a.dataset.s); out.push([decodeURIComponent(a.getAttribute('href').slice(1)), null]); }
              }
              return out;""")
            self.assertGreater(len(firsts), 0)
            problems = self.show_each(firsts, COLLECT_FIT)
            self.assertEqual([p for p in problems if p], [], name)
            colours = self.show_each(firsts[:40], COLLECT_COLOURS)
            for drawing in colours:
                for text, ink, paper in drawing:
                    self.assertGreaterEqual(contrast(ink, paper), 4.5, (name, text, ink, paper))

    def test_a_drawing_renders_alone_and_is_the_pages_own(self):
        drawn = [(svd("drawing.svd"), p, w) for p, w in (("DRAW.R32", 0xA5), ("DRAW.R8", 0x3C),
                                                       ("DRAW.R16", 0x102), ("DRAW.R64", 1 << 63),
                                                       ("DRAW.SHARED", 0x1F), ("DRAW.NONE", 7))]
        drawn += [(svd("markup.svd"), p, 0x12345678 & ((1 << s) - 1)) for p, _, s in registers_of(svd("markup.svd"))]
        drawn.append((None, None, 0xFFFF1234))  # the configuration register
        for i, (svd_file, path, word) in enumerate(drawn):
            args = ["--svd", svd_file, path, str(word)] if svd_file else [str(word)]
            out = os.path.join(ARGS.work, f"drawing{i}.svg")
            with open(out, "w", encoding="utf-8") as f:
                f.write(regview(*args, "--svg"))
            self.open(out)
            self.assertEqual(self.browser.run(
                "return [document.documentElement.tagName, document.getElementsByTagName('parsererror').length]"),
                ["svg", 0], out)
            self.assertEqual(self.browser.run("return (" + COLLECT_FIT + ")()"), [], out)
            for text, ink, paper in self.browser.run("return (" + COLLECT_COLOURS + ")()"):
                self.assertGreaterEqual(contrast(ink, paper), 4.5, (out, text))
            alone = self.browser.run("return (" + COLLECT_DRAWING + ")(document.documentElement)")
            if svd_file is None:
                continue
            self.open(page_of(svd_file), urllib.parse.quote(path, safe="[]") + f"={word}")
            in_page = self.browser.run("return (" + COLLECT_DRAWING + ")(document.querySelector('#view svg'))")
            alone = [e for e in alone if e[0] != "style"]
            self.assertEqual(in_page, alone, path)
        self.assertEqual(self.browser.problems(), [])


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    for option in ("regview", "chromium", "chromedriver", "svd-dir", "large", "uart", "work"):
        parser.add_argument("--" + option, required=True)
    ARGS, rest = parser.parse_known_args()
    os.makedirs(ARGS.work, exist_ok=True)
    unittest.main(argv=[sys.argv[0], "-v"] + rest)


if __name__ == "__main__":
    main()
