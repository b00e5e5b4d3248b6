// The code table and record reading.
#include "driver/char_input.h"

#include <cstdint>
#include <cstring>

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

namespace {

constexpr int STRETCH = 16;  // bytes mapped together: the columns of a record are five of them
static_assert(STRETCH == 2 * sizeof(std::uint64_t), "a stretch's marks are two words");

// The codes of the first n bytes at in, written to out a stretch of 16 bytes at a time. One test
// finds a stretch of characters from blank to tilde, the grave accent apart: they are in the table,
// and CODE_OF gives them their own values, which this fast path must agree with. Any other stretch
// goes through CODE_OF byte by byte. The last stretch may run past the n bytes, into bytes left
// from earlier records: in and out must hold n rounded up to a whole stretch.
void map_bytes(const char* in, Code* out, int n) {
    for (int k = 0; k < n; k += STRETCH) {
        unsigned char bytes[STRETCH];
        std::memcpy(bytes, in + k, STRETCH);
        // Blank to tilde are the bytes that one more leaves from 33 to 127 as signed bytes. The
        // marks of the other bytes are looked at eight at a time.
        unsigned char other[STRETCH];
        for (int j = 0; j < STRETCH; ++j)
            other[j] = static_cast<signed char>(bytes[j] + 1) > 32 && bytes[j] != 96 ? 0 : 1;
        std::uint64_t low = 0, high = 0;
        std::memcpy(&low, other, sizeof low);
        std::memcpy(&high, other + sizeof low, sizeof high);
        Code* codes = out + k;
        if ((low | high) == 0)
            for (int j = 0; j < STRETCH; ++j) codes[j] = bytes[j];
        else
            for (int j = 0; j < STRETCH; ++j) codes[j] = CODE_OF[bytes[j]];
    }
}

}  // namespace

Code CharInput::read_record(int slot) {
    if (end_pending_) {
        end_pending_ = false;
        return EOF_CODE;
    }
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
    // Trailing blanks are trimmed: the line ends after the bytes before them (a blank is the
    // only byte whose code is BLANK). Codes mapped past that end are never read.
    static_assert(LINE_COLUMNS % STRETCH == 0, "a record is a whole number of stretches");
    int last = length;
    while (last > 0 && record_[last] == ' ') --last;
    map_bytes(record_.data() + 1, line_buffer_.data() + 1, last);
    line_buffer_[last + 1] = NEWLINE;
    line_pos_ = 1;
    return line_buffer_[1];
}

}  // namespace pp
