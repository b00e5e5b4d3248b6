#!/usr/bin/env python3
"""Writes large benchmark inputs for the translator, with m4 twins where m4 can do the same work.

    make_inputs.py KIND SIZE DIR

KIND is one of
  plain    structured source: statements, if/else, for, while, repeat, switch, comments, strings
           and numbers in other bases; its twin `plain.m4` is the same file, which `m4 -P` copies
  macro    three macro calls on every line (a constant, a one-argument and a three-argument
           macro); `macro.m4` holds the same definitions and calls in m4's syntax
  include  statements with an include every few lines, the included files nesting once more;
           `include.m4` and its parts do the same with m4_include
  flat     straight statements and comments only (no generated labels, so any size translates)
  longline one line of SIZE bytes (only its first 80 columns are read)
  empty    an empty source

SIZE is a number of lines (a number of bytes for longline), with an optional k or M suffix
(1000, 1000000). The files are written into DIR, which is created; the names are printed.
"""

import os
import sys

PLAIN_BLOCKS = [
    "# block {n}: a comment line that the translator drops\n",
    "if (a(i{k}) >= 0 & b{k} != c) {{\n   x{k} = x{k} + 1\n}} else {{\n   y = y - 2\n}}\n",
    "for (i = 1; i <= n{k}; i = i + 1)\n   s = s + a(i) * 2   # summed\n",
    "while (k{k} > 0) {{\n   k{k} = k{k} - 1\n   if (k{k} == 5) break\n}}\n",
    "repeat {{\n   j = j + 16%ff\n}} until (j > 1000 | done)\n",
    "call report(x{k}, 'value of x', \"n\", 8%17)\n",
    "switch (m{k}) {{\n   case 1: p = 1\n   case 2, 3: p = 2\n   default: p = 0\n}}\n",
    "r{k} = (alpha + beta{k}) * gamma - delta / 2.5e0   ; t = r{k}\n",
    "do i = 1, 10\n   v(i) = w(i) + u(i)\n",
]

# Straight statements between the blocks above, as most of a real source is; they also keep a
# 100000-line input within the five-digit generated labels.
PLAIN_FILLER = (
    "a{k}(i) = b(i) * 2.5 + c(j, k) - 16%7f\n"
    "call update(x{k}, y, 'name of {k}')\n"
    "# a comment between statements\n"
    "total = total + a{k}(i) / n   # running sum\n"
    "x{k} = (y - z) * (y + z) ; w = x{k} ** 2\n"
)

MACRO_DEFS = (
    "define(LIMIT, 100)\n"
    "define(twice, ($1 * 2))\n"
    "define(clamp, min(max($1, $2), $3))\n"
)
MACRO_DEFS_M4 = (
    "define(`LIMIT', `100')dnl\n"
    "define(`twice', `($1 * 2)')dnl\n"
    "define(`clamp', `min(max($1, $2), $3)')dnl\n"
)
MACRO_LINE = "x{k} = LIMIT + twice(i{k}) + clamp(a, b{k}, c)\n"


def parse_size(text):
    scale = 1
    if text[-1] in "kK":
        scale, text = 1000, text[:-1]
    elif text[-1] in "mM":
        scale, text = 1000000, text[:-1]
    return int(text) * scale


def plain_lines(count):
    """About `count` lines of structured source."""
    out, lines, n = [], 0, 0
    while lines < count:
        block = PLAIN_BLOCKS[n % len(PLAIN_BLOCKS)].format(n=n, k=n % 97)
        block += PLAIN_FILLER.format(k=n % 89)
        out.append(block)
        lines += block.count("\n")
        n += 1
    return "".join(out)


def write(path, text):
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write(text)
    print(path)


def make_plain(size, folder):
    text = plain_lines(size)
    write(os.path.join(folder, "plain.r"), text)
    write(os.path.join(folder, "plain.m4"), text)


def make_macro(size, folder):
    body = "".join(MACRO_LINE.format(k=i % 97) for i in range(size))
    write(os.path.join(folder, "macro.r"), MACRO_DEFS + body)
    write(os.path.join(folder, "macro.m4"), MACRO_DEFS_M4 + body)


def make_include(size, folder):
    # Every part is included many times: the main file has one include per 8 lines of its own,
    # each part 10 lines and an include of a sub-part of 10 lines.
    parts = 8
    main_r, main_m4 = [], []
    lines = 0
    n = 0
    while lines < size:
        chunk = plain_lines(8)
        main_r.append(chunk)
        main_m4.append(chunk)
        p = n % parts
        main_r.append("include part%d.r\n" % p)
        main_m4.append("m4_include(`part%d.m4')\n" % p)
        lines += chunk.count("\n") + 21
        n += 1
    for p in range(parts):
        part = plain_lines(10)
        write(os.path.join(folder, "part%d.r" % p), part + "include sub%d.r\n" % p)
        write(os.path.join(folder, "part%d.m4" % p), part + "m4_include(`sub%d.m4')\n" % p)
        sub = plain_lines(10)
        write(os.path.join(folder, "sub%d.r" % p), sub)
        write(os.path.join(folder, "sub%d.m4" % p), sub)
    write(os.path.join(folder, "include.r"), "".join(main_r))
    write(os.path.join(folder, "include.m4"), "".join(main_m4))


def make_flat(size, folder):
    reps = size // PLAIN_FILLER.count("\n") + 1
    text = "".join(PLAIN_FILLER.format(k=i % 89) for i in range(reps))
    write(os.path.join(folder, "flat.r"), text)


def make_longline(size, folder):
    unit = "x = y + 1 ; "
    text = (unit * (size // len(unit) + 1))[:size] + "\n"
    write(os.path.join(folder, "longline.r"), text)


def make_empty(_size, folder):
    write(os.path.join(folder, "empty.r"), "")


KINDS = {
    "plain": make_plain,
    "macro": make_macro,
    "include": make_include,
    "flat": make_flat,
    "longline": make_longline,
    "empty": make_empty,
}


def main(argv):
    if len(argv) != 4 or argv[1] not in KINDS:
        sys.stderr.write(__doc__)
        return 2
    os.makedirs(argv[3], exist_ok=True)
    KINDS[argv[1]](parse_size(argv[2]), argv[3])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
