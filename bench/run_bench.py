#!/usr/bin/env python3
"""Times the translator against m4 and cat on the same inputs, in one run, and prints the table.

    bench/run_bench.py [--program build/preprocessor] [--baseline OLD_BINARY] [--lines 100k]
                       [--runs 7] [--quick] [--args "--line-markers ..."] [--dialogue]
                       [--instructions]

For each input of bench/make_inputs.py the three commands run alternately (--runs times each);
the medians of the wall-clock times give throughput in MB/s of input and the ratios. Every run
goes through /usr/bin/time, whose peak resident size is reported (the largest of the runs).
`cat` on the same input is the cost of moving the bytes. Then the memory cases (1 MB and 100 MB
sources, one 10 MB line, a source full of macro calls; --quick leaves out the 100 MB one) and the
start-up cost on an empty source against cat. --baseline times an earlier build of the program
in the same runs, a "before" beside the "after" (bench/build_commit.sh builds any commit).
--instructions adds instruction counts from valgrind's callgrind (slow, but the same on every
run) for the program and m4 on the main inputs.

The program is driven through its command line when it has one (`--version` answers 0), else
through the console dialogue; --dialogue forces the dialogue. --args are extra command-line
options (they need the command line; the baseline gets them only when it has one too). m4 and
GNU time are installed with apt-get when missing.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TIME = "/usr/bin/time"


def ensure_tools():
    missing = [p for p, path in (("m4", shutil.which("m4")), ("time", os.path.exists(TIME) or None))
               if not path]
    if missing:
        subprocess.run(["apt-get", "install", "-y", "-qq"] + missing, check=True,
                       stdout=subprocess.DEVNULL)


def make(kind, size, folder):
    subprocess.run([sys.executable, os.path.join(HERE, "make_inputs.py"), kind, str(size), folder],
                   check=True, stdout=subprocess.DEVNULL)


class Program:
    """How to run the translator on one input file, writing one output file."""

    def __init__(self, path, extra, dialogue, required=True):
        self.path = os.path.abspath(path)
        self.extra = extra.split()
        if not dialogue:
            probe = subprocess.run([self.path, "--version"], stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            dialogue = probe.returncode != 0
        if dialogue and self.extra:
            if required:
                sys.exit("run_bench: --args need the command line, which this program lacks")
            self.extra = []
        self.dialogue = dialogue

    def command(self, source, output):
        if self.dialogue:
            return [self.path], ("%s\n%s\n" % (source, output)).encode()
        return [self.path] + self.extra + [source, "-o", output], b""

    def describe(self):
        if self.dialogue:
            return "dialogue (printf 'in\\nout\\n' | preprocessor)"
        return "command line: preprocessor %s IN -o OUT" % " ".join(self.extra)


def timed(argv, stdin_bytes, cwd, stdout_path):
    """One run under /usr/bin/time: (wall seconds, peak KiB, exit status)."""
    stats = os.path.join(cwd, ".time")
    # The previous run's output goes before the clock starts, as the previous standard output
    # is truncated before it: otherwise the program alone would pay for freeing the old file
    # when it renames its finished output over it.
    try:
        os.remove(os.path.join(cwd, "out.f"))
    except FileNotFoundError:
        pass
    with open(stdout_path, "wb") as out:
        start = time.perf_counter()
        proc = subprocess.run([TIME, "-f", "%M", "-o", stats] + argv, input=stdin_bytes,
                              cwd=cwd, stdout=out, stderr=subprocess.DEVNULL)
        wall = time.perf_counter() - start
    with open(stats) as f:
        peak = int(f.read().split()[-1])
    return wall, peak, proc.returncode


def instructions(argv, stdin_bytes, cwd, stdout_path):
    with open(stdout_path, "wb") as out:
        proc = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"]
                              + argv, input=stdin_bytes, cwd=cwd, stdout=out,
                              stderr=subprocess.PIPE)
    for line in proc.stderr.decode(errors="replace").splitlines():
        if "Collected :" in line:
            return int(line.split()[-1])
    return 0


def compare(name, commands, cwd, size, runs):
    """Alternating runs of each (label, argv, stdin) command; returns {label: (median, peak)}."""
    times = {label: [] for label, _, _ in commands}
    peaks = {label: 0 for label, _, _ in commands}
    statuses = {}
    for r in range(runs):
        order = commands[r % len(commands):] + commands[:r % len(commands)]
        for label, argv, stdin_bytes in order:
            wall, peak, status = timed(argv, stdin_bytes, cwd, os.path.join(cwd, ".stdout"))
            times[label].append(wall)
            peaks[label] = max(peaks[label], peak)
            statuses[label] = status
    result = {label: (statistics.median(t), peaks[label]) for label, t in times.items()}
    for label, status in statuses.items():
        if status != 0:
            print("  note: %s exited with %d on %s" % (label, status, name))
    return result


def read_size(folder, source):
    """Bytes the translator reads for a source: the file, plus every included file each time."""
    total = 0
    stack = [source]
    while stack:
        name = stack.pop()
        path = os.path.join(folder, name)
        total += os.path.getsize(path)
        with open(path) as f:
            for line in f:
                if line.startswith("include "):
                    stack.append(line.split()[1])
                elif line.startswith("m4_include(`"):
                    stack.append(line[len("m4_include(`"):].split("'")[0])
    return total


def mbps(size, seconds):
    return size / 1e6 / seconds if seconds > 0 else float("inf")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("--program", default=os.path.join(HERE, "..", "build", "preprocessor"))
    ap.add_argument("--baseline", default=None)
    ap.add_argument("--lines", default="100k")
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--quick", action="store_true")
    ap.add_argument("--args", default="")
    ap.add_argument("--dialogue", action="store_true")
    ap.add_argument("--instructions", action="store_true")
    opts = ap.parse_args()

    ensure_tools()
    prog = Program(opts.program, opts.args, opts.dialogue)
    base = Program(opts.baseline, opts.args, opts.dialogue, False) if opts.baseline else None
    m4_version = subprocess.run(["m4", "--version"], capture_output=True, text=True).stdout
    print("program: %s, %s" % (prog.path, prog.describe()))
    if base:
        print("baseline: %s, %s" % (base.path, base.describe()))
    print("m4: %s; runs per command: %d, medians of wall-clock time" %
          (m4_version.splitlines()[0], opts.runs))

    work = tempfile.mkdtemp(prefix="pp-bench-")
    try:
        for kind in ("plain", "macro", "include"):
            make(kind, opts.lines, work)

        # m4 -P renames its built-ins to m4_*, so it copies plain source as it stands.
        main_cases = [
            ("plain", "plain.r", ["m4", "-P", "plain.m4"]),
            ("macro-heavy", "macro.r", ["m4", "macro.m4"]),
            ("include-heavy", "include.r", ["m4", "-P", "include.m4"]),
        ]
        print()
        head = "| input (%s lines) | size | program MB/s |" % opts.lines
        rule = "|---|---|---|"
        if base:
            head += " baseline MB/s |"
            rule += "---|"
        head += " m4 MB/s | cat MB/s | program/m4 |"
        rule += "---|---|---|"
        if base:
            head += " baseline/m4 | program/baseline |"
            rule += "---|---|"
        head += " program peak |%s m4 peak |" % (" baseline peak |" if base else "")
        rule += "---|---|" + ("---|" if base else "")
        print(head)
        print(rule)
        for name, source, m4_argv in main_cases:
            size = read_size(work, source)
            argv, stdin_bytes = prog.command(source, "out.f")
            commands = [("program", argv, stdin_bytes)]
            if base:
                argv, stdin_bytes = base.command(source, "out.f")
                commands.append(("baseline", argv, stdin_bytes))
            commands += [("m4", m4_argv, b""), ("cat", ["cat", source], b"")]
            res = compare(name, commands, work, size, opts.runs)
            p, m, c = res["program"], res["m4"], res["cat"]
            row = "| %s | %.2f MB | %.1f |" % (name, size / 1e6, mbps(size, p[0]))
            if base:
                row += " %.1f |" % mbps(size, res["baseline"][0])
            row += " %.1f | %.0f | %.2f |" % (mbps(size, m[0]), mbps(size, c[0]), m[0] / p[0])
            if base:
                b = res["baseline"]
                row += " %.2f | %.2f |" % (m[0] / b[0], b[0] / p[0])
            row += " %.1f MiB |" % (p[1] / 1024)
            if base:
                row += " %.1f MiB |" % (res["baseline"][1] / 1024)
            row += " %.1f MiB |" % (m[1] / 1024)
            print(row)
        if opts.instructions:
            print()
            print("| input | program instructions | m4 instructions | per input byte "
                  "| program/m4 |")
            print("|---|---|---|---|---|")
            for name, source, m4_argv in main_cases:
                size = read_size(work, source)
                argv, stdin_bytes = prog.command(source, "out.f")
                pi = instructions(argv, stdin_bytes, work, os.path.join(work, ".stdout"))
                mi = instructions(m4_argv, b"", work, os.path.join(work, ".stdout"))
                extra = ""
                if base:
                    argv, stdin_bytes = base.command(source, "out.f")
                    bi = instructions(argv, stdin_bytes, work, os.path.join(work, ".stdout"))
                    extra = " baseline %.1f M (%.0f per byte);" % (bi / 1e6, bi / size)
                print("| %s | %.1f M | %.1f M | %.0f |%s %.2f |" %
                      (name, pi / 1e6, mi / 1e6, pi / size, extra, mi / pi if pi else 0))

        # Memory: the peak must not follow the input.
        print()
        print("| memory case | size | program time | program peak |")
        print("|---|---|---|---|")
        # The 100 MB source is straight statements: its size in structured blocks would need
        # more than the five-digit labels that the output can hold.
        mem_cases = [("plain 1 MB", "plain", 32000), ("flat 100 MB", "flat", 2700000),
                     ("one 10 MB line", "longline", 10000000),
                     ("macro calls, 10 MB", "macro", 230000)]
        for name, kind, size_arg in mem_cases:
            if opts.quick and kind == "flat":
                continue
            folder = os.path.join(work, "mem")
            shutil.rmtree(folder, ignore_errors=True)
            make(kind, size_arg, folder)
            source = kind + ".r"
            size = os.path.getsize(os.path.join(folder, source))
            argv, stdin_bytes = prog.command(source, "out.f")
            wall, peak, _ = timed(argv, stdin_bytes, folder, os.path.join(folder, ".stdout"))
            print("| %s | %.1f MB | %.3f s | %.2f MiB |" % (name, size / 1e6, wall, peak / 1024))
            shutil.rmtree(folder, ignore_errors=True)

        # Start-up: an empty source, many runs.
        make("empty", 0, work)
        argv, stdin_bytes = prog.command("empty.r", "out.f")
        commands = [("program", argv, stdin_bytes), ("cat", ["cat", "empty.r"], b"")]
        if base:
            argv, stdin_bytes = base.command("empty.r", "out.f")
            commands.append(("baseline", argv, stdin_bytes))
        res = compare("empty", commands, work, 0, max(opts.runs * 10, 50))
        print()
        for label in [c[0] for c in commands if c[0] != "cat"]:
            print("start-up on an empty source: %s %.2f ms, cat %.2f ms, difference %.2f ms; "
                  "peak %.2f MiB (cat %.2f MiB)" %
                  (label, res[label][0] * 1e3, res["cat"][0] * 1e3,
                   (res[label][0] - res["cat"][0]) * 1e3, res[label][1] / 1024,
                   res["cat"][1] / 1024))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
