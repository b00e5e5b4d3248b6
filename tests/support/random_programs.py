#!/usr/bin/env python3
"""Random terminating programs, translated both ways, compiled and run: the classic form (labels
and GOTOs) and the structured form (--structured) must print the same trace.

Each program has nested if/else chains, every loop kind with a bounded counter, break and next
with levels, switch with lists, ranges and default, and functions that return values through
return (v); every branch prints a trace line; # comments stand on lines of their own and after
statements. Many programs go into one source (each a subroutine
with its functions, called in turn by one main program), so that one compile serves a batch.

    random_programs.py --preprocessor build/preprocessor --count 300 --jobs 4
    random_programs.py --preprocessor build/preprocessor --files tests/structured_cases/*.r

A program whose two forms differ (or that does not compile in the structured form with
-std=f2008 -Wall -Werror) is written to --keep (a folder) as a source of its own, and the exit
status is 1. --flang also compiles the structured form with flang-new-19 and compares its trace.
"""

import argparse
import concurrent.futures
import os
import random
import shutil
import subprocess
import sys
import tempfile

MAX_DEPTH = 4


class Program:
    """One random program: a subroutine named p<id> and its functions."""

    def __init__(self, rng, ident):
        self.rng = rng
        self.ident = ident
        self.trace = 0
        self.functions = []  # (name, text)

    def mark(self):
        self.trace += 1
        return self.ident * 1000 + self.trace

    def condition(self, loops):
        r = self.rng
        names = ["a", "b", "c"] + ["k%d" % d for d in range(1, loops + 1)]
        v = r.choice(names)
        kind = r.randrange(6)
        if kind == 0:
            c = "%s > %d" % (v, r.randrange(-2, 12))
        elif kind == 1:
            c = "mod(%s + %s, %d) == %d" % (v, r.choice(names), r.randrange(2, 5), r.randrange(2))
        elif kind == 2:
            c = "%s != %d" % (v, r.randrange(0, 6))
        elif kind == 3:
            c = "%s <= %s" % (v, r.choice(names))
        elif kind == 4:
            c = "%s == %d" % (v, r.randrange(0, 4))
        else:
            c = "!(%s >= %d)" % (v, r.randrange(0, 8))
        if r.random() < 0.25 and len(c) < 20:
            c = "%s %s %s" % (c, r.choice(["&", "|"]), self.condition(loops))
        return c

    def assignment(self, loops):
        r = self.rng
        v = r.choice(["a", "b", "c"])
        w = r.choice(["a", "b", "c"] + ["k%d" % d for d in range(1, loops + 1)])
        if self.functions and r.random() < 0.15:
            f = r.choice(self.functions)[0]
            return "%s = mod(%s(%s) + %d, 23)" % (v, f, w, r.randrange(1, 9))
        return "%s = mod(%s + %s * %d + %d, 19)" % (v, v, w, r.randrange(1, 4), r.randrange(0, 7))

    def block(self, ind, depth, loops, in_function, in_switch_loop, count=None):
        """Statements, each on its own line, as a list of lines."""
        r = self.rng
        lines = []
        n = count if count is not None else r.randrange(1, 4)
        for _ in range(n):
            lines += self.statement(ind, depth, loops, in_function, in_switch_loop)
        return lines

    def body(self, ind, depth, loops, in_function, in_switch_loop, first=None):
        """A construct's statement: a brace block, or now and then a single statement."""
        r = self.rng
        inner = [] if first is None else [ind + "  " + first]
        if first is None and r.random() < 0.3:
            return None, self.statement(ind + "  ", depth, loops, in_function, in_switch_loop)
        inner += self.block(ind + "  ", depth, loops, in_function, in_switch_loop)
        return True, inner

    def braced(self, head, ind, depth, loops, in_function, in_switch_loop, first=None, tail="}"):
        braces, inner = self.body(ind, depth, loops, in_function, in_switch_loop, first)
        if braces is None:
            return [ind + head] + inner
        return [ind + head + " {"] + inner + [ind + tail]

    def statement(self, ind, depth, loops, in_function, in_switch_loop):
        r = self.rng
        choices = ["print", "assign"]
        if depth < MAX_DEPTH:
            choices += ["if", "if", "loop", "loop", "switch"]
        if loops > 0:
            choices += ["break", "next"]
        if in_function:
            choices += ["return"]
        kind = r.choice(choices)
        if kind == "print":
            return [ind + "print *, %d, a, b, c" % self.mark()]
        if kind == "assign":
            return [ind + self.assignment(loops), ind + "print *, %d, a" % self.mark()]
        if kind == "return":
            return [ind + "print *, %d" % self.mark(), ind + "return (%s)" % r.choice(
                ["a", "b + 1", "a * 2 - c", "%d" % r.randrange(9)])]
        if kind in ("break", "next"):
            level = r.randrange(1, loops + 1) if r.random() < 0.5 else 1
            word = kind if level == 1 and r.random() < 0.5 else "%s %d" % (kind, level)
            # Taken on a condition, so that the statements after it run on other passes.
            return [ind + "print *, %d" % self.mark(), ind + "if (%s)" % self.condition(loops),
                    ind + "  " + word]
        if kind == "if":
            lines = self.braced("if (%s)" % self.condition(loops), ind, depth + 1, loops,
                                in_function, in_switch_loop, "print *, %d" % self.mark())
            while r.random() < 0.5:
                head = "else if (%s)" % self.condition(loops)
                lines += self.braced(head, ind, depth + 1, loops, in_function, in_switch_loop,
                                     "print *, %d" % self.mark())
            if r.random() < 0.5:
                lines += self.braced("else", ind, depth + 1, loops, in_function, in_switch_loop,
                                     "print *, %d" % self.mark())
            return lines
        if kind == "switch":
            values = list(range(-1, 8))
            r.shuffle(values)
            used = sorted(values[: r.randrange(2, 8)])
            groups = []
            i = 0
            while i < len(used):
                j = i
                while j + 1 < len(used) and used[j + 1] == used[j] + 1 and r.random() < 0.6:
                    j += 1
                groups.append((used[i], used[j]))
                i = j + 1
            r.shuffle(groups)
            cases = []
            while groups:
                take = r.randrange(1, min(3, len(groups)) + 1)
                cases.append(groups[:take])
                groups = groups[take:]
            lines = [ind + "switch (mod(%s + %d, 9) - 1) {" % (
                r.choice(["a", "b", "c"] + ["k%d" % d for d in range(1, loops + 1)]),
                r.randrange(9))]
            default_at = r.randrange(len(cases) + 1) if r.random() < 0.7 else -1
            for n, case in enumerate(cases + [None]):
                if n == default_at:
                    lines.append(ind + "  default:")
                    lines.append(ind + "     print *, %d" % self.mark())
                    lines += self.block(ind + "     ", depth + 1, loops, in_function, True,
                                        r.randrange(0, 2))
                if case is None:
                    break
                labels = ", ".join(
                    str(lo) if lo == hi else "%d-%d" % (lo, hi) for lo, hi in case)
                if labels.startswith("-1-"):
                    labels = labels  # "-1-2": from -1 to 2
                lines.append(ind + "  case %s:" % labels)
                lines.append(ind + "     print *, %d" % self.mark())
                lines += self.block(ind + "     ", depth + 1, loops, in_function, True,
                                    r.randrange(0, 2))
            lines.append(ind + "}")
            return lines
        # A loop: its counter k<n> (n = the loops around it plus one) counts its passes and bounds
        # them; it is set before the loop and stepped first in its body, so that no next skips it.
        k = "k%d" % (loops + 1)
        limit = r.randrange(1, 5)
        form = r.choice(["while", "repeat", "until", "do", "for"])
        step = "%s = %s + 1" % (k, k)
        inner_loops = loops + 1
        if form == "while":
            head = "while (%s < %d%s)" % (k, limit, (" & (%s)" % self.condition(loops)) if
                                          r.random() < 0.4 else "")
            return [ind + "%s = 0" % k] + self.loop(head, ind, depth, inner_loops, in_function,
                                                    step)
        if form == "for":
            head = "for (%s = 0; %s < %d; %s)" % (k, k, limit, step)
            return self.loop(head, ind, depth, inner_loops, in_function, None)
        if form == "do":
            head = "do %s = 1, %d" % (k, limit)
            return self.loop(head, ind, depth, inner_loops, in_function, None)
        if form == "until":
            cond = "%s >= %d" % (k, limit)
            if r.random() < 0.4:
                cond += " | (%s)" % self.condition(loops)
            return [ind + "%s = 0" % k] + self.loop("repeat", ind, depth, inner_loops, in_function,
                                                    step, "} until (%s)" % cond)
        return [ind + "%s = 0" % k] + self.loop("repeat", ind, depth, inner_loops, in_function,
                                                step + "; if (%s > %d) break" % (k, limit))

    def loop(self, head, ind, depth, loops, in_function, first, tail="}"):
        mark = "print *, %d, k%d" % (self.mark(), loops)
        lines = [ind + head + " {"]
        if first is not None:
            lines.append(ind + "  " + first)
        lines.append(ind + "  " + mark)
        lines += self.block(ind + "  ", depth + 1, loops, in_function, False)
        lines.append(ind + tail)
        return lines

    def calls(self):
        # Each function declared is called at least once (-Wall: no unused name).
        return ["     c = mod(%s(a) + c, 23)" % f for f, _ in self.functions]

    def declarations(self):
        return ["     IMPL", "     integer a, b, c, k1, k2, k3, k4, k5"]

    def unit_start(self, ind):
        return [ind + "a = %d" % self.rng.randrange(10), ind + "b = %d" % self.rng.randrange(10),
                ind + "c = %d" % self.rng.randrange(10), ind + "k1 = 0", ind + "k2 = 0",
                ind + "k3 = 0", ind + "k4 = 0", ind + "k5 = 0"]

    def function(self, name):
        lines = ["     integer function %s(x)" % name] + self.declarations()
        lines[-1] += ", x"
        if self.functions:
            lines.append("     integer " + ", ".join(f for f, _ in self.functions))
        lines += self.unit_start("     ")
        lines.append("     a = mod(x + 19, 19)")
        lines += self.block("     ", 1, 0, True, False, self.rng.randrange(1, 4))
        lines += self.calls()
        lines += ["     print *, %d, a, b, c, k1, k2, k3, k4, k5" % self.mark(),
                  "     return (a + b)", "     end"]
        return lines

    def text(self):
        r = self.rng
        units = []
        for j in range(r.randrange(0, 3)):
            name = "p%df%d" % (self.ident, j)
            units.append(self.function(name))
            self.functions.append((name, None))
        main = ["     subroutine p%d" % self.ident] + self.declarations()
        if self.functions:
            main.append("     integer " + ", ".join(f for f, _ in self.functions))
        main += self.unit_start("     ")
        main += self.block("     ", 0, 0, False, False, r.randrange(2, 6))
        main += self.calls()
        main += ["     print *, %d, a, b, c, k1, k2, k3, k4, k5" % self.mark(), "     end"]
        return "\n".join(main + [line for unit in units for line in unit]) + "\n"


