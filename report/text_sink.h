// The text sink: reports on standard error in the form compilers use, so that a terminal, an
// editor or a build log can jump to the place:
//     In file included from FILE:LINE,       (the include lines that lead to the file,
//                      from FILE:LINE:        innermost first)
//     FILE:LINE:COLUMN: SEVERITY: TEXT       (error, warning or fatal error; FILE:LINE: where
//        12 | the source line                 the column is not known), then the line and a
//           |     ^                           caret under the column (unless turned off)
//     FILE:LINE:COLUMN: note: TEXT           (each note)
//     preprocessor: TEXT                     (a message that names no place)
// The source line is shown with each tab widened to the next multiple of 8 columns, in the caret
// line as well, so that the caret stands under the column on a terminal.
// A report is assembled in a fixed buffer and written with one call, so that the reports of
// programs running side by side do not mix; a report larger than the buffer goes out in pieces.
#pragma once

#include <array>
#include <iosfwd>
#include <string_view>

#include "base/capacities.h"
#include "report/report.h"

namespace pp {

class TextSink : public ReportSink {
  public:
    explicit TextSink(std::ostream& out) : out_(out) {}

    void report(const Report& report) override;
    // Source line and caret after a report with a column (on by default).
    void set_show_caret(bool on) { show_caret_ = on; }

  private:
    void add(std::string_view s);
    void add_number(long n);
    void add_place(const ReportPlace& place);
    void add_spaces(long n);
    void add_caret(const Report& report);
    void write_out();

    std::ostream& out_;
    std::array<char, CONSOLE_REPORT_CAPACITY> text_{};
    std::size_t length_ = 0;
    bool show_caret_ = true;
};

}  // namespace pp
