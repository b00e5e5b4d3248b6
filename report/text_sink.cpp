// Report text on standard error.
#include "report/text_sink.h"

#include <cstring>
#include <ostream>

#include "base/numbers.h"

namespace pp {

// Copies as much as fits, and writes the buffer out only when it is full and more text is still to
// come. A report that exactly fills the buffer therefore still leaves in the single write at the
// end of report().
void TextSink::add(std::string_view s) {
    while (!s.empty()) {
        if (length_ == text_.size()) write_out();
        std::size_t room = text_.size() - length_;
        std::size_t n = s.size() < room ? s.size() : room;
        std::memcpy(text_.data() + length_, s.data(), n);
        length_ += n;
        s.remove_prefix(n);
    }
}

void TextSink::add_number(long n) {
    char digits[NUMBER_TEXT_CAPACITY];
    int count = number_text(n, digits);
    add(std::string_view(digits, static_cast<std::size_t>(count)));
}

void TextSink::write_out() {
    out_.write(text_.data(), static_cast<std::streamsize>(length_));
    length_ = 0;
}

// A zero or negative count adds nothing, so callers may pass a difference such as 5 - width
// without checking its sign.
void TextSink::add_spaces(long n) {
    static constexpr std::string_view SPACES = "                                ";
    for (; n > 0; n -= static_cast<long>(SPACES.size()))
        add(SPACES.substr(
            0, n < static_cast<long>(SPACES.size()) ? static_cast<std::size_t>(n) : SPACES.size()));
}

// FILE:LINE or FILE:LINE:COLUMN
void TextSink::add_place(const ReportPlace& place) {
    add(place.file);
    add(":");
    add_number(place.line);
    if (place.column > 0) {
        add(":");
        add_number(place.column);
    }
}

// The source line after the line number, right-aligned in 5 columns at least, and the caret.
void TextSink::add_caret(const Report& report) {
    char digits[NUMBER_TEXT_CAPACITY];
    long width = number_text(report.place.line, digits);
    add_spaces(5 - width);
    add_number(report.place.line);
    add(" | ");
    constexpr long TAB_STOP = 8;
    long shown = 0;  // display columns of the line written so far
    long caret = 0;  // the display column before the report's column
    const std::string_view line = report.source_line;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Taken before the character is written, so a tab in the reported column gets the caret at
        // the start of its widened gap. For a tab followed by x and column 2, shown has gone from
        // 0 to 8, and the caret offset is 8.
        if (static_cast<long>(i) + 1 == report.place.column) caret = shown;
        if (line[i] == '\t') {
            // The next multiple of 8 strictly after shown: 3 gives 8, and 8 gives 16, so a tab
            // takes at least one space.
            long next = (shown / TAB_STOP + 1) * TAB_STOP;
            add_spaces(next - shown);
            shown = next;
        } else {
            add(line.substr(i, 1));
            ++shown;
        }
    }
    // A column past the line's end (the line end itself, or beyond the columns read).
    if (report.place.column > static_cast<long>(line.size()))
        caret = shown + report.place.column - 1 - static_cast<long>(line.size());
    add("\n");
    add_spaces(width > 5 ? width + 1 : 6);
    add("| ");
    add_spaces(caret);
    add("^\n");
}

void TextSink::report(const Report& report) {
    if (report.place.file.empty()) {
        add("preprocessor: ");
        add(report.text);
        add("\n");
    } else {
        for (std::size_t i = 0; i < report.included_from.size(); ++i) {
            add(i == 0 ? "In file included from " : "                 from ");
            add_place(report.included_from[i]);
            add(i + 1 < report.included_from.size() ? ",\n" : ":\n");
        }
        add_place(report.place);
        add(": ");
        add(report.severity);
        add(": ");
        add(report.text);
        add("\n");
        if (show_caret_ && report.place.column > 0 && !report.source_line.empty())
            add_caret(report);
    }
    // Runs for both forms above, so a message without a place still gets its notes.
    for (const ReportNote& note : report.notes) {
        if (note.place.file.empty()) {
            add("preprocessor");
        } else {
            add_place(note.place);
        }
        add(": note: ");
        add(note.text);
        add("\n");
    }
    // Comes after the notes so that they share the report's write, and leaves the buffer empty for
    // the next report.
    write_out();
    out_.flush();
}

}  // namespace pp
