// The code table and record reading.
#include "input/char_input.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "base/fast_paths.h"
#include "base/run_stopped.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

constexpr int STRETCH = MAP_STRETCH;  // the columns of a record are read as whole stretches
static_assert(STRETCH == 2 * sizeof(std::uint64_t), "a stretch's marks are two words");

// The bytes that end a record, as FileSlots splits them.
constexpr bool line_end(unsigned char b) {
    return b == '\n' || b == '\r';
}

// The position of the first byte of a stretch's marks whose mark is set: marks is not zero.
int first_marked(std::uint64_t marks) {
    if constexpr (std::endian::native == std::endian::little) return std::countr_zero(marks) / 8;
    return std::countl_zero(marks) / 8;
}

}  // namespace

// One test finds a stretch of characters from blank to tilde, the grave accent apart: they are in
// the table, and CODE_OF gives them their own values. So are the bytes before a first other byte
// that is a line end, as in the last stretch of most records. Any other stretch goes through
// CODE_OF byte by byte.
int map_to_line_end_plainly(const char* in, int n, Code* out) {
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
        if (line_end(bytes[end])) {
            for (int j = 0; j < STRETCH; ++j) codes[j] = bytes[j];
        } else {
            end = STRETCH;
            for (int j = 0; j < STRETCH; ++j) {
                codes[j] = CODE_OF[bytes[j]];
                if (end == STRETCH && line_end(bytes[j])) end = j;
            }
            if (end == STRETCH) continue;
        }
        return k + end;
    }
    return -1;
}

namespace {

#if defined(__SSE2__)
// The codes of a stretch of bytes at out: each byte, with above it the three bytes of OPAQUE_BASE
// where `opaque` is 0x20 (zero elsewhere). Two steps of interleaving widen them.
inline void store_codes(__m128i bytes, __m128i opaque, Code* out) {
    static_assert(OPAQUE_BASE == 0x20202000, "the bytes above an opaque code's byte are 0x20");
    const __m128i low_half = _mm_unpacklo_epi8(bytes, opaque);
    const __m128i high_half = _mm_unpackhi_epi8(bytes, opaque);
    const __m128i low_top = _mm_unpacklo_epi8(opaque, opaque);
    const __m128i high_top = _mm_unpackhi_epi8(opaque, opaque);
    auto* codes = reinterpret_cast<__m128i*>(out);
    _mm_storeu_si128(codes, _mm_unpacklo_epi16(low_half, low_top));
    _mm_storeu_si128(codes + 1, _mm_unpackhi_epi16(low_half, low_top));
    _mm_storeu_si128(codes + 2, _mm_unpacklo_epi16(high_half, high_top));
    _mm_storeu_si128(codes + 3, _mm_unpackhi_epi16(high_half, high_top));
}

// map_to_line_end_plainly in the vector instructions every x86-64 processor has, with the same
// test: blank to tilde are the bytes that 96 more takes to -128 to -34 as signed bytes, and the
// bytes that are not, the grave accent among them, are found as a bit mask, one bit for each byte.
// A stretch without them, or whose first of them is a line end, has its bytes for codes. In any
// other stretch backspace and tab, the bytes that 120 more takes to -128 and -127, are in the
// table too, and the codes of the bytes out of the table are made in the same vector steps.
inline int map_stretches(const char* in, int n, Code* out) {
    static_assert(STRETCH == 16, "one vector of bytes");
    const __m128i grave = _mm_set1_epi8(96), to_printing = _mm_set1_epi8(96);
    const __m128i printing_end = _mm_set1_epi8(-33);
    const __m128i to_controls = _mm_set1_epi8(120), controls_end = _mm_set1_epi8(-126);
    const __m128i line_feed = _mm_set1_epi8('\n'), carriage_return = _mm_set1_epi8('\r');
// Five stretches a round (a line of 80 columns): 0.8% fewer instructions on plain source than
// the loop g++ makes by itself.
#pragma GCC unroll 5
    for (int k = 0; k < n; k += STRETCH) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
        const __m128i printing =
            _mm_andnot_si128(_mm_cmpeq_epi8(bytes, grave),
                             _mm_cmplt_epi8(_mm_add_epi8(bytes, to_printing), printing_end));
        const unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(printing)) & 0xFFFF;
        if (other == 0) {
            store_codes(bytes, _mm_setzero_si128(), out + k);
            continue;
        }
        const int first = std::countr_zero(other);
        if (line_end(static_cast<unsigned char>(in[k + first]))) {
            store_codes(bytes, _mm_setzero_si128(), out + k);
            return k + first;
        }
        const __m128i controls = _mm_cmplt_epi8(_mm_add_epi8(bytes, to_controls), controls_end);
        const __m128i in_table = _mm_or_si128(printing, controls);
        store_codes(bytes, _mm_andnot_si128(in_table, _mm_set1_epi8(0x20)), out + k);
        const unsigned ends = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
            _mm_cmpeq_epi8(bytes, line_feed), _mm_cmpeq_epi8(bytes, carriage_return))));
        if (ends != 0) return k + std::countr_zero(ends);
    }
    return -1;
}
#else
inline int map_stretches(const char* in, int n, Code* out) {
    return map_to_line_end_plainly(in, n, out);
}
#endif

}  // namespace

