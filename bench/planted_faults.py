#!/usr/bin/env python3
"""Planted faults: how many small wrong edits the checks catch.

    bench/planted_faults.py [--only NAME]... [--jobs N] [--count 3000] [--keep] [--list]

Each fault below is one small edit of the source, most of them in the fast paths, where a wrong
shortcut can hide behind the general route. The working tree is copied into a temporary folder
and built twice, as it is (with the tests) and with -DPP_FAST_PATHS=OFF; then each fault in turn
is applied there, both builds are rebuilt, and
  1. the test binary runs (the whole suite, as ctest runs it);
  2. if every test passes, the two builds of the faulty tree are compared as CI compares them
     (bench/fast_general.py: every test source, example, fuzz input and COUNT generated sources,
     both modes), up to the first difference;
  3. where they agree on a source, the faulty fast build is compared with the clean one there: a
     fault that changes no output on any source (a fast path that only falls back to the general
     route, say) is counted as equivalent, not as missed.
A fault is caught by the tests, caught by the comparison, equivalent, missed, or "does not apply"
(its text is not in the file: the code moved) or "does not build". The score is the caught ones
over the caught and missed ones. The exit status is 0; the table is the result. It takes about
a minute a fault; CI does not run it.
"""

import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import output_cases  # noqa: E402

MODES = [[], ["--line-markers", "--character-constants"]]

