"""The sources two builds of the program are compared on, and the comparison itself.

Shared by compare_outputs.py (two commits: the "output unchanged" guard) and fast_general.py (one
tree built with and without its fast paths: the agreement check). A case is a folder holding
`in.r` and the files it may include, with an optional CASE.json beside it that gives command-line
arguments of its own (`args`) and whether the source comes on standard input (`stdin`, the text in
CASE.stdin) or the output goes to standard output (`stdout`). Each run takes a fresh copy of the
folder, and everything the run leaves there (the output, a dependency file, anything an argument
made it write), its exit status, standard output and standard error are what is compared.
"""

import concurrent.futures
import difflib
import glob
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
OUTPUT = "out.f"
TIMEOUT = 60  # seconds for one run; a run that takes longer is compared as "timeout"

# The options of the driver fuzz target's first byte, bit by bit (tests/fuzz/driver_fuzzer.cpp).
DRIVER_FLAGS = [(1, ["--line-markers"]), (2, ["--character-constants"]),
                (4, ["--depfile", "deps.d"]), (8, ["-q"]), (32, ["--no-std-defs"])]


def content_name(prefix, folder):
    """A name for a case folder from what it holds, the same on every collection."""
    h = hashlib.sha256()
    for root, _, files in sorted(os.walk(folder)):
        for name in sorted(files):
            path = os.path.join(root, name)
            h.update(os.path.relpath(path, folder).encode() + b"\0")
            h.update(open(path, "rb").read() + b"\0")
    return "%s-%s" % (prefix, h.hexdigest()[:16])


def collect_test_sources(test_binary, into):
    """Every source the test suite translates, written out by the test binary itself."""
    if not test_binary or not os.path.exists(test_binary):
        return 0
    raw = into + ".raw"
    os.makedirs(raw, exist_ok=True)
    env = dict(os.environ, PP_TEST_SOURCES_DIR=raw)
    subprocess.run([test_binary], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   cwd=raw)
    n = 0
    for d in sorted(os.listdir(raw)):
        folder = os.path.join(raw, d)
        if not os.path.isdir(folder) or not os.path.exists(os.path.join(folder, "in.r")):
            continue
        target = os.path.join(into, content_name("test", folder))
        if not os.path.exists(target):
            shutil.move(folder, target)
            n += 1
    shutil.rmtree(raw, ignore_errors=True)
    return n


def collect_examples(src, into):
    n = 0
    for path in sorted(glob.glob(os.path.join(src, "examples", "*.r"))):
        case = os.path.join(into, "example-" + os.path.basename(path)[:-2])
        shutil.copytree(os.path.join(src, "examples"), case)
        shutil.copy(path, os.path.join(case, "in.r"))
        n += 1
    return n


def collect_corpus(src, into):
    """The translate fuzz target's inputs: in.r, a and b split at NUL bytes."""
    n = 0
    for path in sorted(glob.glob(os.path.join(src, "tests", "fuzz", "corpus", "*"))):
        data = open(path, "rb").read()
        std_defs = data[:1] == b"\x01"
        if std_defs:
            data = data[1:]
        parts = data.split(b"\x00", 2)
        case = os.path.join(into, "corpus-" + os.path.basename(path))
        os.makedirs(case)
        for name, part in zip(("in.r", "a", "b"), parts + [b""] * (3 - len(parts))):
            open(os.path.join(case, name), "wb").write(part)
        if std_defs:
            json.dump({"args": ["--std-defs", "a"]}, open(case + ".json", "w"))
        n += 1
    return n


def safe_name(name):
    return name and not name.startswith("/") and ".." not in name.split("/") and "\0" not in name


def collect_driver_corpus(src, into):
    """The driver fuzz target's inputs: options, the source and two named files.

    The options byte gives fixed options as the target reads it; the further arguments are kept
    where they cannot name anything outside the case folder."""
    n = 0
    for path in sorted(glob.glob(os.path.join(src, "tests", "fuzz", "driver_corpus", "*"))):
        data = open(path, "rb").read()
        parts = data.split(b"\x00", 3)
        parts += [b""] * (4 - len(parts))
        flags = parts[0][0] if parts[0] else 0
        case = os.path.join(into, "driver-" + os.path.basename(path))
        os.makedirs(case)
        first_extra = None
        for i, part in enumerate(parts[2:4]):
            name, _, text = part.partition(b"\n")
            name = name.decode("latin-1")
            if not safe_name(name):
                continue
            target = os.path.join(case, name)
            if os.path.isdir(target):
                continue
            os.makedirs(os.path.dirname(target), exist_ok=True)
            open(target, "wb").write(text)
            if i == 0:
                first_extra = name
        args = []
        for bit, options in DRIVER_FLAGS:
            if flags & bit:
                args += options
        if flags & 16 and first_extra:
            args += ["--std-defs", first_extra]
        for line in parts[0][1:].split(b"\n")[:16]:
            arg = line.decode("latin-1")
            if arg and (arg.startswith("-") or safe_name(arg)) and not arg.startswith("/") \
                    and ".." not in arg:
                args.append(arg)
        meta = {"args": args, "stdin": bool(flags & 64), "stdout": bool(flags & 128)}
        if meta["stdin"]:
            open(case + ".stdin", "wb").write(parts[1])
        else:
            open(os.path.join(case, "in.r"), "wb").write(parts[1])
        json.dump(meta, open(case + ".json", "w"))
        n += 1
    return n


