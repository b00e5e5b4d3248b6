// The sink of the chosen form, and the program's own messages in it.
#include "app/report_output.h"

#include <ostream>

#include "app/command_line.h"

namespace pp {

// All three sinks are built over the caller's stream, which must outlive this object; format_
// alone decides which one sink() hands out.
ReportOutput::ReportOutput(DiagnosticsFormat format, std::ostream& err)
    : format_(format), err_(err), text_(err), json_(err), sarif_(err, program_version()) {}

ReportSink& ReportOutput::sink() {
    switch (format_) {
        case DiagnosticsFormat::json:
            return json_;
        case DiagnosticsFormat::sarif:
            return sarif_;
        // Text leaves the switch for the return after it, which also covers a value outside the
        // enumeration.
        case DiagnosticsFormat::text:
            break;
    }
    return text_;
}

void ReportOutput::stop_message(std::string_view rule, std::string_view text) {
    if (format_ == DiagnosticsFormat::text) {
        err_ << "preprocessor: " << text << '\n' << std::flush;
        return;
    }
    // No place is filled in here, and the document stays incomplete until finish() runs.
    Report report;
    report.severity = "fatal error";
    report.rule = rule;
    report.text = text;
    sink().report(report);
}

}  // namespace pp
