#!/usr/bin/env python3
"""The "output unchanged" guard: a change must translate every source as the commit before it.

    bench/compare_outputs.py [BASE] [--new COMMIT] [--count 3000] [--seed 11] [--jobs N] [--keep]
                             [--args "--line-markers --character-constants"]
                             [--record FILE] [--recorded FILE]

The new side is COMMIT, or without --new the working tree as it stands, uncommitted changes
included. BASE is the commit before the change, by default: COMMIT~1 with --new; HEAD when the
working tree has uncommitted changes; HEAD~1 when it has none (after a merge, the first parent:
the branch as it was before the merge). Name a commit to compare with an older one; a difference
that a commit makes on purpose shows against its parent only, so the guard keeps guarding.

Each side is taken out with git archive into a temporary folder and built there (CMake, Ninja).
Both programs then run, through the console dialogue that every version has, on every source the
test suite translates, every example, every input of both fuzz corpora and COUNT generated
sources (bench/random_sources.py; output_cases.py says how a case runs), and the files each run
writes, its exit status and standard error are compared. With --args both programs run through
their command line instead (`PROGRAM ARGS -o out.f in.r`), which both commits must have.

--record FILE keeps the new side's results (digests) in FILE; --recorded FILE compares the new
side with such a record instead of building BASE. The first differing sources are shown in full,
every difference in one line; the exit status is 1 when there was one, 0 when all agree.
"""

import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import output_cases  # noqa: E402

REPO = output_cases.REPO


def git(*args):
    return subprocess.run(["git", "-C", REPO] + list(args), check=True, capture_output=True,
                          text=True).stdout.strip()


def build(commit, folder, with_tests, jobs):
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
    subprocess.run(["cmake", "--build", out, "-j", str(jobs)], check=True, stdout=log, stderr=log)
    return src, out


def default_base(new_commit):
    if new_commit:
        return new_commit + "~1"
    return "HEAD" if git("status", "--porcelain", "--untracked-files=no") else "HEAD~1"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("base", nargs="?", default=None)
    ap.add_argument("--new", default=None)
    ap.add_argument("--count", type=int, default=3000)
    ap.add_argument("--seed", type=int, default=11)
    ap.add_argument("--jobs", type=int, default=min(os.cpu_count() or 2, 6))
    ap.add_argument("--keep", action="store_true", help="keep the temporary folder")
    ap.add_argument("--args", default=None, help="run through the command line with these")
    ap.add_argument("--record", default=None, help="keep the new side's results in this file")
    ap.add_argument("--recorded", default=None, help="compare with the results kept in this file")
    opts = ap.parse_args()

    if opts.new:
        new = git("rev-parse", "--verify", opts.new + "^{commit}")
        new_name = opts.new
    else:
        new = git("stash", "create") or git("rev-parse", "HEAD")
        new_name = "the working tree"
    if opts.recorded:
        base_name, base = opts.recorded, None
    else:
        base_name = opts.base or default_base(opts.new)
        base = git("rev-parse", "--verify", base_name + "^{commit}")
    mode = opts.args.split() if opts.args is not None else None
    if opts.recorded:
        kept = json.load(open(opts.recorded))
        if output_cases.mode_key(mode) not in kept:
            sys.exit("%s holds no results for %s (it has: %s)" %
                     (opts.recorded, output_cases.mode_key(mode), ", ".join(kept)))
    work = tempfile.mkdtemp(prefix="pp-compare-")
    differences = []
    try:
        with concurrent.futures.ThreadPoolExecutor(2) as pool:
            new_job = pool.submit(build, new, os.path.join(work, "new"), True, opts.jobs)
            old_job = pool.submit(build, base, os.path.join(work, "old"), False, opts.jobs) \
                if base else None
            new_src, new_build = new_job.result()
            old = os.path.join(old_job.result()[1], "preprocessor") if old_job else kept
        new_bin = os.path.join(new_build, "preprocessor")
        cases = os.path.join(work, "cases")
        counts = output_cases.collect_all(new_src,
                                          os.path.join(new_build, "tests", "preprocessor_tests"),
                                          cases, opts.count, opts.seed)
        folders = output_cases.case_folders(cases)
        names = (base_name, new_name)
        differences, record = output_cases.compare(old, new_bin, folders, [mode], opts.jobs)
        print("compared %s%s with %s (%s)%s: %s; %d sources" %
              (base_name, " (%s)" % base[:10] if base else "", new_name, new[:10],
               " through the command line %r" % opts.args if opts.args is not None else "",
               output_cases.summary(counts), len(folders)))
        output_cases.report(differences, names, len(folders))
        if opts.recorded:
            missing = len(set(os.path.basename(f) for f in folders) -
                          set(kept[output_cases.mode_key(mode)]))
            if missing:
                print("%d sources not in the record, not compared" % missing)
        if opts.record:
            json.dump(record, open(opts.record, "w"), indent=0, sort_keys=True)
            print("results kept in " + opts.record)
    finally:
        output_cases.leave(work, opts.keep or differences)
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
