// One report as the sinks on standard error receive it: where it stands, what it says, the line
// of source it points into and the notes that go with it. Every view points into buffers the
// diagnostics own; a sink copies what it keeps, because the views change with the next report.
#pragma once

#include <span>
#include <string_view>

namespace pp {

// A place in a source file. An empty file names no place (a plain message).
struct ReportPlace {
    std::string_view file;  // the path that opened the file, or the main input as given
    long line = 0;          // from 1; 0 with an empty file
    int column = 0;         // from 1; 0 where the column is not known
};

// A related place: "note: TEXT" at its own place.
struct ReportNote {
    ReportPlace place;  // an empty file: a note that names no place
    std::string_view text;
};

struct Report {
    std::string_view severity;     // "error", "warning" or "fatal error"
    std::string_view rule;         // a stable id of the message kind, the same run after run
    ReportPlace place;             // empty file: a plain message ("preprocessor: TEXT")
    std::string_view text;         // the message as the console shows it
    std::string_view source_line;  // the source line at place.line, for the caret (empty: none)
    std::span<const ReportPlace> included_from;  // the include lines that lead here, innermost first
    std::span<const ReportNote> notes;
};

// Where the reports go on standard error: the text form compilers print, or a form for tools.
class ReportSink {
  public:
    virtual void report(const Report& report) = 0;
    // The run is over (also after a fatal stop): a document form writes its end.
    virtual void finish() {}

  protected:
    ~ReportSink() = default;
};

}  // namespace pp
