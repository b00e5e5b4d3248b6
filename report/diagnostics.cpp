// Error lines, fatal stops and plain messages.
#include "report/diagnostics.h"

#include "base/numbers.h"
#include "base/run_stopped.h"
#include "report/rule_id.h"

namespace pp {

// Writes errors, warnings and messages into the program's own output and, when a sink is set,
// hands it the same report with its place, rule, source line, include chain and notes. Notes wait
// in fixed arrays until the next report: to_sink attaches them, and the paths that don't reach it
// drop them, so a note must be added before the report it belongs to. Errors, fatal errors,
// messages and warnings treated as errors raise the error count. A fatal error is written and
// reported first, then leaves by an exception.
std::string_view Diagnostics::rule_of(std::string_view text, std::string_view rule) {
    if (!rule.empty()) return rule;
    return {rule_.data(), make_rule_id(text, rule_)};
}

std::string_view Diagnostics::file_of(int level) const {
    return level > 1 ? src_.level_path(level) : main_name_;  // the path that opened it
}

// Turns a source position into one a sink can show. When the path can't be found the result stays
// a default ReportPlace, so the note keeps its text without a place.
ReportPlace Diagnostics::place_of(const SourcePlace& place) const {
    ReportPlace p;
    std::string_view path;
    if (!src_.place_path(place, path)) return p;  // its file is no longer known
    p.file = place.level == 1 ? main_name_ : path;
    p.line = place.line;
    p.column = place.column;
    return p;
}

// Joins the three pieces in the shared note text and takes the next pending slot. A note goes in
// whole or not at all: both limits are checked before anything changes, and false tells the caller
// that there is no new last slot to fill in.
bool Diagnostics::add_note_text(std::string_view a, std::string_view b, std::string_view c) {
    if (pending_count_ >= REPORT_NOTE_CAPACITY) return false;
    std::size_t n = a.size() + b.size() + c.size();
    if (n > note_text_.size() - note_text_used_) return false;
    PendingNote& note = pending_[static_cast<std::size_t>(pending_count_++)];
    // Slots are used again by later reports, so the place an earlier note set must be cleared.
    note = PendingNote{};
    note.start = note_text_used_;
    note.length = n;
    for (std::string_view piece : {a, b, c})
        for (char ch : piece) note_text_[note_text_used_++] = ch;
    return true;
}

void Diagnostics::add_note(std::string_view a, std::string_view b, std::string_view c) {
    if (sink_ == nullptr) return;
    add_note_text(a, b, c);
}

void Diagnostics::add_note_at(const SourcePlace& place, std::string_view a, std::string_view b,
                              std::string_view c) {
    if (sink_ == nullptr || !add_note_text(a, b, c)) return;
    PendingNote& note = pending_[static_cast<std::size_t>(pending_count_ - 1)];
    note.here = false;
    note.place = place_of(place);
}

// Gathers the full report and passes it to the sink. The caller must have checked that sink_ is
// set. The parts are views into this object's buffers, which the next report overwrites.
void Diagnostics::to_sink(std::string_view severity, std::string_view text, std::string_view rule,
                          int column) {
    Report report;
    report.severity = severity;
    report.rule = rule_of(text, rule);
    long line = 0;
    int level = src_.reported_level(line);
    report.place.file = file_of(level);
    report.place.line = line;
    report.text = text;

    // The column, where the line in the input's buffer is the report's own.
    SourcePlace call;
    std::string_view macro;
    bool expanding =
        column != NO_COLUMN && expansions_ != nullptr && expansions_->expansion(call, macro);
    int at = 0;
    if (expanding) {
        // Inside a macro the column is that of the call, and only if the call stands on the
        // reported line. Otherwise the column stays 0 and the expansion note alone tells where the
        // call is.
        if (call.level == level && call.line == line) at = call.column;
    } else if (column > 0) {
        at = column;
    } else if (column == AT_STATEMENT && src_.statement_level() == level &&
               src_.statement_line() == line) {
        at = src_.statement_column();
    }
    // The buffer holds a line of the level being read; for a report on another level, a column and
    // source line taken from it would show the wrong text.
    if (level != src_.record_level() || src_.line_codes() == nullptr) at = 0;
    report.place.column = at;
    if (at > 0) {
        std::size_t n = 0;
        for (const Code* c = src_.line_codes(); *c != NEWLINE && n < source_line_.size(); ++c)
            source_line_[n++] = to_external(*c);
        report.source_line = {source_line_.data(), n};
    }

    // The include lines that lead to the file, innermost first.
    std::size_t chain = 0;
    // For a file at level 3 included from level 2, itself included from level 1, this stores the
    // place in level 2's file, then the one in level 1's, and ends at level 1. A longer chain is
    // cut at the array's size.
    for (int l = level; l > 1 && chain < included_from_.size(); l = src_.include_line_level(l)) {
        int holder = src_.include_line_level(l);
        included_from_[chain++] = ReportPlace{file_of(holder), src_.include_line(l), 0};
        if (holder >= l) break;  // never: a file is included from a level below its own
    }
    report.included_from = {included_from_.data(), chain};

    if (expanding && add_note_text("in expansion of macro '", macro, "'")) {
        PendingNote& note = pending_[static_cast<std::size_t>(pending_count_ - 1)];
        note.here = false;
        note.place = place_of(call);
    }
    // Done only after the column is set, because a note without a place of its own copies the
    // report's finished place.
    for (int i = 0; i < pending_count_; ++i) {
        const PendingNote& p = pending_[static_cast<std::size_t>(i)];
        notes_[static_cast<std::size_t>(i)] =
            ReportNote{p.here ? report.place : p.place, {note_text_.data() + p.start, p.length}};
    }
    report.notes = {notes_.data(), static_cast<std::size_t>(pending_count_)};
    drop_notes();
    sink_->report(report);
}

void Diagnostics::plain_to_sink(std::size_t length, std::string_view message) {
    Report report;
    report.severity = "error";
    // The rule comes from the message without the name before it, so one message keeps one rule
    // whatever name it is reported for.
    report.rule = rule_of(message, {});
    report.text = {report_text_.data(), length};
    sink_->report(report);
}

// A warning for the sink alone: nothing goes into the output. As an error it still counts when no
// sink is set.
void Diagnostics::console_warning(std::string_view text, std::string_view rule, int column) {
    if (warnings_as_errors_) {
        ++error_count_;
        if (sink_ != nullptr) to_sink("error", text, rule, column);
        return;
    }
    if (sink_ != nullptr && warnings_shown_) to_sink("warning", text, rule, column);
    drop_notes();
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

void Diagnostics::report_error(std::string_view message, int column) {
    ++error_count_;
    write_error_line(message);
    if (sink_ != nullptr) to_sink("error", message, {}, column);
}

void Diagnostics::report_warning(std::string_view message, int column) {
    // The console's severity says what the prefix of the output's line says.
    constexpr std::string_view PREFIX = "WARNING: ";
    std::string_view text = message;
    if (text.substr(0, PREFIX.size()) == PREFIX) text.remove_prefix(PREFIX.size());
    // Treated as an error, the warning is counted and its line goes out without the leading "C ",
    // so it no longer passes as a comment.
    if (warnings_as_errors_) {
        ++error_count_;
        write_error_line(message);
        if (sink_ != nullptr) to_sink("error", text, {}, column);
        return;
    }
    // A comment line: the compiler passes over it, as a warning should not stop it.
    write_error_line(message, true);
    if (sink_ != nullptr && warnings_shown_) to_sink("warning", text, {}, column);
    drop_notes();
}

void Diagnostics::report_fatal(std::string_view message, int column) {
    ++error_count_;
    write_error_line(message);
    if (sink_ != nullptr) to_sink("fatal error", message, {}, column);
    stop();
}

void Diagnostics::report_message(const Code* name, std::string_view message) {
    ++error_count_;
    if (name != nullptr) out_.put_text(name);
    if (sink_ != nullptr) {
        // The text the output's line holds: the name, then the message.
        std::size_t n = 0;
        // A null name adds nothing, and a text longer than the buffer is cut for the sink only;
        // the output gets it whole.
        for (; name != nullptr && name[n] != EOS && n < report_text_.size(); ++n)
            report_text_[n] = to_external(name[n]);
        for (std::size_t i = 0; i < message.size() && n < report_text_.size(); ++i)
            report_text_[n++] = message[i];
        plain_to_sink(n, message);
    }
    drop_notes();
    out_.put_ascii(message);
    out_.put_char(NEWLINE);
}

void Diagnostics::stop() {
    throw RunStopped{};
}

}  // namespace pp