int map_to_line_end(const char* in, int n, Code* out) {
    return map_stretches(in, n, out);
}

Code CharInput::read_record(int slot) {
    // The line read last was cut, and no comment took it to its end: the line and file it
    // belongs to are still the ones reports name, until this record is read.
    if (cut_pending_) {
        cut_pending_ = false;
        warn_cut();
    }
    if (starting_[static_cast<std::size_t>(slot)]) return read_first_record(slot);
    // With more bytes held than the whole stretches that cover the line's columns, a record whose
    // line end is among them (or, when the columns are such stretches, right after them) is split
    // and mapped here in one pass; read_held_record takes every other one. This must agree with
    // FileSlots::read_record: a record ends at a line feed, a carriage return or the pair of
    // them, and a carriage return that ends the bytes held is left to it, for the line feed that
    // may begin the next buffer.
    const std::string_view bytes = files_.buffered(slot);
    if (!FAST_PATHS || bytes.size() <= static_cast<std::size_t>(mapped_columns_) ||
        end_pending_slot_ == slot)
        return read_held_record(slot);
    int length = map_stretches(bytes.data(), mapped_columns_, line_buffer_.data() + 1);
    if (length < 0) {
        if (mapped_columns_ != line_columns_ ||
            !line_end(static_cast<unsigned char>(bytes[static_cast<std::size_t>(line_columns_)])))
            return read_held_record(slot);
        length = line_columns_;
    } else if (length > line_columns_) {
        return read_held_record(slot);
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
    if (end_pending_slot_ == slot) {
        end_pending_slot_ = NO_SLOT;
        return EOF_CODE;
    }
    int length = 0;
    const ReadStatus status = files_.read_record(slot, record_.data() + 1, line_columns_, length);
    if (status == ReadStatus::END) return EOF_CODE;
    if (status == ReadStatus::ERROR) read_failed(slot);
    for (int i = 1; i <= length; ++i) line_buffer_[i] = to_internal(record_[i]);
    cut_pending_ = status == ReadStatus::RECORD_CUT;
    return line_read(length);
}

void CharInput::warn_cut() {
    char text[64];
    int n =
        std::snprintf(text, sizeof text, "characters after column %d are ignored", line_columns_);
    diag_.console_warning(std::string_view(text, static_cast<std::size_t>(n)),
                          "characters-after-last-column", line_columns_ + 1);
}

void CharInput::read_failed(int slot) {
    throw RunStopped{"preprocessor: cannot read " + std::string(files_.slot_name(slot)) + ": " +
                         files_.error_text(slot),
                     false, true};
}

// The first record of a file is read with room for a byte-order mark before the columns of a line;
// what follows them is dropped as in any other record, and said so when it is no blank.
Code CharInput::read_first_record(int slot) {
    starting_[static_cast<std::size_t>(slot)] = false;
    int length = 0;
    const int capacity = line_columns_ + MARK_LENGTH;
    ReadStatus status = files_.read_record(slot, first_record_.data(), capacity, length);
    if (status == ReadStatus::END) return EOF_CODE;
    if (status == ReadStatus::ERROR) read_failed(slot);
    const char* bytes = first_record_.data();
    if (length >= MARK_LENGTH && std::memcmp(bytes, BYTE_ORDER_MARK, MARK_LENGTH) == 0) {
        bytes += MARK_LENGTH;
        length -= MARK_LENGTH;
    }
    bool cut = status == ReadStatus::RECORD_CUT;
    for (int i = line_columns_; i < length; ++i) cut = cut || bytes[i] != ' ';
    if (length > line_columns_) length = line_columns_;
    for (int i = 1; i <= length; ++i)
        line_buffer_[i] = to_internal(static_cast<unsigned char>(bytes[i - 1]));
    cut_pending_ = cut;
    return line_read(length);
}

// The codes of a record of `length` bytes are in the line buffer: trailing blanks are trimmed (a
// blank is the only byte whose code is BLANK), and the line ends after the codes before them.
// Codes mapped past that end are never read. The record is the current level's next line.
Code CharInput::line_read(int length) {
    ++records_read_;
    src_.record_read();
    int last = length;
    while (last > 0 && line_buffer_[last] == BLANK) --last;
    line_buffer_[last + 1] = NEWLINE;
    line_pos_ = 1;
    return line_buffer_[1];
}

}  // namespace pp