def collect_generated(into, count, seed):
    subprocess.run([sys.executable, os.path.join(HERE, "random_sources.py"), str(count), into,
                    str(seed)], check=True)
    return count


def collect_all(src, test_binary, into, count, seed):
    """Every kind of case in one folder; returns the counts by kind."""
    os.makedirs(into, exist_ok=True)
    return {
        "test sources": collect_test_sources(test_binary, into),
        "examples": collect_examples(src, into),
        "fuzz corpus": collect_corpus(src, into),
        "driver corpus": collect_driver_corpus(src, into),
        "generated": collect_generated(into, count, seed),
    }


def case_folders(into):
    return sorted(os.path.join(into, d) for d in os.listdir(into)
                  if os.path.isdir(os.path.join(into, d)))


def read_meta(case):
    path = case + ".json"
    return json.load(open(path)) if os.path.exists(path) else {}


def run(binary, case, mode):
    """One run of `binary` on a fresh copy of `case`.

    mode None: through the console dialogue (which every version has); otherwise a list of
    options for the command line. Returns (status, stdout, stderr, {file: bytes}) where the files
    are the ones the run wrote or changed."""
    meta = read_meta(case)
    work = "%s.run-%d" % (case, threading.get_ident())  # the modes of a case may run at once
    shutil.rmtree(work, ignore_errors=True)
    shutil.copytree(case, work)
    before = {}
    for root, _, files in os.walk(work):
        for name in files:
            p = os.path.join(root, name)
            before[os.path.relpath(p, work)] = open(p, "rb").read()
    source = "-" if meta.get("stdin") else "in.r"
    output = "-" if meta.get("stdout") else OUTPUT
    stdin = b""
    if mode is None:
        argv = [binary]
        stdin = ("in.r\n%s\n" % OUTPUT).encode()
    else:
        argv = [binary] + list(mode) + meta.get("args", []) + ["-o", output, source]
        if meta.get("stdin"):
            stdin = open(case + ".stdin", "rb").read()
    try:
        proc = subprocess.run(argv, input=stdin, cwd=work, capture_output=True, timeout=TIMEOUT)
        status, out, err = proc.returncode, proc.stdout, proc.stderr
    except subprocess.TimeoutExpired:
        status, out, err = "timeout", b"", b""
    if mode is None:
        out = b""  # the dialogue's prompts
    written = {}
    for root, _, files in os.walk(work):
        for name in files:
            p = os.path.join(root, name)
            rel = os.path.relpath(p, work)
            data = open(p, "rb").read()
            if before.get(rel) != data:
                written[rel] = data
    shutil.rmtree(work, ignore_errors=True)
    return status, out, err, written


def digest(result):
    """A run's result in a form that can be kept in a file and compared."""
    status, out, err, written = result
    h = lambda b: hashlib.sha256(b).hexdigest()
    return [status, h(out), h(err), {k: h(v) for k, v in sorted(written.items())}]


def describe(case, a, b, names):
    """What differs between the results a and b, in one line."""
    what = []
    if a[0] != b[0]:
        what.append("exit status %s against %s" % (a[0], b[0]))
    if a[1] != b[1]:
        what.append("standard output differs")
    if a[2] != b[2]:
        what.append("standard error differs")
    if a[3] != b[3]:
        files = sorted(set(a[3]) | set(b[3]))
        what.append("files differ: %s" % ", ".join(f for f in files
                                                    if a[3].get(f) != b[3].get(f)))
    return "%s: %s" % (os.path.basename(case), "; ".join(what))


def show(text, limit):
    lines = text.decode("latin-1").splitlines()
    body = "\n".join("    " + l for l in lines[:limit])
    return body + ("\n    ... (%d lines more)" % (len(lines) - limit) if len(lines) > limit else "")


def show_difference(case, a, b, names, limit=30):
    """The source of a differing case and the differences, for the first few of a report."""
    meta = read_meta(case)
    parts = ["--- %s (%s against %s)" % (os.path.basename(case), names[0], names[1])]
    if meta:
        parts.append("  case: %s" % json.dumps(meta))
    src = case + ".stdin" if meta.get("stdin") else os.path.join(case, "in.r")
    if os.path.exists(src):
        parts.append("  source:\n" + show(open(src, "rb").read(), limit))
    for label, i in (("standard output", 1), ("standard error", 2)):
        if a[i] != b[i]:
            diff = difflib.unified_diff(a[i].decode("latin-1").splitlines(),
                                        b[i].decode("latin-1").splitlines(), names[0], names[1],
                                        lineterm="", n=1)
            parts.append("  %s:\n%s" % (label, "\n".join("    " + l for l in list(diff)[:limit])))
    if a[0] != b[0]:
        parts.append("  exit status: %s against %s" % (a[0], b[0]))
    for f in sorted(set(a[3]) | set(b[3])):
        x, y = a[3].get(f), b[3].get(f)
        if x == y:
            continue
        if isinstance(x, str) or isinstance(y, str):  # digests from a record
            parts.append("  file %s differs" % f)
            continue
        diff = difflib.unified_diff((x or b"").decode("latin-1").splitlines(),
                                    (y or b"").decode("latin-1").splitlines(),
                                    "%s %s" % (names[0], f), "%s %s" % (names[1], f),
                                    lineterm="", n=1)
        parts.append("  file %s:\n%s" % (f, "\n".join("    " + l for l in list(diff)[:limit])))
    return "\n".join(parts)


