// The code table and record reading.
#include "driver/char_input.h"

#include "driver/run_stopped.h"

namespace pp {

namespace {

// The bytes that are characters of the table: blank to tilde except the grave accent, plus
// backspace and tab.
constexpr std::array<bool, 256> make_table() {
    std::array<bool, 256> t{};
    for (int b = 32; b <= 126; ++b) t[static_cast<std::size_t>(b)] = b != 96;
    t[8] = t[9] = true;
    return t;
}
constexpr std::array<bool, 256> IN_TABLE = make_table();

// The code of every byte, so that a record is mapped by one lookup per byte.
constexpr std::array<Code, 256> make_codes() {
    std::array<Code, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[static_cast<std::size_t>(b)] =
            IN_TABLE[static_cast<std::size_t>(b)] ? b : OPAQUE_BASE + b;
    return t;
}
constexpr std::array<Code, 256> CODE_OF = make_codes();

}  // namespace

Code to_internal(unsigned char byte) {
    return CODE_OF[byte];
}

Code CharInput::read_record(int slot) {
    int length = 0;
    switch (files_.read_record(slot, record_.data() + 1, LINE_COLUMNS, length)) {
        case ReadStatus::END:
            return EOF_CODE;
        case ReadStatus::ERROR:
            throw RunStopped{"preprocessor: cannot read " + std::string(files_.slot_name(slot)) +
                             ": " + files_.error_text(slot)};
        case ReadStatus::RECORD_CUT:
            diag_.console_warning("characters after column 80 are ignored");
            break;
        case ReadStatus::RECORD:
            break;
    }
    ++records_read_;
    // Trailing blanks are trimmed: only the bytes before them are mapped (a blank is the only
    // byte whose code is BLANK).
    int last = length;
    while (last > 0 && record_[last] == ' ') --last;
    for (int i = 1; i <= last; ++i)
        line_buffer_[i] = CODE_OF[static_cast<unsigned char>(record_[i])];
    line_buffer_[last + 1] = NEWLINE;
    line_pos_ = 1;
    return line_buffer_[1];
}

}  // namespace pp
