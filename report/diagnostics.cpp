// Error lines, fatal stops and plain messages.
#include "report/diagnostics.h"

#include "base/numbers.h"
#include "base/run_stopped.h"

namespace pp {

void Diagnostics::to_console(std::string_view severity, std::string_view text) {
    long line = 0;
    int level = src_.reported_level(line);
    std::string_view file = main_name_;
    if (level > 1) file = src_.level_path(level);  // the path that opened it
    console_->report(file, line, severity, text);
}

void Diagnostics::console_warning(std::string_view text) {
    if (warnings_as_errors_) {
        ++error_count_;
        if (console_ != nullptr) to_console("error", text);
        return;
    }
    if (console_ != nullptr && warnings_shown_) to_console("warning", text);
}

void Diagnostics::write_error_line(std::string_view message, bool as_comment) {
    if (placement_ != nullptr) placement_->place_message();
    if (as_comment) {
        out_.put_char('C');
        out_.put_char(' ');
    }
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
    if (console_ != nullptr) to_console("error", message);
}

void Diagnostics::report_warning(std::string_view message) {
    // The console's severity says what the prefix of the output's line says.
    constexpr std::string_view PREFIX = "WARNING: ";
    std::string_view text = message;
    if (text.substr(0, PREFIX.size()) == PREFIX) text.remove_prefix(PREFIX.size());
    if (warnings_as_errors_) {
        ++error_count_;
        write_error_line(message);
        if (console_ != nullptr) to_console("error", text);
        return;
    }
    // A comment line: the compiler passes over it, as a warning should not stop it.
    write_error_line(message, true);
    if (console_ != nullptr && warnings_shown_) to_console("warning", text);
}

void Diagnostics::report_fatal(std::string_view message) {
    ++error_count_;
    write_error_line(message);
    if (console_ != nullptr) to_console("fatal error", message);
    stop();
}

void Diagnostics::report_message(const Code* name, std::string_view message) {
    ++error_count_;
    std::size_t n = 0;
    if (name != nullptr) {
        out_.put_text(name);
        for (; name[n] != EOS && n < console_prefix_.size(); ++n)
            console_prefix_[n] = to_external(name[n]);
    }
    if (console_ != nullptr) console_->report_plain({console_prefix_.data(), n}, message);
    out_.put_ascii(message);
    out_.put_char(NEWLINE);
}

void Diagnostics::stop() {
    throw RunStopped{};
}

}  // namespace pp
