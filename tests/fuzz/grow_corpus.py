#!/usr/bin/env python3
"""Adds seeds to tests/fuzz/corpus from the example programs, the guide's sources and the sources
that the tests translate. A seed is laid out as the fuzz targets read it: the main source, then
after a NUL byte the file "a", then after another the file "b"; an example's includes of its own
files are renamed to a and b. Seeds are named after their contents, so running this again adds
only what is new. Run from anywhere: tests/fuzz/grow_corpus.py"""
import ast
import hashlib
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parents[2]
CORPUS = ROOT / "tests" / "fuzz" / "corpus"


def from_examples():
    for main in sorted((ROOT / "examples").glob("*.r")):
        text = main.read_text()
        parts = [text]
        for name in re.findall(r"^\s*include\s+(\S+)", text, re.M):
            path = main.parent / name
            if path.is_file() and len(parts) < 3:
                alias = "ab"[len(parts) - 1]
                parts[0] = re.sub(r"(^\s*include\s+)" + re.escape(name), r"\g<1>" + alias,
                                  parts[0], flags=re.M)
                parts.append(path.read_text())
        yield "\0".join(parts)


def from_guide():
    guide = ROOT / "docs" / "guide.md"
    if guide.is_file():
        yield from re.findall(r"^```source\n(.*?)^```", guide.read_text(), re.M | re.S)


# A C++ string literal, and a run of them that the compiler joins into one.
LITERAL = r'"(?:[^"\\\n]|\\.)*"'
JOINED = re.compile(r"(?:%s\s*)+" % LITERAL)


def from_tests():
    for test in sorted((ROOT / "tests").glob("*_test.cpp")):
        for run in JOINED.finditer(test.read_text()):
            try:
                text = "".join(ast.literal_eval(piece)
                               for piece in re.findall(LITERAL, run.group(0)))
            except (SyntaxError, ValueError):
                continue
            # Sources: several lines, or one with a statement's punctuation.
            if "\n" in text and len(text) >= 6:
                yield text


def main():
    CORPUS.mkdir(parents=True, exist_ok=True)
    known = {p.read_bytes() for p in CORPUS.iterdir()}
    added = 0
    for seed in [*from_examples(), *from_guide(), *from_tests()]:
        data = seed.encode("latin-1", "replace")
        if data in known or len(data) > 4096:
            continue
        known.add(data)
        (CORPUS / hashlib.sha1(data).hexdigest()).write_bytes(data)
        added += 1
    print(f"{added} seeds added, {len(known)} in {CORPUS.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