# (name, file, text, replacement): the first occurrence of text is replaced.
FAULTS = [
    # The parser's statement fast path (classify_from_line).
    ("classify: keyword that names a definition not expanded", "parser/parser.cpp",
     "if (code == 0 || !tokens_.leaves_unexpanded(t.text, n)) {", "if (code == 0) {"),
    ("classify: capitals taken as read again", "parser/parser.cpp",
     "word_as_read_ = capitals == 0 || structured_;", "word_as_read_ = true;"),
    ("classify: % line not literal", "parser/parser.cpp",
     "return c == '%' ? STMT_LITERAL : STMT_OTHER;", "return STMT_OTHER;"),
    ("classify: comment lines left to the general path", "parser/parser.cpp",
     "if (int end = TokenReader::line_end_at(s, &hash); end >= 0) {",
     "if (int end = TokenReader::line_end_at(s, &hash); end >= 0 && hash < 0) {"),
    ("classify: a semicolon not its own statement code", "parser/parser.cpp",
     "if (c == ';' || c == LEFT_BRACE || c == RIGHT_BRACE) return c;",
     "if (c == LEFT_BRACE || c == RIGHT_BRACE) return c;"),
    ("classify: blanks before the word not taken", "parser/parser.cpp",
     "line_.take(p + n);\n        from_line_ = true;", "line_.take(n);\n        from_line_ = true;"),
    ("keep: a token kept that reads again otherwise", "parser/parser.cpp",
     "return text[1] == EOS && reads_alone(text[0]);", "return text[1] == EOS;"),
    # The parser's token shortcuts.
    ("next_on_line: any code taken alone", "parser/parser.h",
     "s != nullptr && line_class(s[0]) == LineClass::ALONE) {",
     "s != nullptr && line_class(s[0]) != LineClass::STOP) {"),
    ("token_on_line: based number taken as decimal", "parser/conditions.cpp",
     "if (t.kind != NUMBER_TOKEN || t.text != s + p) return 0;",
     "if (t.kind != NUMBER_TOKEN) return 0;"),
    ("token_on_line: last digit dropped", "parser/conditions.cpp",
     "for (int i = 0; i < t.length; ++i) buf[i] = s[p + i];",
     "for (int i = 0; i < t.length - 1; ++i) buf[i] = s[p + i];"),
    ("leave_line_end: line end taken too", "parser/conditions.cpp",
     "    line_.take(end);\n    if (hash >= 0)", "    line_.take(end + 1);\n    if (hash >= 0)"),
    ("leave_line_end: the comment's end of line not marked", "parser/conditions.cpp",
     "    if (hash >= 0) line_.comment_to_line_end(s + hash, end - hash - 1);\n    return true;",
     "    return true;"),
    ("take_if: capitals left unlowered", "parser/conditions.cpp",
     "t.kind == WORD_TOKEN && !has_capital(t.text, t.length) &&", "t.kind == WORD_TOKEN &&"),
    ("take_if: function and include left in the line", "parser/conditions.cpp",
     "TokenSource::is_plain_word(t.text, t.length)) {\n            line_.take(p);",
     "true) {\n            line_.take(p);"),
    ("take_if: a macro left in the line", "parser/conditions.cpp",
     "tokens_.leaves_unexpanded(t.text, t.length) &&\n", "\n"),
    # The statement rest's fast path (copy_input_tokens and its tables).
    ("rest: '_' not stopped on", "parser/conditions.cpp",
     "if (c == ';' || c == LEFT_BRACE || c == RIGHT_BRACE || c == '_')",
     "if (c == ';' || c == LEFT_BRACE || c == RIGHT_BRACE)"),
    ("rest: ';' not stopped on", "parser/conditions.cpp",
     "if (c == ';' || c == LEFT_BRACE || c == RIGHT_BRACE || c == '_')",
     "if (c == LEFT_BRACE || c == RIGHT_BRACE || c == '_')"),
    ("rest: tokens of several codes written as read", "parser/conditions.cpp",
     "column[columns + 1 + k] = keep ? text[k] : upper_code(text[k]);",
     "column[columns + 1 + k] = text[k];"),
    ("rest: operators written in lower case", "parser/conditions.cpp",
     "op.text[static_cast<std::size_t>(k)] = upper ? upper_code(text[k]) : text[k];",
     "op.text[static_cast<std::size_t>(k)] = text[k];"),
    ("rest: '(' written as a plain code", "parser/conditions.cpp",
     "                else if (c == '(')\n                    k = RestClass::OPEN;",
     "                else if (c == '(')\n                    k = RestClass::WRITE;"),
    ("rest: continuation after ',' lost", "parser/conditions.cpp",
     "                else if (is_continuation(c))\n                    k = RestClass::CONTINUE;",
     "                else if (c == '+')\n                    k = RestClass::CONTINUE;"),
    # The token reader's line scanner and shortcuts.
    ("line_token: '.' ends a word", "lexer/token_reader.h",
     "return k == LETTER_CLASS || k == DIGIT_CLASS || c == '.' || c == '_';",
     "return k == LETTER_CLASS || k == DIGIT_CLASS || c == '_';"),
    ("line_token: base 36 refused", "lexer/token_reader.h",
     "if (s[n] != '%' || value < 2 || value > 36) {",
     "if (s[n] != '%' || value < 2 || value > 35) {"),
    ("line_token: blanks before a comment kept", "lexer/token_reader.h",
     "if (s[n] == '#' || s[n] == NEWLINE) return false;", "if (s[n] == NEWLINE) return false;"),
    ("line_token: '=' after an operator ignored", "lexer/token_reader.h",
     "                bool eq = s[1] == '=';", "                bool eq = false;"),
    ("line_token: code read on not required", "lexer/token_reader.h",
     "t.set(WORD_TOKEN, n, s, n, 1);", "t.set(WORD_TOKEN, n, s, n, 0);"),
    ("read_word: a line end taken with the word", "lexer/token_reader.cpp",
     "if (n < limit && n + 1 < capacity - 2 && s[n] != NEWLINE) {",
     "if (n < limit && n + 1 < capacity - 2) {"),
    ("read_word: word cap one longer", "lexer/token_reader.cpp",
     "if (n < limit && n + 1 < capacity - 2 && s[n] != NEWLINE) {",
     "if (n < limit && n + 1 < capacity - 1 && s[n] != NEWLINE) {"),
    ("skip_comment: line end not counted", "lexer/token_reader.cpp",
     "            in_.take_line_end(n + 1);\n            in_.comment_to_line_end();",
     "            in_.take_line_codes(n + 1);\n            in_.comment_to_line_end();"),
    # The macro engine's shortcuts.
    ("collect: ',' inside parentheses splits", "lexer/macro_engine.cpp",
     "} else if (kind == ',' && depth == 1) {", "} else if (kind == ',') {"),
    ("collect: a macro in an argument not expanded", "lexer/macro_engine.cpp",
     "if (t.kind == WORD_TOKEN && defs_.is_defined(t.text, t.text_length)) break;", "(void)0;"),
    ("collect: inner '(' dropped", "lexer/macro_engine.cpp",
     "if (depth++ > 0) append_run(text, length);", "++depth;"),
    ("collect: '(' among the codes only appended", "lexer/macro_engine.cpp",
     "t['('] = t[')'] = t[','] = false;", "t[')'] = t[','] = false;"),
    ("collect: ',' among the codes only appended", "lexer/macro_engine.cpp",
     "t['('] = t[')'] = t[','] = false;", "t['('] = t[')'] = false;"),
    ("collect: the ')' closing a call after a run left unread", "lexer/macro_engine.cpp",
     "                if (collect_token(s[used], s + used, 1)) {\n                    in_.take_straight(used + 1);",
     "                if (collect_token(s[used], s + used, 1)) {\n                    in_.take_straight(used);"),
    ("empty call: closed past the push-back capacity", "lexer/macro_engine.cpp",
     "if (!FAST_PATHS || in_.pushback_count() + 2 > PUSHBACK_CAPACITY) {",
     "if (!FAST_PATHS) {"),
    ("token source: include taken as a plain word", "lexer/token_source.h",
     "(buf[0] | 32) != FUNCTION_WORD[0] &&\n            (buf[0] | 32) != INCLUDE_WORD[0])",
     "(buf[0] | 32) != FUNCTION_WORD[0])"),
    ("plain word: include not acted on", "lexer/token_source.h",
     "return !is_lowered(s, length, INCLUDE_WORD);", "return true;"),
    # Record reading.
    ("records: carriage return at the end of the held bytes read as a line end",
     "input/char_input.cpp", "if (used == bytes.size()) return read_held_record(slot);", ""),
    ("records: a line longer than the columns mapped whole", "input/char_input.cpp",
     "    } else if (length > line_columns_) {\n        return read_held_record(slot);\n    }",
     "    }"),
    # The buffer path of the file slots, which the tests take at buffer edges through the
    # in-memory layer's small buffers.
    ("splitter: a carriage return ending a stretch forgets its line feed",
     "files/record_splitter.cpp", "after_cr_ = true;", "after_cr_ = false;"),
    ("splitter: a record in stretches copied over its start", "files/record_splitter.cpp",
     "std::memcpy(out + total_, data, copied);", "std::memcpy(out, data, copied);"),
    ("record writer: a record laid in the room not counted", "files/record_writer.h",
     "    void put_record_in_room(int n) {\n        ++records_written_;",
     "    void put_record_in_room(int n) {"),
    # The general route and the writer, which only the tests guard.
    ("writer: continuation mark in column 5", "output/statement_writer.h",
     "stmt_buf_[CONTINUATION_COLUMN] = CONTINUATION_MARK;",
     "stmt_buf_[CONTINUATION_COLUMN - 1] = CONTINUATION_MARK;"),
    ("writer: a small number one column too long", "output/statement_writer.h",
     "if (Code* out = room(5); out != nullptr && is_small_number(n)) {",
     "if (Code* out = room(4); out != nullptr && is_small_number(n)) {"),
    ("numbers: 10000 written with four digits", "base/numbers.h",
     "        if (value >= 10000) {", "        if (value > 10000) {"),
    ("strings: byte values of opaque codes", "parser/strings.cpp",
     "out_.emit_number(byte_value(value[k - 1]));", "out_.emit_number(value[k - 1]);"),
    ("name stack: no room check", "report/source_state.h",
     "        if (p > NAME_STACK_CAPACITY) return;\n", ""),
]


