// The code table and record reading.
#include "driver/char_input.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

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
static_assert(LINE_COLUMNS % STRETCH == 0, "a record is a whole number of stretches");

// The bytes that end a record, as FileSlots splits them.
constexpr bool line_end(unsigned char b) {
    return b == '\n' || b == '\r';
}

// The position of the first byte of a stretch's marks whose mark is set: marks is not zero.
int first_marked(std::uint64_t marks) {
    if constexpr (std::endian::native == std::endian::little) return std::countr_zero(marks) / 8;
    return std::countl_zero(marks) / 8;
}

// Maps the bytes at in to codes at out, a stretch of 16 bytes at a time, up to the first line end
// among the first n bytes (n at most 80): returns its position, or -1 when there is none. Whole
// stretches are looked at and mapped, past n and past the line end too: in and out must hold n
// rounded up to a whole stretch.
//
// This must agree with CODE_OF, byte by byte. One test finds a stretch of characters from blank
// to tilde, the grave accent apart: they are in the table, and CODE_OF gives them their own values.
// So are the bytes before a first other byte that is a line end, as in the last stretch of most
// records. Any other stretch goes through CODE_OF byte by byte.
int map_to_line_end(const char* in, int n, Code* out) {
#pragma GCC unroll 5
    for (int k = 0; k < n; k += STRETCH) {
        unsigned char bytes[STRETCH];
        std::memcpy(bytes, in + k, STRETCH);
        // Blank to tilde are the bytes that 96 more takes to -128 to -34 as signed bytes. The marks
        // of the other bytes are looked at eight at a time.
        unsigned char other[STRETCH];
        for (int j = 0; j < STRETCH; ++j)
            other[j] = static_cast<signed char>(bytes[j] + 96) < -33 && bytes[j] != 96 ? 0 : 1;
        std::uint64_t low = 0, high = 0;
        std::memcpy(&low, other, sizeof low);
        std::memcpy(&high, other + sizeof low, sizeof high);
        Code* codes = out + k;
        if ((low | high) == 0) {
            for (int j = 0; j < STRETCH; ++j) codes[j] = bytes[j];
            continue;
        }
        int end = low != 0 ? first_marked(low) : 8 + first_marked(high);
        if (line_end(static_cast<unsigned char>(in[k + end]))) {
            for (int j = 0; j < STRETCH; ++j) codes[j] = bytes[j];
        } else {
            end = STRETCH;
            for (int j = 0; j < STRETCH; ++j) {
                codes[j] = CODE_OF[bytes[j]];
                if (end == STRETCH && line_end(bytes[j])) end = j;
            }
            if (end == STRETCH) continue;
        }
        return k + end < n ? k + end : -1;
    }
    return -1;
}

}  // namespace

Code CharInput::read_record(int slot) {
    // With more than 80 bytes held, a record whose line end is among the first 81 of them is
    // split and mapped here in one pass; read_held_record takes every other one. This must agree
    // with FileSlots::read_record: a record ends at a line feed, a carriage return or the pair of
    // them, and a carriage return that ends the bytes held is left to it, for the line feed that
    // may begin the next buffer.
    const std::string_view bytes = files_.buffered(slot);
    if (bytes.size() <= LINE_COLUMNS || end_pending_) return read_held_record(slot);
    int length = map_to_line_end(bytes.data(), LINE_COLUMNS, line_buffer_.data() + 1);
    if (length < 0) {
        if (!line_end(static_cast<unsigned char>(bytes[LINE_COLUMNS])))
            return read_held_record(slot);
        length = LINE_COLUMNS;
    }
    auto used = static_cast<std::size_t>(length) + 1;
    if (bytes[used - 1] == '\r') {
        if (used == bytes.size()) return read_held_record(slot);
        if (bytes[used] == '\n') ++used;
    }
    files_.take_buffered(slot, used);
    return line_read(length);
}

Code CharInput::read_held_record(int slot) {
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
    for (int i = 1; i <= length; ++i) line_buffer_[i] = to_internal(record_[i]);
    return line_read(length);
}

// The codes of a record of `length` bytes are in the line buffer: trailing blanks are trimmed (a
// blank is the only byte whose code is BLANK), and the line ends after the codes before them.
// Codes mapped past that end are never read.
Code CharInput::line_read(int length) {
    ++records_read_;
    int last = length;
    while (last > 0 && line_buffer_[last] == BLANK) --last;
    line_buffer_[last + 1] = NEWLINE;
    line_pos_ = 1;
    return line_buffer_[1];
}

}  // namespace pp
