#!/usr/bin/env python3
"""The agreement check: the program built with its fast paths and without them must translate
every source alike.

    bench/fast_general.py [--fast BUILD] [--general BUILD] [--count 3000] [--seed 11] [--jobs N]
                          [--keep] [--no-build] [--cmake OPTION]...

Configures and builds the working tree twice (CMake, Ninja): as it is in --fast (default build,
the folder the tests are built in, so it is normally up to date already) and with
-DPP_FAST_PATHS=OFF, the general route everywhere, in --general (default build-general, the
program only). Both programs then run on every source the test suite translates, every example,
every input of both fuzz corpora and COUNT generated sources (bench/random_sources.py), once with
the command line's defaults and once with `--line-markers --character-constants`, and the files
each run writes, its exit status, standard output and standard error are compared. The first
differing sources are shown in full, every difference in one line. On the same runs, the
structured form's output (the fast build's) is searched for a GOTO or a label that the source
did not write, which it must never have. The exit status is 1 when there was a difference or
such a fault, 0 otherwise. CI runs it after the tests (.ci/run).
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import output_cases  # noqa: E402

MODES = [[], ["--line-markers", "--character-constants"], ["--structured"],
         ["--structured", "--line-markers", "--upper-case-keywords"]]


def build(folder, options, targets, jobs):
    subprocess.run(["cmake", "-S", output_cases.REPO, "-B", folder, "-G", "Ninja"] + options,
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", folder, "-j", str(jobs), "--target"] + targets,
                   check=True, stdout=subprocess.DEVNULL)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("--fast", default=os.path.join(output_cases.REPO, "build"))
    ap.add_argument("--general", default=os.path.join(output_cases.REPO, "build-general"))
    ap.add_argument("--count", type=int, default=3000)
    ap.add_argument("--seed", type=int, default=11)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--keep", action="store_true", help="keep the cases' folder")
    ap.add_argument("--no-build", action="store_true", help="take both builds as they are")
    ap.add_argument("--cmake", action="append", default=[], metavar="OPTION",
                    help="a further option for configuring both builds (-DPP_WERROR=ON, say)")
    opts = ap.parse_args()

    start = time.time()
    if not opts.no_build:
        build(opts.fast, opts.cmake, ["preprocessor", "preprocessor_tests"], opts.jobs)
        build(opts.general, opts.cmake + ["-DPP_FAST_PATHS=OFF", "-DPP_BUILD_TESTS=OFF"], ["preprocessor"],
              opts.jobs)
    fast = os.path.join(opts.fast, "preprocessor")
    general = os.path.join(opts.general, "preprocessor")
    for program in (fast, general):
        if not os.path.exists(program):
            sys.exit("no program at " + program)
    # The check is only worth something when the general build really is one.
    cache = open(os.path.join(opts.general, "CMakeCache.txt")).read()
    if "PP_FAST_PATHS:BOOL=OFF" not in cache:
        sys.exit("%s is not configured with -DPP_FAST_PATHS=OFF" % opts.general)

    work = tempfile.mkdtemp(prefix="pp-agree-")
    differences = []
    faults = []
    try:
        cases = os.path.join(work, "cases")
        counts = output_cases.collect_all(output_cases.REPO,
                                          os.path.join(opts.fast, "tests", "preprocessor_tests"),
                                          cases, opts.count, opts.seed)
        folders = output_cases.case_folders(cases)
        names = ("fast paths", "general route")
        differences, _ = output_cases.compare(fast, general, folders, MODES, opts.jobs,
                                              check=(output_cases.structured_guard, faults))
        print("fast paths against the general route, %d sources (%s), in %d modes: %.0f s" %
              (len(folders), output_cases.summary(counts), len(MODES), time.time() - start))
        output_cases.report(differences, names, len(folders) * len(MODES))
        # The structured form's guard, on the same runs: no GOTO and no label of its own.
        for f in faults[:20]:
            print(f)
        print("structured form: %d faults (a GOTO or a label the source did not write)" %
              len(faults))
    finally:
        output_cases.leave(work, opts.keep or differences or faults)
    return 1 if differences or faults else 0


if __name__ == "__main__":
    sys.exit(main())
