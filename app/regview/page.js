// The script of regview's page (see html.hpp): the search of the list, and
// the register shown, from its template. It changes only the text of the
// drawing and the table (the path, the address, the word's bits, each
// field's value and its name) and never makes markup from text.
'use strict';
(() => {
  const list = document.getElementById('list');
  const view = document.getElementById('view');
  const search = document.getElementById('q');
  const count = document.getElementById('count');
  const links = Array.from(list.getElementsByTagName('a'));
  const NO_NAME = '\u2013';

  const decode = (text) => {
    try {
      return decodeURIComponent(text);
    } catch {
      return text;
    }
  };
  const pathOf = (link) => decode(link.getAttribute('href').slice(1));
  const paths = links.map(pathOf);
  // Of two registers of one path (a flaw some files have), the first, as
  // regview takes it.
  const byPath = new Map();
  links.forEach((link, i) => {
    if (!byPath.has(paths[i])) byPath.set(paths[i], link);
  });
  const lowerPaths = paths.map((p) => p.toLowerCase());

  const big = (digits) => BigInt('0x' + digits);
  const hex = (value, digits) => '0x' + value.toString(16).toUpperCase().padStart(digits, '0');
  const ones = (bits) => (1n << BigInt(bits)) - 1n;

  // A number as regview reads it: decimal, 0x hexadecimal or 0b binary,
  // in either case; null for anything else.
  function parse(text) {
    const t = text.trim();
    return /^(0[xX][0-9a-fA-F]+|0[bB][01]+|[0-9]+)$/.test(t) ? BigInt(t) : null;
  }

  // A field's value as regview's report shows it: up to 3 bits in
  // decimal, a wider field in hex with a digit for every 4 bits.
  const valueText = (field, v) =>
    field.width > 3 ? hex(v, Math.ceil(field.width / 4)) : v.toString();

  // The name a value is shown with, as regview's report gives it: those of
  // the values that are it exactly, joined by '|' in the file's order, then
  // those of the patterns (values with bits that may be anything) that
  // match it: all of them, joined after, in a field that joins them
  // (data-j), else the first alone, and only if no exact value names it;
  // else the first default's; '' if none.
  function nameOf(field, v) {
    const names = [];
    for (const e of field.read) if (e.exact && (e.value & field.max) === v) names.push(e.name);
    for (const e of field.read) {
      if (!e.pattern || (v & e.care) !== (e.value & e.care)) continue;
      if (!field.joins && names.length > 0) break;
      names.push(e.name);
    }
    if (names.length > 0) return names.join('|');
    const fallback = field.read.find((e) => e.isDefault);
    return fallback ? fallback.name : '';
  }

  // The fields of a register, from its table, and where the drawing shows them.
  function fieldsOf(content, svg) {
    const inDrawing = (selector, i) => Array.from(svg.querySelectorAll(`${selector}[data-f="${i}"]`));
    return Array.from(content.querySelectorAll('tbody tr'), (row, i) => {
      const width = Number(row.dataset.w);
      const max = ones(width);
      const read = Array.from(row.querySelectorAll('ul.r > li'), (item) => {
        const value = big(item.dataset.v);
        const care = item.dataset.c === undefined ? ones(64) : big(item.dataset.c);
        const isDefault = item.dataset.d !== undefined;
        // A value with bits past the field is never read.
        const named = !isDefault && (value & care & ~max) === 0n;
        return {
          value,
          care,
          isDefault,
          exact: named && (care & max) === max,
          pattern: named && (care & max) !== max,
          name: item.children[1].textContent,
        };
      });
      return {
        lsb: BigInt(row.dataset.l),
        width,
        max,
        joins: row.dataset.j !== undefined,
        read,
        select: row.querySelector('select'),
        value: row.querySelector('.x'),
        name: row.querySelector('.e'),
        drawnValues: inDrawing('.v', i),
        drawnNames: inDrawing('.e', i),
      };
    });
  }

  let shown = null; // the register in view

  // The templates that follow the script are read after it runs: a
  // register whose template is still to come is shown once they are all in.
  function whenRead(action) {
    shown = null;
    if (document.readyState !== 'loading') {
      view.textContent = 'This page has no template for that register.';
      return;
    }
    view.textContent = 'Reading the page\u2026';
    document.addEventListener('DOMContentLoaded', action, { once: true });
  }

  // Shows a register holding its reset value, or the word `text` gives.
  function show(link, text) {
    const template = document.getElementById('s' + link.dataset.s);
    if (!template) {
      whenRead(() => show(link, text));
      return;
    }
    const content = template.content.cloneNode(true);
    const path = pathOf(link);
    const svg = content.querySelector('svg');
    svg.before(document.getElementById('box').content.cloneNode(true));
    const table = content.querySelector('table');
    if (table) table.prepend(document.getElementById('head').content.querySelector('thead').cloneNode(true));
    content.querySelector('h2').textContent = path;
    content.querySelector('.m .a').textContent = link.dataset.a;
    svg.querySelector('.p').textContent = path;
    const address = svg.querySelector('.a');
    if (address) address.textContent = link.dataset.a;
    const size = Number(template.dataset.z);
    shown = {
      link,
      size,
      mask: ones(size),
      word: big(template.dataset.r),
      svg,
      input: content.querySelector('.in input'),
      output: content.querySelector('.in output'),
      wordText: svg.querySelector('.w'),
      bits: Array.from(svg.querySelectorAll('text.b'), (text) => {
        const mask = big(text.dataset.m);
        const positions = [];
        for (let bit = 63n; bit >= 0n; --bit) if ((mask >> bit) & 1n) positions.push(bit);
        return { text, positions };
      }),
      fields: fieldsOf(content, svg),
    };
    for (const other of list.querySelectorAll('a.on')) other.classList.remove('on');
    link.classList.add('on');
    link.parentElement.open = true;
    view.replaceChildren(content);
    const result = text === undefined ? { word: shown.word } : typed(text);
    render(result.word ?? shown.word);
    if (result.word === undefined) {
      shown.input.value = text;
      complain(result.why);
    }
    link.scrollIntoView({ block: 'nearest' });
  }

  function complain(why) {
    shown.input.setAttribute('aria-invalid', 'true');
    shown.output.textContent = why;
  }

  // The drawing and the table for `word`, and the page's address with it.
  function render(word) {
    const s = shown;
    s.word = word;
    const text = hex(word, s.size / 4);
    s.wordText.textContent = text;
    for (const b of s.bits) {
      let bits = '';
      for (const bit of b.positions) bits += (word >> bit) & 1n ? '1' : '0';
      b.text.textContent = bits;
    }
    for (const field of s.fields) {
      const v = (word >> field.lsb) & field.max;
      const value = valueText(field, v);
      const name = nameOf(field, v);
      field.value.textContent = value;
      field.name.textContent = name;
      for (const e of field.drawnValues) e.textContent = value;
      for (const e of field.drawnNames) e.textContent = name === '' ? NO_NAME : name;
      if (field.select) {
        const digits = v.toString(16).toUpperCase();
        const option = Array.from(field.select.options).find((o) => o.value === digits);
        field.select.value = option ? digits : '';
      }
    }
    if (document.activeElement !== s.input) s.input.value = text;
    s.input.removeAttribute('aria-invalid');
    s.output.textContent = '';
    keepAddress();
  }

  // The page's address follows the word a moment after it stops changing,
  // so that typing or clicking fast does not flood the history; but not
  // over an address that changed since the page last read or wrote it (a
  // link followed, whose event has not come yet).
  let addressTimer = 0;
  let address = location.hash;
  function keepAddress() {
    clearTimeout(addressTimer);
    addressTimer = setTimeout(() => {
      if (!shown || location.hash !== address) return;
      history.replaceState(null, '', shown.link.getAttribute('href') + '=' + hex(shown.word, shown.size / 4));
      address = location.hash;
    }, 250);
  }

  // A word typed in the value box, or why it is not one.
  function typed(text) {
    const word = parse(text);
    if (word === null) return { why: 'not a number: decimal, 0x hexadecimal or 0b binary' };
    if (word > shown.mask) {
      return { why: `too wide: ${shown.size} bits hold at most ${hex(shown.mask, shown.size / 4)}` };
    }
    return { word };
  }

  // #PATH or #PATH=WORD: that register, holding WORD or its reset value.
  function fromAddress() {
    clearTimeout(addressTimer);
    address = location.hash;
    const raw = location.hash.slice(1);
    if (raw === '') {
      if (links.length > 0) {
        show(links[0]);
      } else {
        view.textContent = 'No registers.';
      }
      return;
    }
    const eq = raw.indexOf('=');
    const path = decode(eq < 0 ? raw : raw.slice(0, eq));
    const link = byPath.get(path);
    if (!link) {
      shown = null;
      view.textContent = `No register has the path ${path}.`;
      return;
    }
    if (eq < 0) {
      show(link);
      return;
    }
    show(link, decode(raw.slice(eq + 1)));
  }

  view.addEventListener('input', (event) => {
    if (!shown || event.target !== shown.input) return;
    const result = typed(shown.input.value);
    if (result.word === undefined) {
      complain(result.why);
    } else {
      render(result.word);
    }
  });

  view.addEventListener('change', (event) => {
    if (!shown) return;
    const field = shown.fields.find((f) => f.select === event.target);
    if (!field || event.target.value === '') return;
    const mask = field.max << field.lsb;
    const placed = (big(event.target.value) << field.lsb) & mask;
    render(((shown.word & ~mask) | placed) & shown.mask);
  });

  // A click on a bit's box toggles it: the row says its leftmost bit, the
  // drawing where bits begin and how wide each is.
  view.addEventListener('click', (event) => {
    const row = event.target.closest && event.target.closest('g.r');
    if (!shown || !row) return;
    const svg = row.ownerSVGElement;
    const at = new DOMPoint(event.clientX, event.clientY).matrixTransform(
      svg.getScreenCTM().inverse(),
    );
    const column = Math.floor((at.x - Number(svg.dataset.x)) / Number(svg.dataset.c));
    if (column < 0 || column >= Math.min(shown.size, 32)) return;
    render(shown.word ^ (1n << BigInt(Number(row.dataset.t) - column)));
  });

  // The search: by path, by address (0x digits from the start, other hex
  // digits anywhere in it) and by the name of a field.
  let fieldNames = null; // of each shape, read from the templates once all are in
  function shapesWithField(query) {
    if (fieldNames === null || document.readyState === 'loading') {
      fieldNames = new Map();
      for (const template of document.querySelectorAll('template[data-z]')) {
        const names = Array.from(template.content.querySelectorAll('tbody th'), (th) =>
          th.textContent.toLowerCase(),
        );
        fieldNames.set(template.id.slice(1), names);
      }
    }
    const shapes = new Set();
    for (const [shape, names] of fieldNames) {
      if (names.some((name) => name.includes(query))) shapes.add(shape);
    }
    return shapes;
  }

  search.addEventListener('input', () => {
    const query = search.value.trim().toLowerCase();
    const prefixed = /^0x[0-9a-f]+$/.test(query);
    const digits = prefixed ? query.slice(2) : /^[0-9a-f]+$/.test(query) ? query : null;
    const shapes = query === '' ? null : shapesWithField(query);
    let found = 0;
    links.forEach((link, i) => {
      const address = link.dataset.a.slice(2).toLowerCase();
      const hit =
        query === '' ||
        lowerPaths[i].includes(query) ||
        (digits !== null && (prefixed ? address.startsWith(digits) : address.includes(digits))) ||
        shapes.has(link.dataset.s);
      link.hidden = !hit;
      if (hit) ++found;
    });
    // Groups with a register found are open while a search is on.
    for (const group of list.children) {
      group.hidden = !group.querySelector('a:not([hidden])');
      group.open = query !== '' ? !group.hidden : group.contains(shown?.link ?? null);
    }
    count.textContent = `${found} register${found === 1 ? '' : 's'}`;
  });

  window.addEventListener('hashchange', fromAddress);
  fromAddress();
})();
