// The console sink: the second place reports go when the program runs from the command line.
//
// Each report becomes one line on standard error in the form compilers use, so that a terminal,
// an editor or a build log can jump to the place:
//     FILE:LINE: SEVERITY: TEXT      (error, warning or fatal error)
//     preprocessor: TEXT             (a message that names no line)
// A line is assembled in a fixed buffer and written with one call, so that the lines of programs
// running side by side do not mix.
#pragma once

#include <array>
#include <iosfwd>
#include <string_view>

#include "base/capacities.h"

namespace pp {

class ConsoleSink {
  public:
    explicit ConsoleSink(std::ostream& out) : out_(out) {}

    void report(std::string_view file, long line, std::string_view severity, std::string_view text);
    // prefix and text together: what the output's line holds.
    void report_plain(std::string_view prefix, std::string_view text);

  private:
    void add(std::string_view s);
    void add_number(long n);
    void write_line();

    std::ostream& out_;
    std::array<char, CONSOLE_LINE_CAPACITY> line_{};
    std::size_t length_ = 0;
};

}  // namespace pp
