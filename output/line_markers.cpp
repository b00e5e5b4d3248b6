// Where statements begin, and the markers written when the compiler's count would drift.
#include "output/line_markers.h"

#include <cstdint>
#include <cstring>

#include "base/char_codes.h"
#include "base/numbers.h"

namespace pp {

void LineMarkers::copy_place(Place& to, const Place& from) {
    to.line = from.line;
    to.in_main = from.in_main;
    std::size_t i = 0;
    for (; from.name[i] != EOS; ++i) to.name[i] = from.name[i];
    to.name[i] = EOS;
}

void LineMarkers::push_place() {
    // The places of the innermost for loops past KEPT_PLACE_CAPACITY are not kept: their
    // increment clauses are written as belonging to the statement that closes them.
    if (kept_count_ < static_cast<int>(kept_.size())) {
        remember_start();
        copy_place(kept_[static_cast<std::size_t>(kept_count_)], start_);
    }
    ++kept_count_;
}

void LineMarkers::pop_place() {
    if (kept_count_ == 0) return;
    --kept_count_;
    if (kept_count_ < static_cast<int>(kept_.size()))
        copy_place(start_, kept_[static_cast<std::size_t>(kept_count_)]);
}

void LineMarkers::remember_start() {
    // An included file is named by the path that opened it, as the compiler must find it.
    const int level = src_.reported_level(start_.line);
    start_.in_main = level == 1;
    const std::string_view path = level > 1 ? src_.level_path(level) : std::string_view();
    std::size_t i = 0;
    for (; i < path.size() && i + 1 < start_.name.size(); ++i)
        start_.name[i] = static_cast<unsigned char>(path[i]);
    start_.name[i] = EOS;
}

bool LineMarkers::same_file(const Place& a, const Place& b, std::string_view main_name) {
    if (a.in_main && b.in_main) return true;
    // An included file may carry the main file's name: the compiler sees one name.
    auto code_at = [&](const Place& p, std::size_t i) -> Code {
        if (!p.in_main) return p.name[i];
        return i < main_name.size() ? static_cast<unsigned char>(main_name[i]) : EOS;
    };
    for (std::size_t i = 0;; ++i) {
        Code ca = code_at(a, i), cb = code_at(b, i);
        if (ca != cb) return false;
        if (ca == EOS) return true;
    }
}

void LineMarkers::append(char c) {
    if (text_len_ < static_cast<int>(text_.size()))
        text_[static_cast<std::size_t>(text_len_++)] = c;
}

int LineMarkers::escape_name_char(char c, char* out) {
    if (c == '\n' || c == '\r') {
        out[0] = '\\';
        out[1] = '0';
        out[2] = '1';
        out[3] = c == '\n' ? '2' : '5';
        return 4;
    }
    int n = 0;
    if (c == '"' || c == '\\') out[n++] = '\\';
    out[n++] = c;
    return n;
}

void LineMarkers::append_name(char c) {
    char bytes[NAME_CHAR_ROOM];
    const int n = escape_name_char(c, bytes);
    for (int i = 0; i < n; ++i) append(bytes[i]);
}

void LineMarkers::place_marker() {
    // The line the compiler gives the next record on its own.
    long counted = marker_.line + (out_.records_written() - marker_record_);
    if (marked_ && counted == start_.line && same_file(start_, marker_, main_name_)) return;

    // "# ", the line and " \"" always fit the text: the name is appended up to its room.
    static_assert(NUMBER_TEXT_CAPACITY + 4 <= 32, "the text has room for a line number");
    char* text = text_.data();
    text[0] = '#';
    text[1] = ' ';
    int n = 2;
    if (is_small_number(start_.line)) {
        n += small_number_text(static_cast<std::uint32_t>(start_.line), text + n);
    } else {
        char digits[NUMBER_TEXT_CAPACITY];
        const int digit_count = number_text(start_.line, digits);
        std::memcpy(text + n, digits, static_cast<std::size_t>(digit_count));
        n += digit_count;
    }
    text[n++] = ' ';
    text[n++] = '"';
    text_len_ = n;
    if (start_.in_main) {
        // Escaped already, and at most 2 * PATH_CAPACITY characters: it fits as well.
        std::memcpy(text + n, main_text_.data(), static_cast<std::size_t>(main_text_len_));
        text_len_ += main_text_len_;
    } else {
        for (std::size_t i = 0; start_.name[i] != EOS; ++i)
            append_name(to_external(start_.name[i]));
    }
    append('"');
    out_.put_whole_line(text_.data(), text_len_);

    copy_place(marker_, start_);
    marker_record_ = out_.records_written();
    marked_ = true;
}

}  // namespace pp
