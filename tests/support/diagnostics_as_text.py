#!/usr/bin/env python3
"""Writes the reports of a --diagnostics-format=json document, read from standard input, as the
text form of standard error writes them without source lines (-fno-diagnostics-show-caret), so
that a test can compare the two forms of one run:
    In file included from FILE:LINE,     (the include lines that lead to the file, innermost
                     from FILE:LINE:      first)
    FILE:LINE[:COLUMN]: KIND: MESSAGE    (a report with a place)
    preprocessor: MESSAGE                (a report that names no place)
    FILE:LINE[:COLUMN]: note: MESSAGE    (each note; "preprocessor: note: MESSAGE" without place)
The document is read as strict UTF-8: one that is not is an error (status 1)."""
import json
import sys


def place(p):
    text = "%s:%d" % (p["file"], p["line"])
    if "column" in p:
        text += ":%d" % p["column"]
    return text


def main():
    document = json.loads(sys.stdin.buffer.read().decode("utf-8"))
    lines = []
    for report in document:
        if report["locations"]:
            includes = report["included-from"]
            for i, include in enumerate(includes):
                lines.append("%s%s%s" % ("In file included from " if i == 0 else " " * 17 + "from ",
                                         place(include), "," if i + 1 < len(includes) else ":"))
            lines.append("%s: %s: %s" % (place(report["locations"][0]["caret"]), report["kind"],
                                         report["message"]))
        else:
            lines.append("preprocessor: %s" % report["message"])
        for note in report["children"]:
            where = place(note["locations"][0]["caret"]) if note["locations"] else "preprocessor"
            lines.append("%s: note: %s" % (where, note["message"]))
    sys.stdout.buffer.write("".join(line + "\n" for line in lines).encode("utf-8"))


if __name__ == "__main__":
    main()
