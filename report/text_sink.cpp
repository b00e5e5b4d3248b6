// Report text on standard error.
#include "report/text_sink.h"

#include <cstring>
#include <ostream>

#include "base/numbers.h"

namespace pp {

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

void TextSink::report(const Report& report) {
    if (report.place.file.empty()) {
        add("preprocessor: ");
    } else {
        add(report.place.file);
        add(":");
        add_number(report.place.line);
        add(": ");
        add(report.severity);
        add(": ");
    }
    add(report.text);
    add("\n");
    write_out();
    out_.flush();
}

}  // namespace pp