WORDS = ["count", "the", "passes", "it's", "a", "note", "x > 1", "done!", "#", "'quoted'", "end"]


def with_comments(text, rng):
    """The program with # comments put in: on lines of their own and after statements, a few
    longer than a line, which the structured form keeps as ! comments. They change nothing the
    program does; the compilers must take them where the structured form puts them."""
    out = []
    for line in text.split("\n"):
        if not line:
            out.append(line)
            continue
        indent = line[: len(line) - len(line.lstrip())]
        words = rng.randrange(1, 30) if rng.random() < 0.1 else rng.randrange(0, 5)
        note = " ".join(rng.choice(WORDS) for _ in range(words))
        r = rng.random()
        if r < 0.07:
            out.append(indent + "#" + (" " + note if note else ""))
        elif r < 0.09:
            out.append("#" + note)
        out.append(line + ("   # " + note if rng.random() < 0.12 else ""))
    return "\n".join(out)


def run(command, cwd, timeout=300):
    try:
        return subprocess.run(command, cwd=cwd, capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired as e:
        return subprocess.CompletedProcess(command, -1, e.stdout or "", "timed out")


def translate(pp, source, output, structured, folder):
    args = [pp, "-q", source, "-o", output]
    args += ["--structured", "-DIMPL=implicit none"] if structured else ["-DIMPL="]
    r = run(args, folder)
    return r.returncode == 0, r.stderr


def program_source(idents, texts):
    main = ["     program main"] + ["     call p%d" % i for i in idents] + ["     end"]
    return "\n".join(main) + "\n" + "".join(texts)


def check_batch(pp, texts, idents, flang, folder):
    """Translates and runs one batch; returns the list of problems (ident, reason)."""
    src = os.path.join(folder, "batch.r")
    with open(src, "w") as f:
        f.write(program_source(idents, texts))
    outputs = {}
    for form, structured in (("classic", False), ("structured", True)):
        fortran = os.path.join(folder, form + ".f")
        ok, err = translate(pp, src, fortran, structured, folder)
        if not ok:
            return [(None, "%s translation failed: %s" % (form, err))]
        if structured:
            with open(fortran) as f:
                text = f.read().lower()
            if "goto" in text or "go to" in text:
                return [(None, "a goto in the structured form")]
        compilers = [("gfortran", ["gfortran", "-std=legacy", "-w"] if not structured else
                      ["gfortran", "-std=f2008", "-Wall", "-Werror"])]
        if flang and structured:
            compilers.append(("flang", ["flang-new-19"]))
        for name, command in compilers:
            exe = os.path.join(folder, form + "-" + name)
            r = run(command + ["-o", exe, fortran], folder)
            if r.returncode != 0:
                return [(None, "%s form does not compile with %s:\n%s" % (form, name,
                                                                            r.stderr[:3000]))]
            r = run([exe], folder, timeout=30)
            if r.returncode != 0:
                # The last trace line names the program that went wrong.
                last = (r.stdout if isinstance(r.stdout, str) else r.stdout.decode()).split()
                ident = None
                lines = [l.split() for l in (r.stdout if isinstance(r.stdout, str) else
                                             r.stdout.decode()).split("\n") if l.split()]
                if lines and lines[-1][0].isdigit():
                    ident = int(lines[-1][0]) // 1000
                return [(ident, "%s form with %s ended with %d" % (form, name, r.returncode))]
            outputs[form + "-" + name] = r.stdout
    # The compilers space list-directed output each in its own way: the numbers are compared.
    outputs = {k: "\n".join(" ".join(line.split()) for line in v.split("\n"))
               for k, v in outputs.items()}
    reference = outputs["classic-gfortran"]
    problems = []
    for key, value in outputs.items():
        if value != reference:
            # The first differing trace line names the program.
            ref, got = reference.split("\n"), value.split("\n")
            for a, b in zip(ref + [""], got + [""]):
                if a != b:
                    first = (a or b).split()
                    ident = int(first[0]) // 1000 if first and first[0].isdigit() else None
                    problems.append((ident, "%s differs from the classic form at %r / %r" %
                                     (key, a, b)))
                    break
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--preprocessor", required=True)
    parser.add_argument("--count", type=int, default=0)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--batch", type=int, default=25)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--flang", action="store_true")
    parser.add_argument("--keep", default="")
    parser.add_argument("--files", nargs="*", default=[])
    args = parser.parse_args()
    pp = os.path.abspath(args.preprocessor)

    # (ident, text) of every program.
    programs = []
    for n in range(args.count):
        ident = n + 1
        for attempt in range(100):
            # A program with a line past column 72 is drawn again.
            rng = random.Random((args.seed * 1000003 + ident) * 101 + attempt)
            text = Program(rng, ident).text()
            if max(len(line) for line in text.split("\n")) <= 72:
                break
        # The comments from a generator of their own: the program is the one drawn without them.
        text = with_comments(text, random.Random((args.seed * 1000003 + ident) * 103))
        programs.append((ident, text))
    for path in args.files:
        # A kept program: written for ident 1; renamed to its place here.
        with open(path) as f:
            text = f.read()
        ident = len(programs) + 1
        programs.append((ident, text.replace("p1f", "p%df" % ident).replace(
            "subroutine p1\n", "subroutine p%d\n" % ident)))
    batches = [programs[i:i + args.batch] for i in range(0, len(programs), args.batch)]
    failures = []
    with tempfile.TemporaryDirectory() as top:
        def work(k):
            folder = os.path.join(top, "b%d" % k)
            os.mkdir(folder)
            batch = batches[k]
            return batch, check_batch(pp, [t for _, t in batch], [i for i, _ in batch],
                                      args.flang, folder)
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            for batch, problems in pool.map(work, range(len(batches))):
                for ident, reason in problems:
                    failures.append((batch, ident, reason))
    bad = set()
    for batch, ident, reason in failures:
        print(reason)
        for i, text in batch:
            if ident is None or i == ident:
                bad.add((i, text))
    if args.keep:
        os.makedirs(args.keep, exist_ok=True)
        for i, text in sorted(bad):
            # Kept with ident 1, as --files reads it.
            text = text.replace("p%df" % i, "p1f").replace("subroutine p%d\n" % i,
                                                           "subroutine p1\n")
            with open(os.path.join(args.keep, "seed%d_%d.r" % (args.seed, i)), "w") as f:
                f.write(text)
    agreed = len(programs) - len(bad)
    print("%d programs, %d agree" % (len(programs), agreed))
    return 0 if not failures else 1


if __name__ == "__main__":
    sys.exit(main())
