// The text sink: reports on standard error in the form compilers use, so that a terminal, an
// editor or a build log can jump to the place:
//     FILE:LINE: SEVERITY: TEXT      (error, warning or fatal error)
//     preprocessor: TEXT             (a message that names no place)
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

  private:
    void add(std::string_view s);
    void add_number(long n);
    void write_out();

    std::ostream& out_;
    std::array<char, CONSOLE_REPORT_CAPACITY> text_{};
    std::size_t length_ = 0;
};

}  // namespace pp
