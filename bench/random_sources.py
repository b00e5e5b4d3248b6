#!/usr/bin/env python3
"""Random structured sources for the output comparison: valid ones and malformed ones.

    random_sources.py COUNT DIR [SEED]

Writes COUNT case folders DIR/gen-NNNNN, each with `in.r` and the files it may include (`a.inc`,
`b.inc`, `c.inc`, the last one included from the second level too). Sources mix every statement
kind, macros of every form and built-in, includes, strings, literal lines, comments, numbers in
other bases, long lines and tokens; about a third are then damaged (codes dropped, doubled or
inserted, braces and parentheses unbalanced, quotes opened, the text cut short) so that the error
paths run as well. The same SEED gives the same files.
"""

import os
import random
import sys

WORDS = ["x", "y", "count", "a(i)", "b(j,k)", "total", "Name", "VAL", "p.q", "r_1", "abc.def_1",
         "lim", "Lim", "LIM", "Function", "INCLUDE", "fn", "inc.x", "x\ty", "ifx"]
OPS = ["+", "-", "*", "/", "<", "<=", ">", ">=", "==", "!=", "&", "|", "^", "~", "=", "**", "&=",
       "|=", "=<", "~=", "^="]
NUMS = ["0", "1", "42", "16%ff", "8%17", "2%102", "37%1", "36%zz", "123abc", "2147483647",
        "99999999999", "16%ffffffff", "1%2", "36%"]
STRS = ["'text'", '"Quoted"', "'it''s'", "''", "'a_b'", '"x_\n   y"', "'open", "'%s'" % ("q" * 97)]


def expr(rng, depth=0):
    if depth > 2 or rng.random() < 0.4:
        return rng.choice(WORDS + NUMS + STRS[:5] + ["N", "LIMIT", "twice(3)", "sq(x)"])
    left, right = expr(rng, depth + 1), expr(rng, depth + 1)
    form = rng.randrange(4)
    if form == 0:
        return "(%s %s %s)" % (left, rng.choice(OPS), right)
    if form == 1:
        return "%s%s%s" % (left, rng.choice(OPS), right)
    if form == 2:
        return "f(%s, %s)" % (left, right)
    return "!%s" % left


def cond(rng):
    return "(%s)" % expr(rng)


def simple(rng):
    strs = STRS if rng.faulty else STRS[:6]
    forms = [
        lambda: "%s = %s" % (rng.choice(WORDS), expr(rng)),
        lambda: "call sub(%s, %s)" % (expr(rng), expr(rng)),
        lambda: "%s = %s +\n      %s" % (rng.choice(WORDS), expr(rng), expr(rng)),
        lambda: "write(6, 10) %s" % expr(rng),
        lambda: "return",
        lambda: "return (%s)" % expr(rng),
        lambda: "%d continue" % rng.choice([10, 230, 23001, 99999, 5]),
        lambda: "string s%d %s" % (rng.randrange(9), rng.choice(strs[:5])),
        lambda: "string t(%d) 'abc'" % rng.randrange(1, 12),
        lambda: "% literal line as it stands",
        lambda: "%s ; %s" % (rng.choice(WORDS), rng.choice(WORDS)),
        lambda: "x = y   # trailing comment",
        lambda: "x = (%s,\n  %s)" % (expr(rng), rng.choice(WORDS)),
        lambda: "x = %s %s\t# comment\n %s" % (expr(rng), rng.choice(OPS), expr(rng)),
        lambda: "y(%s) = %s%s%s" % (rng.choice(WORDS), rng.choice(WORDS), rng.choice(OPS),
                                   rng.choice(NUMS)),
        lambda: "# a comment line",
        lambda: "include a.inc",
        lambda: "include 'b.inc'",
        lambda: "integer function fn%d(a, b)" % rng.randrange(5),
        lambda: "$(not expanded N$)",
        lambda: "y = incr(%s) + arith(%d,%s,%d)" % (rng.choice(["41", " 4a", "", "N"]),
                                                  rng.randrange(-5, 50), rng.choice("+-*"),
                                                  rng.randrange(0, 9)),
        lambda: "z = substr(abcdef, %d, %d)" % (rng.randrange(-1, 8), rng.randrange(0, 5)),
        lambda: "w = ifelse(%s, %s, yes, no)" % (rng.choice(["a", " a"]), rng.choice(["a", "b"])),
        lambda: "ifdef(N, defined = 1)",
        lambda: "ifnotdef(UNDEF, undefined = 1)",
        lambda: "v = %s" % " + ".join(rng.choice(WORDS) for _ in range(rng.randrange(1, 30))),
        lambda: "%s" % ("longword" * rng.randrange(1, 16)),
        lambda: "s = %s" % rng.choice(strs),
    ]
    # Forms that draw a diagnostic wherever they stand.
    faulty = [
        lambda: "break",
        lambda: "next 2",
        lambda: "include \"missing.inc\"",
        lambda: "function (z)",
        lambda: "u = [1] + ]",
        lambda: "t = 'unterminated",
        lambda: "a = arith(1,%%,2) + arith(4,/,0)",
        lambda: "else x = 1",
        lambda: "case 3: y = 2",
        lambda: "a = ((b)",
        lambda: "a = (b))",
    ]
    if rng.faulty and rng.random() < 0.15:
        return rng.choice(faulty)()
    return rng.choice(forms)()


