// Console report lines.
#include "report/console_sink.h"

#include <cstring>
#include <ostream>

#include "base/numbers.h"

namespace pp {

// Builds a report line piece by piece in one fixed buffer and sends it to the stream in a single
// write. Both report forms fill the buffer through add and must finish with write_line, which
// empties it for the next report.
void ConsoleSink::add(std::string_view s) {
    // Leaves room for the line feed; what does not fit is left out.
    std::size_t room = line_.size() - 1 - length_;
    std::size_t n = s.size() < room ? s.size() : room;
    std::memcpy(line_.data() + length_, s.data(), n);
    length_ += n;
}

void ConsoleSink::add_number(long n) {
    char digits[NUMBER_TEXT_CAPACITY];
    int count = number_text(n, digits);
    add(std::string_view(digits, static_cast<std::size_t>(count)));
}

void ConsoleSink::write_line() {
    // add keeps one position free, so the line feed fits even after a text that was cut short.
    line_[length_++] = '\n';
    out_.write(line_.data(), static_cast<std::streamsize>(length_));
    out_.flush();
    length_ = 0;
}

void ConsoleSink::report(std::string_view file, long line, std::string_view severity,
                         std::string_view text) {
    add(file);
    add(":");
    add_number(line);
    add(": ");
    add(severity);
    add(": ");
    add(text);
    write_line();
}

void ConsoleSink::report_plain(std::string_view prefix, std::string_view text) {
    add("preprocessor: ");
    add(prefix);
    add(text);
    write_line();
}

}  // namespace pp
