// The JSON form of the reports on standard error (--diagnostics-format=json), in the shape
// compilers give theirs: one array, one object per report, written as each report comes, and
// closed when the run ends, so that standard error holds one JSON document even after a fatal
// stop ([] when there was nothing to report). A report is one line of the document:
//     [
//     {"kind": "error", "message": "MISSING QUOTE.", "rule": "missing-quote",
//      "column-origin": 1, "locations": [{"caret": {"file": "defs.inc", "line": 2, "column": 5}}],
//      "included-from": [{"file": "main.r", "line": 2}], "children": [...]}
//     ]
// `kind` is the severity as the text form spells it ("error", "warning", "fatal error"); a report
// that names no place has no locations; a column that is not known is left out; `included-from`
// lists the include lines that lead to the file, innermost first; `children` holds the notes
// (kind "note", a message and their own locations). The source line the text form shows under
// a report is not repeated: the file and line name it.
#pragma once

#include <iosfwd>

#include "report/json_writer.h"
#include "report/report.h"

namespace pp {

class JsonSink final : public ReportSink {
  public:
    explicit JsonSink(std::ostream& out) : json_(out) {}

    void report(const Report& report) override;
    // The end of the document; once (a report after it is not written).
    void finish() override;

  private:
    void place(const ReportPlace& place);
    void locations(const ReportPlace& place);

    JsonWriter json_;
    bool started_ = false;  // the array is open
    bool finished_ = false;
};

}  // namespace pp