def statement(rng, depth):
    if depth > 3 or rng.random() < 0.45:
        return simple(rng)
    body = lambda: block(rng, depth + 1)
    forms = [
        lambda: "if %s %s" % (cond(rng), body()),
        lambda: "if %s %s\nelse %s" % (cond(rng), body(), body()),
        lambda: "if %s %s else if %s %s else %s" % (cond(rng), body(), cond(rng), body(), body()),
        lambda: "while %s %s" % (cond(rng), body()),
        lambda: "repeat %s until %s" % (body(), cond(rng)),
        lambda: "repeat %s" % body(),
        lambda: "do i = 1, %s\n %s" % (rng.choice(NUMS[:4]), body()),
        lambda: "for (i = 1; i <= n; i = i + 1) %s" % body(),
        lambda: "for (; done; ) %s" % body(),
        lambda: "for (i = 0; i < 9; ) %s" % body(),
        lambda: "while %s {\n if %s break\n %s\n if %s next\n}" % (cond(rng), cond(rng),
                                                                    body(), cond(rng)),
        lambda: "repeat {\n do j = 1, 3 { if (q) break 2 }\n} until (p)",
        lambda: "switch %s {\n case 1: %s\n case 2, 4: %s\n case 5:7: %s\n default: %s\n}" % (
            cond(rng), body(), body(), body(), body()),
        lambda: "switch (k) {\n case %s: %s\n}" % (rng.choice(["-3", "1:0", "x", "2,2"]),
                                                   body()),
    ]
    return rng.choice(forms)()


def block(rng, depth):
    if rng.random() < 0.5:
        return statement(rng, depth)
    inner = "\n".join(statement(rng, depth) for _ in range(rng.randrange(0, 4)))
    return "{\n%s\n}" % inner


DEFINITIONS = [
    "define(N, 100)",
    "define(lim, 9)",
    "define(Lim, (8 + lim))",
    "define LIMIT 16%ff # bare form",
    "define(twice, ($1 * 2))",
    "define(sq, $1*$1)",
    "define(three, f($1, $2, $3))",
    "mdefine(mq, $(incr($1)$))",
    "mdefine(md, [$1])",
    "define(rec, rec)",  # used only in faulty sources
    "define(cond, if ($1) $2)",
    "DEFINE(upper, U)",
    "define(long, %s)" % ("z" * 120),
    "define(plus, a +)",
    "define(num, 12)",
]


def source(rng):
    rng.faulty = rng.random() < 0.4
    lines = [rng.choice(DEFINITIONS) for _ in range(rng.randrange(0, 5))]
    lines += [statement(rng, 0) for _ in range(rng.randrange(1, 25))]
    # Results read on in the line: ending in an operator before blanks or the line end, a
    # number before a digit or a word, arguments over a line end, a name right after an operator.
    uses = ["three(a, b, c)", "cond(x, y = 1)", "mq(4)", "md(z)", "twice(twice(2))",
            "upper", "long", "plus b", "plus\n   b", "num5 + num.5 + num%7", "twice(\n  4)",
            "lim+lim*N", "three(lim, twice(N), N)"] + (["rec", "three(a, (b, c)"] if rng.faulty
                                                      else [])
    for _ in range(rng.randrange(0, 4)):
        lines.insert(rng.randrange(len(lines) + 1), "q = %s" % rng.choice(uses))
    text = "\n".join(lines) + "\n"
    return text


def damage(rng, text):
    codes = list(text)
    for _ in range(rng.randrange(1, 6)):
        if not codes:
            break
        i = rng.randrange(len(codes))
        what = rng.randrange(5)
        if what == 0:
            del codes[i]
        elif what == 1:
            codes.insert(i, codes[i])
        elif what == 2:
            codes.insert(i, rng.choice("{}()[];,'\"$_#%\t\x7f\xe9"))
        elif what == 3:
            codes[i:i] = list(rng.choice(["define(", "else ", "case 1: ", "until (", "}"]))
        else:
            codes = codes[:i]
    return "".join(codes)


def write_case(folder, rng):
    os.makedirs(folder, exist_ok=True)
    text = source(rng)
    if rng.faulty and rng.random() < 0.7:
        text = damage(rng, text)
    files = {
        "in.r": text,
        "a.inc": "\n".join(statement(rng, 1) for _ in range(rng.randrange(1, 5))) + "\n",
        "b.inc": "include c.inc\n" + simple(rng) + "\n",
        "c.inc": "define(N, 7)\n" + simple(rng) + "\n" + ("include a.inc\n" if rng.faulty else ""),
    }
    for name, content in files.items():
        with open(os.path.join(folder, name), "w", encoding="latin-1", newline="\n") as f:
            f.write(content)


def main(argv):
    if len(argv) not in (3, 4):
        sys.stderr.write(__doc__)
        return 2
    count, folder = int(argv[1]), argv[2]
    rng = random.Random(int(argv[3]) if len(argv) == 4 else 11)
    for n in range(count):
        write_case(os.path.join(folder, "gen-%05d" % n), rng)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
