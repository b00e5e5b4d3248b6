// A report sink for tests: keeps a copy of every report it is given.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "report/report.h"

namespace pp::test {

// Turns each report a sink receives into plain values that a test can keep, compare and print.
// RecordingSink copies the text, place, include chain and notes of a report into strings and
// vectors of its own, so what it recorded does not depend on the report still existing. Reports
// stay in the order they arrived. The PrintTo overloads let GoogleTest show a failed comparison
// readably.
struct RecordedPlace {
    std::string file;
    long line = 0;
    int column = 0;
    bool operator==(const RecordedPlace&) const = default;
};

struct RecordedNote {
    RecordedPlace place;
    std::string text;
    bool operator==(const RecordedNote&) const = default;
};

struct RecordedReport {
    std::string severity, rule;
    RecordedPlace place;
    std::string text, source_line;
    std::vector<RecordedPlace> included_from;
    std::vector<RecordedNote> notes;
    bool operator==(const RecordedReport&) const = default;
};

// Must stay in the namespace of the recorded types, since GoogleTest finds PrintTo by
// argument-dependent lookup.
inline void PrintTo(const RecordedPlace& p, std::ostream* os) {
    *os << "{" << p.file << ":" << p.line << ":" << p.column << "}";
}
inline void PrintTo(const RecordedReport& r, std::ostream* os) {
    *os << "\n  " << r.severity << " [" << r.rule << "] ";
    PrintTo(r.place, os);
    *os << " " << r.text << " | source '" << r.source_line << "'";
    for (const RecordedPlace& p : r.included_from) {
        *os << "\n    from ";
        PrintTo(p, os);
    }
    for (const RecordedNote& n : r.notes) {
        *os << "\n    note ";
        PrintTo(n.place, os);
        *os << " " << n.text;
    }
}

inline RecordedPlace recorded(const ReportPlace& p) {
    return {std::string(p.file), p.line, p.column};
}

class RecordingSink : public ReportSink {
  public:
    void report(const Report& r) override {
        // The initialisers go by position, so they must follow the field order of RecordedReport;
        // the two empty lists are filled below.
        RecordedReport k{std::string(r.severity),
                         std::string(r.rule),
                         recorded(r.place),
                         std::string(r.text),
                         std::string(r.source_line),
                         {},
                         {}};
        for (const ReportPlace& p : r.included_from) k.included_from.push_back(recorded(p));
        for (const ReportNote& n : r.notes)
            k.notes.push_back({recorded(n.place), std::string(n.text)});
        reports.push_back(k);
    }
    void finish() override { ++finished; }

    std::vector<RecordedReport> reports;
    // A count rather than a flag, so a test can tell a second finish() from the first.
    int finished = 0;
};

}  // namespace pp::test
