// Error lines, fatal stops and plain messages.
#include "report/diagnostics.h"

#include "base/numbers.h"
#include "base/run_stopped.h"
#include "report/rule_id.h"

namespace pp {

std::string_view Diagnostics::rule_of(std::string_view text, std::string_view rule) {
    if (!rule.empty()) return rule;
    return {rule_.data(), make_rule_id(text, rule_)};
}

void Diagnostics::to_sink(std::string_view severity, std::string_view text, std::string_view rule) {
    Report report;
    report.severity = severity;
    report.rule = rule_of(text, rule);
    int level = src_.reported_level(report.place.line);
    report.place.file = main_name_;
    if (level > 1) report.place.file = src_.level_path(level);  // the path that opened it
    report.text = text;
    sink_->report(report);
}

void Diagnostics::plain_to_sink(std::size_t length, std::string_view message) {
    Report report;
    report.severity = "error";
    report.rule = rule_of(message, {});
    report.text = {report_text_.data(), length};
    sink_->report(report);
}

void Diagnostics::console_warning(std::string_view text, std::string_view rule) {
    if (warnings_as_errors_) {
        ++error_count_;
        if (sink_ != nullptr) to_sink("error", text, rule);
        return;
    }
    if (sink_ != nullptr && warnings_shown_) to_sink("warning", text, rule);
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
    if (sink_ != nullptr) to_sink("error", message);
}

void Diagnostics::report_warning(std::string_view message) {
    // The console's severity says what the prefix of the output's line says.
    constexpr std::string_view PREFIX = "WARNING: ";
    std::string_view text = message;
    if (text.substr(0, PREFIX.size()) == PREFIX) text.remove_prefix(PREFIX.size());
    if (warnings_as_errors_) {
        ++error_count_;
        write_error_line(message);
        if (sink_ != nullptr) to_sink("error", text);
        return;
    }
    // A comment line: the compiler passes over it, as a warning should not stop it.
    write_error_line(message, true);
    if (sink_ != nullptr && warnings_shown_) to_sink("warning", text);
}

void Diagnostics::report_fatal(std::string_view message) {
    ++error_count_;
    write_error_line(message);
    if (sink_ != nullptr) to_sink("fatal error", message);
    stop();
}

void Diagnostics::report_message(const Code* name, std::string_view message) {
    ++error_count_;
    if (name != nullptr) out_.put_text(name);
    if (sink_ != nullptr) {
        // The text the output's line holds: the name, then the message.
        std::size_t n = 0;
        for (; name != nullptr && name[n] != EOS && n < report_text_.size(); ++n)
            report_text_[n] = to_external(name[n]);
        for (std::size_t i = 0; i < message.size() && n < report_text_.size(); ++i)
            report_text_[n++] = message[i];
        plain_to_sink(n, message);
    }
    out_.put_ascii(message);
    out_.put_char(NEWLINE);
}

void Diagnostics::stop() {
    throw RunStopped{};
}

}  // namespace pp
