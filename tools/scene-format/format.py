#!/usr/bin/env python3
"""Rewrites scene and template files in one layout, so that they stay readable and diff well.

Objects and components open one key a line; vectors, short lists of names and small records stay
on one line. Text keeps its \\u escapes. Usage: format.py FILE... (in place) or --check FILE...
(exit 1 when a file would change).
"""
import json
import sys

WIDTH = 100  # a one-line value longer than this is opened up


def one_line(value):
    return json.dumps(value, separators=(", ", ": "))


def is_flat(value):
    if isinstance(value, list):
        return all(not isinstance(v, (list, dict)) or (isinstance(v, list) and is_flat(v) and len(v) <= 4)
                   for v in value)
    if isinstance(value, dict):
        return len(value) <= 5 and all(not isinstance(v, dict) and (not isinstance(v, list) or
                                       (len(v) <= 4 and all(not isinstance(x, (list, dict)) for x in v)))
                                       for v in value.values())
    return True


def write(value, indent, out, room):
    pad = " " * indent
    if not isinstance(value, (list, dict)) or (is_flat(value) and len(one_line(value)) <= room):
        out.append(one_line(value))
        return
    inner = " " * (indent + 1)
    if isinstance(value, list):
        if not value:
            out.append("[]")
            return
        out.append("[\n")
        for i, item in enumerate(value):
            out.append(inner)
            write(item, indent + 1, out, WIDTH - indent - 1)
            out.append(",\n" if i + 1 < len(value) else "\n")
        out.append(pad + "]")
        return
    if not value:
        out.append("{}")
        return
    out.append("{\n")
    items = list(value.items())
    for i, (key, item) in enumerate(items):
        head = json.dumps(key) + ": "
        out.append(inner + head)
        write(item, indent + 1, out, WIDTH - indent - 1 - len(head))
        out.append(",\n" if i + 1 < len(items) else "\n")
    out.append(pad + "}")


def formatted(text):
    out = []
    write(json.loads(text), 0, out, WIDTH)
    return "".join(out) + "\n"


def main(args):
    check = args[:1] == ["--check"]
    files = args[1:] if check else args
    if not files:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    changed = []
    for name in files:
        with open(name, encoding="utf-8") as f:
            text = f.read()
        new = formatted(text)
        if new != text:
            changed.append(name)
            if not check:
                with open(name, "w", encoding="utf-8") as f:
                    f.write(new)
    if check and changed:
        print("not in the scene layout (run tools/scene-format/format.py on them):", *changed, sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