class Tree:
    """The scratch copy with its two builds."""

    def __init__(self, work, jobs):
        self.src = os.path.join(work, "src")
        self.fast = os.path.join(work, "fast")
        self.general = os.path.join(work, "general")
        self.jobs = jobs
        os.makedirs(self.src)
        stash = subprocess.run(["git", "-C", output_cases.REPO, "stash", "create"],
                               capture_output=True, text=True).stdout.strip() or "HEAD"
        archive = subprocess.run(["git", "-C", output_cases.REPO, "archive", stash], check=True,
                                 capture_output=True).stdout
        subprocess.run(["tar", "-x", "-C", self.src], input=archive, check=True)
        for folder, options in ((self.fast, []),
                                (self.general, ["-DPP_FAST_PATHS=OFF", "-DPP_BUILD_TESTS=OFF"])):
            subprocess.run(["cmake", "-S", self.src, "-B", folder, "-G", "Ninja"] + options,
                           check=True, stdout=subprocess.DEVNULL)

    def build(self, which):
        """The fast build (program and tests) or the general one (the program); False when it
        fails. The general one is built only for the comparison, after the tests passed."""
        folder, targets = ((self.fast, ["preprocessor", "preprocessor_tests"]) if which == "fast"
                           else (self.general, ["preprocessor"]))
        return subprocess.run(["cmake", "--build", folder, "-j", str(self.jobs), "--target"] +
                              targets, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0

    def program(self, which):
        return os.path.join(self.fast if which == "fast" else self.general, "preprocessor")


def tests_pass(tree):
    binary = os.path.join(tree.fast, "tests", "preprocessor_tests")
    try:
        proc = subprocess.run([binary, "--gtest_brief=1"], cwd=tree.fast, capture_output=True,
                              timeout=600)
    except subprocess.TimeoutExpired:
        return False
    return proc.returncode == 0


def compare_faulty(fast, general, clean, folders, jobs):
    """Runs the faulty fast and general programs, and where they agree the clean one, on every
    case: ("caught", mode, case) at the first case where the two faulty ones differ (it stops
    there); else ("changed", mode, case) where the faulty fast one differs from the clean one, or
    None where it never does."""
    caught, changed = [], []
    stop = threading.Event()

    def one(item):
        mode, case = item
        if stop.is_set():
            return
        a = output_cases.run(fast, case, mode)
        where = (output_cases.mode_key(mode), os.path.basename(case))
        if a != output_cases.run(general, case, mode):
            caught.append(where)
            stop.set()
        elif not changed and a != output_cases.run(clean, case, mode):
            changed.append(where)

    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        list(pool.map(one, [(m, c) for m in MODES for c in folders]))
    if caught:
        return ("caught",) + caught[0]
    return ("changed",) + changed[0] if changed else None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("--only", action="append", default=[], help="faults whose name holds this")
    ap.add_argument("--from", dest="first", type=int, default=1,
                    help="begin at this fault of the list (1: the first)")
    ap.add_argument("--jobs", type=int, default=min(os.cpu_count() or 2, 6))
    ap.add_argument("--count", type=int, default=3000)
    ap.add_argument("--seed", type=int, default=11)
    ap.add_argument("--keep", action="store_true")
    ap.add_argument("--list", action="store_true", help="list the faults and stop")
    opts = ap.parse_args()
    faults = [f for f in FAULTS[opts.first - 1:] if not opts.only or any(o in f[0] for o in opts.only)]
    if opts.list:
        for f in faults:
            print("%-70s %s" % (f[0], f[1]))
        return 0

    start = time.time()
    work = tempfile.mkdtemp(prefix="pp-faults-")
    tree = Tree(work, opts.jobs)
    if not tree.build("fast") or not tree.build("general") or not tests_pass(tree):
        print("the clean tree does not build or pass its tests")
        return 1
    clean = os.path.join(work, "clean-preprocessor")
    shutil.copy(tree.program("fast"), clean)
    cases = os.path.join(work, "cases")
    counts = output_cases.collect_all(tree.src,
                                      os.path.join(tree.fast, "tests", "preprocessor_tests"),
                                      cases, opts.count, opts.seed)
    # The generated sources first: most differences show there, and the search stops at the first.
    folders = sorted(output_cases.case_folders(cases),
                     key=lambda f: (not os.path.basename(f).startswith("gen-"), f))
    print("%d faults; %d sources (%s); clean builds in %.0f s" %
          (len(faults), len(folders), output_cases.summary(counts), time.time() - start),
          flush=True)

    results = []
    for name, path, text, replacement in faults:
        began = time.time()
        file = os.path.join(tree.src, path)
        original = open(file).read() if os.path.exists(file) else None
        if original is None or text not in original:
            outcome = "does not apply"
        else:
            open(file, "w").write(original.replace(text, replacement, 1))
            if not tree.build("fast"):
                outcome = "does not build"
            elif not tests_pass(tree):
                outcome = "caught by the tests"
            elif not tree.build("general"):
                outcome = "does not build"
            else:
                d = compare_faulty(tree.program("fast"), tree.program("general"), clean, folders,
                                   opts.jobs)
                if d is None:
                    outcome = "equivalent"
                elif d[0] == "caught":
                    outcome = "caught by the comparison (%s, %s)" % d[1:]
                else:
                    outcome = "MISSED (changes %s, %s)" % d[1:]
            open(file, "w").write(original)
        results.append((name, outcome))
        print("%-66s %s  [%.0f s]" % (name, outcome, time.time() - began), flush=True)

    caught = sum(1 for _, o in results if o.startswith("caught"))
    missed = sum(1 for _, o in results if o.startswith("MISSED"))
    others = len(results) - caught - missed
    print("caught %d of %d that change behaviour (%.0f%%); %d equivalent, not applied or not "
          "built; %.0f s" % (caught, caught + missed,
                             100.0 * caught / (caught + missed) if caught + missed else 100.0,
                             others, time.time() - start))
    if opts.keep:
        print("kept in " + work)
    else:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
