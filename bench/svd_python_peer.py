#!/usr/bin/env python3
"""The peer of `regview --svd FILE PATH WORD`: a plain Python loader on
xml.etree that expands the whole file (derivedFrom of peripherals,
registers and fields, register properties inherited downward, dim arrays
and lists on peripherals, clusters, registers and fields) into a table of
registers by path, then prints the report of WORD in PATH, as regview does.

usage: svd_python_peer.py FILE PATH WORD"""
import sys
import xml.etree.ElementTree as ET


def number(text):
    text = text.strip().lstrip("+")
    scale = 1
    if text[-1:] in "kKmMgGtT":
        scale = 1024 ** ("kmgt".index(text[-1].lower()) + 1)
        text = text[:-1]
    if text.lower().startswith("0x"):
        return int(text, 16) * scale
    if text.startswith("#"):
        return int(text[1:], 2) * scale
    return int(text) * scale


def child(element, tag):
    found = element.find(tag)
    return None if found is None else (found.text or "").strip()


def names(element):
    name = child(element, "name")
    dim = child(element, "dim")
    if dim is None:
        return [(name, 0)]
    count, step = number(dim), number(child(element, "dimIncrement"))
    index = child(element, "dimIndex")
    if index is None:
        entries = [str(i) for i in range(count)]
    elif "," in index:
        entries = [e.strip() for e in index.split(",")]
    else:
        low, high = index.split("-")
        entries = ([chr(c) for c in range(ord(low), ord(high) + 1)] if low.isalpha()
                   else [str(i) for i in range(int(low), int(high) + 1)])
    array = "[%s]" in name
    return [(name.replace("%s", e) if not array else name.replace("[%s]", f"[{e}]"), i * step)
            for i, e in enumerate(entries)]


def merged(element, base):
    """`element` with what it lacks taken from `base`."""
    copy = ET.Element(element.tag, element.attrib)
    own = {c.tag for c in element}
    for c in base:
        if c.tag not in own:
            copy.append(c)
    for c in element:
        copy.append(c)
    return copy


def fields_of(register, scope):
    fields = []
    holder = register.find("fields")
    for field in [] if holder is None else holder.findall("field"):
        base = field.get("derivedFrom")
        if base and base in scope:
            field = merged(field, scope[base])
        scope[child(field, "name")] = field
        if child(field, "bitRange"):
            msb, lsb = (int(x) for x in child(field, "bitRange").strip("[]").split(":"))
        elif child(field, "lsb") is not None:
            lsb, msb = number(child(field, "lsb")), number(child(field, "msb"))
        else:
            lsb = number(child(field, "bitOffset"))
            msb = lsb + number(child(field, "bitWidth") or "1") - 1
        values = {}
        for enums in field.findall("enumeratedValues"):
            if child(enums, "usage") in (None, "read", "read-write"):
                for v in enums.findall("enumeratedValue"):
                    if child(v, "value") is not None and "x" not in child(v, "value"):
                        values[number(child(v, "value").replace("0b", "#"))] = child(v, "name")
        for name, step in names(field):
            fields.append((name, lsb + step, msb + step, values))
    return fields


def expand(container, path, base, props, table):
    known = {}
    for element in container:
        if element.tag not in ("register", "cluster"):
            continue
        if element.get("derivedFrom") in known:
            element = merged(element, known[element.get("derivedFrom")])
        known[child(element, "name")] = element
        own = dict(props)
        for key in ("size", "resetValue"):
            if child(element, key) is not None:
                own[key] = number(child(element, key))
        offset = number(child(element, "addressOffset"))
        for name, step in names(element):
            if element.tag == "cluster":
                expand(element, f"{path}.{name}", base + offset + step, own, table)
            else:
                table[f"{path}.{name}"] = (base + offset + step, own, fields_of(element, {}))


def load(file):
    device = ET.parse(file).getroot()
    props = {"size": number(child(device, "size") or "32"), "resetValue": 0}
    table, peripherals = {}, {}
    for p in device.find("peripherals").findall("peripheral"):
        base = p.get("derivedFrom")
        if base in peripherals:
            p = merged(p, peripherals[base])
        peripherals[child(p, "name")] = p
        registers = p.find("registers")
        for name, step in names(p):
            if registers is not None:
                expand(registers, name, number(child(p, "baseAddress")) + step, props, table)
    return table


def main():
    file, path, word = sys.argv[1], sys.argv[2], number(sys.argv[3])
    address, props, fields = load(file)[path]
    size = props["size"]
    lines = [f"{path} at 0x{address:08X}", f"Word: 0x{word:0{size // 4}X}",
             "Bytes:" + "".join(f" 0x{(word >> (8 * i)) & 0xFF:02X}" for i in range(size // 8)),
             path.rsplit(".", 1)[1] + ":"]
    for name, lsb, msb, values in sorted(fields, key=lambda f: (-f[2], -f[1])):
        width = msb - lsb + 1
        value = (word >> lsb) & ((1 << width) - 1)
        shown = str(value) if width <= 3 else f"0x{value:0{(width + 3) // 4}X}"
        named = f" ({values[value]})" if value in values else ""
        lines.append(f"  {name} [{msb}:{lsb}]: {shown}{named}")
    sys.stdout.write("\n".join(lines) + "\n\n")


if __name__ == "__main__":
    main()