def has_goto(text):
    """Whether the text holds GOTO or GO TO, in any case, as a word."""
    return re.search(rb"(?<![a-z0-9_])go *to(?![a-z0-9_])", text.lower()) is not None


FIRST_GENERATED_LABEL = 23000  # the translator's own labels count up from here


def structured_guard(case, mode, result):
    """What the structured form must not write: a GOTO or a label that the source did not.

    The source is every file of the case (its includes among them); a run that was stopped is
    left out, as its output is no translation. A label is the translator's own when it lies where
    its labels count (from 23000) and the source's text does not hold it: the source's labels may
    come out of a macro or a based number (16%ff is 255). Returns a line for each fault found."""
    if "--structured" not in (mode or []):
        return []
    status, out, _, written = result
    if status == 2 or status == "timeout":
        return []
    meta = read_meta(case)
    output = out if meta.get("stdout") else written.get(OUTPUT, b"")
    source = b""
    for root, _, files in os.walk(case):
        for name in files:
            source += open(os.path.join(root, name), "rb").read() + b"\n"
    if meta.get("stdin"):
        source += open(case + ".stdin", "rb").read()
    source_goto = has_goto(source)
    faults = []
    for line in output.split(b"\n"):
        if not line or line[:1] in (b"#", b"!", b"c", b"C", b"*"):
            continue
        if not source_goto and has_goto(line):
            faults.append("%s: a goto: %s" % (os.path.basename(case), line.decode("latin-1")))
        label = line[:5].strip().split()[0] if line[:5].strip() else b""
        if label.isdigit() and int(label) >= FIRST_GENERATED_LABEL and label not in source:
            faults.append("%s: label %s is not the source's: %s" %
                          (os.path.basename(case), label.decode("latin-1"),
                           line.decode("latin-1")))
    return faults


def compare(old, new, folders, modes, jobs, check=None):
    """Runs both programs on every case in every mode.

    `old` is a program, or a record {mode key: {case name: digest}} of earlier results (a case it
    does not hold is not compared). Returns (differences, the new program's results as such a
    record); each difference is (mode key, case, old result, new result). check, when given, is
    called with each case, mode and new result and returns a list of faults, which go into
    check_faults (a list given with it as check=(function, list))."""

    def one(item):
        key, mode, case = item
        b = run(new, case, mode)
        faults = check[0](case, mode, b) if check else []
        if isinstance(old, dict):
            a, b = old.get(key, {}).get(os.path.basename(case)), digest(b)
        else:
            a = run(old, case, mode)
        return key, case, (a if a is not None and a != b else None), b, faults

    differences, record = [], {}
    work = [(mode_key(m), m, c) for m in modes for c in folders]
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for key, case, a, b, faults in pool.map(one, work):
            record.setdefault(key, {})[os.path.basename(case)] = \
                b if isinstance(old, dict) else digest(b)
            if a is not None:
                differences.append((key, case, a, b))
            if check:
                check[1].extend("[%s] %s" % (key, f) for f in faults)
    return differences, record


def mode_key(mode):
    return "dialogue" if mode is None else "command line %s" % " ".join(mode)


def summary(counts):
    """The counts of collect_all in words."""
    return ", ".join("%d %s" % (n, k) for k, n in counts.items())


def leave(work, keep):
    """The end of a comparison: its folder kept (to look at the cases) or removed."""
    if keep:
        print("cases kept in " + work)
    else:
        shutil.rmtree(work, ignore_errors=True)


def report(differences, names, runs, first=5):
    """Prints every difference in one line each, the first few in full, and the count of the
    `runs` compared that agreed."""
    for key, case, a, b in differences[:first]:
        if isinstance(a, list):  # against a record: only digests on the old side
            print("--- %s [%s]: recorded %s, now %s" % (os.path.basename(case), key, a[:3], b[:3]))
        else:
            print("[%s]" % key)
            print(show_difference(case, a, b, names))
    for key, case, a, b in differences:
        if isinstance(a, list):
            print("DIFFERENT [%s] %s" % (key, os.path.basename(case)))
        else:
            print("DIFFERENT [%s] %s" % (key, describe(case, a, b, names)))
    print("%d different, %d alike" % (len(differences), runs - len(differences)))
