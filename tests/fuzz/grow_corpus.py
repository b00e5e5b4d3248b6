#!/usr/bin/env python3
"""Adds seeds to the fuzz corpora from the example programs, the guide's sources and the sources
that the tests translate. A seed of tests/fuzz/corpus is laid out as translate_fuzzer reads it:
the main source, then after a NUL byte the file "a", then after another the file "b"; an example's
includes of its own files are renamed to a and b. The same sources go to tests/fuzz/driver_corpus
laid out as driver_fuzzer reads them, each with a few options chosen from its contents. Seeds are
named after their contents, so running this again adds only what is new. Run from anywhere:
tests/fuzz/grow_corpus.py"""
import ast
import hashlib
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parents[2]
CORPUS = ROOT / "tests" / "fuzz" / "corpus"
DRIVER_CORPUS = ROOT / "tests" / "fuzz" / "driver_corpus"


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


def driver_seed(seed):
    """The options part (a flags byte, maybe a definition), the source, and files a and b named."""
    parts = seed.split("\0")
    digest = hashlib.sha1(seed.encode("latin-1", "replace")).digest()
    flags = digest[0] & 0x2F  # no standard streams, no --no-std-defs: those seeds stay few
    options = chr(flags) + ("-DN=10" if digest[1] % 3 == 0 else "")
    files = [name + "\n" + text for name, text in zip("ab", parts[1:3])]
    return "\0".join([options, parts[0], *files])


def add(corpus, seeds):
    corpus.mkdir(parents=True, exist_ok=True)
    known = {p.read_bytes() for p in corpus.iterdir()}
    added = 0
    for seed in seeds:
        data = seed.encode("latin-1", "replace")
        if data in known or len(data) > 4096:
            continue
        known.add(data)
        (corpus / hashlib.sha1(data).hexdigest()).write_bytes(data)
        added += 1
    print(f"{added} seeds added, {len(known)} in {corpus.relative_to(ROOT)}")


def main():
    seeds = [*from_examples(), *from_guide(), *from_tests()]
    add(CORPUS, seeds)
    # The driver target also starts from every seed of the other one, hand-written ones included.
    seeds = [p.read_bytes().decode("latin-1") for p in sorted(CORPUS.iterdir())]
    add(DRIVER_CORPUS, [driver_seed(s) for s in seeds])


if __name__ == "__main__":
    main()
