#!/usr/bin/env python3
"""The "output unchanged" guard: two builds of the program must translate every source alike.

    bench/compare_outputs.py BASE [--new COMMIT] [--count 3000] [--seed 11] [--jobs N] [--keep]
                             [--args "--line-markers --character-constants"]

BASE and COMMIT are any commits of this repository; without --new the working tree as it stands,
uncommitted changes included, is the new side. Each side is taken out with git archive into a
temporary folder and built there (CMake, Ninja). Both programs then run, through the console
dialogue that every version has, on
  - every source the test suite translates (its test binary writes them out, when it can),
  - every example program,
  - every input of the fuzz corpus (split into in.r, a and b as the fuzz target does),
  - COUNT generated sources, valid and malformed (bench/random_sources.py),
each in a folder of its own so that includes resolve, and the output file, the exit status and
what went to standard error are compared. With --args both programs run through their command
line instead (`PROGRAM ARGS in.r -o OUT`), which both commits must have. Every difference is listed; the exit status is 1 when
there was one, 0 when all agree.
"""

import argparse
import concurrent.futures
import glob
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)


def git(*args):
    return subprocess.run(["git", "-C", REPO] + list(args), check=True, capture_output=True,
                          text=True).stdout.strip()


def build(commit, folder, with_tests):
    src = os.path.join(folder, "src")
    os.makedirs(src)
    archive = subprocess.run(["git", "-C", REPO, "archive", commit], check=True,
                             capture_output=True).stdout
    subprocess.run(["tar", "-x", "-C", src], input=archive, check=True)
    out = os.path.join(folder, "build")
    log = open(os.path.join(folder, "build.log"), "w")
    subprocess.run(["cmake", "-S", src, "-B", out, "-G", "Ninja",
                    "-DPP_BUILD_TESTS=%s" % ("ON" if with_tests else "OFF")],
                   check=True, stdout=log, stderr=log)
    subprocess.run(["cmake", "--build", out], check=True, stdout=log, stderr=log)
    return src, out


def collect_test_sources(build_dir, into):
    binary = os.path.join(build_dir, "tests", "preprocessor_tests")
    if not os.path.exists(binary):
        return 0
    os.makedirs(into, exist_ok=True)
    env = dict(os.environ, PP_TEST_SOURCES_DIR=into)
    subprocess.run([binary], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   cwd=into)
    return len(os.listdir(into))


def collect_examples(src, into):
    n = 0
    for path in sorted(glob.glob(os.path.join(src, "examples", "*.r"))):
        case = os.path.join(into, "example-" + os.path.basename(path)[:-2])
        shutil.copytree(os.path.join(src, "examples"), case)
        shutil.copy(path, os.path.join(case, "in.r"))
        n += 1
    return n


def collect_corpus(src, into):
    n = 0
    for path in sorted(glob.glob(os.path.join(src, "tests", "fuzz", "corpus", "*"))):
        data = open(path, "rb").read()
        if data[:1] == b"\x01":
            data = data[1:]
        parts = data.split(b"\x00", 2)
        case = os.path.join(into, "corpus-" + os.path.basename(path))
        os.makedirs(case)
        for name, part in zip(("in.r", "a", "b"), parts + [b""] * (3 - len(parts))):
            open(os.path.join(case, name), "wb").write(part)
        n += 1
    return n


def run(binary, case, output, args):
    if args is None:
        argv, stdin = [binary], ("in.r\n%s\n" % output).encode()
    else:
        argv, stdin = [binary] + args + ["in.r", "-o", output], b""
    try:
        proc = subprocess.run(argv, input=stdin, cwd=case, capture_output=True, timeout=60)
        status, err = proc.returncode, proc.stderr
    except subprocess.TimeoutExpired:
        status, err = "timeout", b""
    path = os.path.join(case, output)
    digest = hashlib.sha256(open(path, "rb").read()).hexdigest() if os.path.exists(path) else None
    return status, digest, err.replace(output.encode(), b"OUT")


def compare_case(old, new, case, args):
    a = run(old, case, "out-old.f", args)
    b = run(new, case, "out-new.f", args)
    if a == b:
        return None
    what = []
    if a[0] != b[0]:
        what.append("exit status %s against %s" % (a[0], b[0]))
    if a[1] != b[1]:
        what.append("output differs (diff %s/out-old.f %s/out-new.f)" % (case, case))
    if a[2] != b[2]:
        what.append("standard error differs: %r against %r" % (a[2][:200], b[2][:200]))
    return "%s: %s" % (os.path.basename(case), "; ".join(what))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("base")
    ap.add_argument("--new", default=None)
    ap.add_argument("--count", type=int, default=3000)
    ap.add_argument("--seed", type=int, default=11)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--keep", action="store_true", help="keep the temporary folder")
    ap.add_argument("--args", default=None, help="run through the command line with these")
    opts = ap.parse_args()

    base = git("rev-parse", "--verify", opts.base + "^{commit}")
    if opts.new:
        new = git("rev-parse", "--verify", opts.new + "^{commit}")
        new_name = opts.new
    else:
        new = git("stash", "create") or git("rev-parse", "HEAD")
        new_name = "the working tree"
    work = tempfile.mkdtemp(prefix="pp-compare-")
    failures = []
    try:
        with concurrent.futures.ThreadPoolExecutor(2) as pool:
            old_job = pool.submit(build, base, os.path.join(work, "old"), False)
            new_job = pool.submit(build, new, os.path.join(work, "new"), True)
            _, old_build = old_job.result()
            new_src, new_build = new_job.result()
        old_bin = os.path.join(old_build, "preprocessor")
        new_bin = os.path.join(new_build, "preprocessor")
        cases = os.path.join(work, "cases")
        counts = {
            "test sources": collect_test_sources(new_build, cases),
            "examples": collect_examples(new_src, cases),
            "fuzz corpus": collect_corpus(new_src, cases),
        }
        subprocess.run([sys.executable, os.path.join(HERE, "random_sources.py"), str(opts.count),
                        cases, str(opts.seed)], check=True)
        counts["generated"] = opts.count
        folders = sorted(os.path.join(cases, d) for d in os.listdir(cases))
        with concurrent.futures.ThreadPoolExecutor(opts.jobs) as pool:
            args = opts.args.split() if opts.args is not None else None
            for result in pool.map(lambda c: compare_case(old_bin, new_bin, c, args), folders):
                if result:
                    failures.append(result)
        print("compared %s (%s) with %s (%s)%s: %s; %d sources" %
              (opts.base, base[:10], new_name, new[:10],
               " through the command line %r" % opts.args if opts.args is not None else "",
               ", ".join("%d %s" % (n, k) for k, n in counts.items()), len(folders)))
        for f in failures:
            print("DIFFERENT " + f)
        print("%d different, %d alike" % (len(failures), len(folders) - len(failures)))
    finally:
        if opts.keep or failures:
            print("cases kept in " + work)
        else:
            shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
