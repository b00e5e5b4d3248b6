// Error lines, fatal stops and plain messages.
#include "driver/diagnostics.h"

#include "driver/numbers.h"
#include "driver/run_stopped.h"

namespace pp {

// Leaves error_count_ alone, so each caller decides whether the line counts. The text goes through
// out_ and continues a record still being filled; the closing NEWLINE writes it.
void Diagnostics::write_error_line(std::string_view message) {
    out_.put_ascii("error at line ");
    long line = 0;
    int level = src_.reported_level(line);
    char digits[NUMBER_TEXT_CAPACITY];
    int n = number_text(line, digits);
    out_.put_ascii(std::string_view(digits, static_cast<std::size_t>(n)));
    const Code* name = src_.level_name(level);
    if (name[0] != EOS) {
        out_.put_ascii(" in ");
        out_.put_text(name);
    }
    out_.put_char(':');
    out_.put_char(' ');
    out_.put_ascii(message);
    out_.put_char(NEWLINE);
}

void Diagnostics::report_error(std::string_view message) {
    ++error_count_;
    write_error_line(message);
}

void Diagnostics::report_warning(std::string_view message) {
    write_error_line(message);
}

// The line must be written before stop() throws, since nothing after the throw runs here.
void Diagnostics::report_fatal(std::string_view message) {
    report_error(message);
    stop();
}

void Diagnostics::report_message(std::string_view message) {
    ++error_count_;
    out_.put_ascii(message);
    out_.put_char(NEWLINE);
}

void Diagnostics::stop() {
    throw RunStopped{};
}

}  // namespace pp
