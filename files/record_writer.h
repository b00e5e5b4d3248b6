// The record writer: turns output characters into records of the output file (slot 16), at most
// 80 characters each. A line end writes the record; a longer line goes out as several records.
// It counts the records written, which is the line a compiler reading the output has reached.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/capacities.h"
#include "base/char_codes.h"
#include "base/one_based.h"
#include "files/file_slots.h"
#include "files/slot_numbers.h"

namespace pp {

// Codes narrowed to bytes together, and the whole number of them a record holds.
inline constexpr int NARROW_STRETCH = 16;
static_assert(RECORD_COLUMNS % NARROW_STRETCH == 0, "a record is a whole number of stretches");

// Writes the bytes of the n codes at s (0 <= n <= RECORD_COLUMNS), to_external of each, to out, a
// stretch of NARROW_STRETCH at a time: the last stretch may run past the n codes, and s and out
// must hold n rounded up to a whole stretch. Returns true when one of the n bytes is a line feed,
// as a search of them would tell. narrow_codes does this with the machine's vector instructions
// where it has them, narrow_codes_plainly in plain C++ (and serves where there are none).
bool narrow_codes(const Code* s, int n, char* out);
bool narrow_codes_plainly(const Code* s, int n, char* out);

#if defined(__SSE2__)
// narrow_codes_plainly in the vector instructions every x86-64 processor has, for 1 <= n <=
// RECORD_COLUMNS: the low bytes of four codes are kept, then packed to 16 bits and to 8 (the
// values, 0 to 255, pass both packings unchanged), and the line feeds among them are found as a
// bit mask, one bit for each byte. Every stretch but the last is all of the line; of the last, the
// first n - i bytes are.
inline bool narrow_stretches(const Code* s, int n, char* out) {
    static_assert(NARROW_STRETCH == 16, "one vector of bytes");
    const __m128i low_bytes = _mm_set1_epi32(0xFF);
    const __m128i line_feeds = _mm_set1_epi8('\n');
    auto stretch = [&](int i) {
        const auto* codes = reinterpret_cast<const __m128i*>(s + i);
        const __m128i a = _mm_and_si128(_mm_loadu_si128(codes), low_bytes);
        const __m128i b = _mm_and_si128(_mm_loadu_si128(codes + 1), low_bytes);
        const __m128i c = _mm_and_si128(_mm_loadu_si128(codes + 2), low_bytes);
        const __m128i d = _mm_and_si128(_mm_loadu_si128(codes + 3), low_bytes);
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), bytes);
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, line_feeds)));
    };
    unsigned hits = 0;
    int i = 0;
    for (; n - i > NARROW_STRETCH; i += NARROW_STRETCH) hits |= stretch(i);
    hits |= stretch(i) & ((1U << (n - i)) - 1);
    return hits != 0;
}
#else
inline bool narrow_stretches(const Code* s, int n, char* out) {
    return narrow_codes_plainly(s, n, out);
}
#endif

class RecordWriter {
  public:
    explicit RecordWriter(FileSlots& files) : files_(files) {}

    // Adds one code to the record; a line end (or a full record) writes it out.
    void put_char(Code c) {
        if (record_len_ >= RECORD_COLUMNS || c == NEWLINE) {
            if (record_len_ >= 1) write_record();
            record_len_ = 0;
            if (c == NEWLINE) return;
        }
        record_buf_[++record_len_] = to_external(c);
    }
    // put_char of the n codes at s and then of a line end. s must hold at least RECORD_COLUMNS
    // codes, even when n is less (the statement buffer does): a short line is converted in
    // stretches that may run past its end. Forced inline into the statement writer (g++ keeps it
    // a call once that has the structured form's comments to place): the call costs 0.8% more
    // instructions on plain source.
    [[gnu::always_inline]] void put_line(const Code* s, int n) {
        // What put_line_copied does with a line that starts an empty record and fits it, when
        // the output's buffer has the room for the whole stretches of the longest record: the
        // bytes go straight there. Otherwise put_line_copied takes the line, and write_record
        // the record, making room or failing as it does: the buffer is written out at the same
        // record whichever path a record takes.
        char* room = held_ ? nullptr : files_.record_room(OUTPUT_SLOT, LINE_ROOM);
        if (room != nullptr && record_len_ == 0 &&
            static_cast<unsigned>(n - 1) < static_cast<unsigned>(RECORD_COLUMNS) &&
            !narrow_stretches(s, n, room)) {
            put_record_in_room(n);
            return;
        }
        put_line_copied(s, n);
    }
    void put_text(const Code* s) {
        for (; *s != EOS; ++s) put_char(*s);
    }
    void put_ascii(std::string_view s) {
        for (char c : s) put_char(static_cast<unsigned char>(c));
    }
    // Writes a record still being filled (only a line that was never ended).
    void flush() {
        if (record_len_ > 0) write_record();
        record_len_ = 0;
    }
    // Writes one whole line of bytes (none of them a line feed) as a single record, however long:
    // a line marker, or a goto or continue line of the translator's own. A record being filled
    // is written first. The line goes straight into the output's buffer when that has the room
    // for it and its line feed, otherwise write_record takes it, making room or failing: the
    // buffer is written out at the same record either way.
    void put_whole_line(const char* data, int length) {
        if (record_len_ > 0) flush();
        if (char* room = held_ ? nullptr : files_.record_room(OUTPUT_SLOT, length + 1);
            room != nullptr) {
            std::memcpy(room, data, static_cast<std::size_t>(length));
            put_record_in_room(length);
            return;
        }
        put_record(data, length);
    }
    // Records written so far: the output's line count.
    long records_written() const { return records_written_; }

    // Held records (the structured form, where a loop's first line may gain a construct name
    // once its body shows that one is needed): from hold() on, records are kept in a buffer of
    // HELD_OUTPUT_CAPACITY bytes and counted as written; release() writes them out. While held,
    // a record can still be changed by number (its records_written() value just after it was
    // written): `remove` bytes from byte `at` are replaced with `text`, which may hold line
    // feeds (new records, counted as written). False when the record is no longer held or the
    // buffer has no room; nothing is changed then.
    void prepare_holding() {
        // Not cleared: only the bytes written are read, and the pages never reached cost nothing.
        if (!held_store_)
            held_store_ = std::make_unique_for_overwrite<std::array<char, HELD_OUTPUT_CAPACITY>>();
        held_buf_ = held_store_->data();
    }
    // Only after prepare_holding.
    void hold() { held_ = true; }
    void release();
    bool holding() const { return held_; }
    // Bytes still free in the held buffer.
    int held_room() const { return HELD_OUTPUT_CAPACITY - held_len_; }
    bool change_held(long record, int at, int remove, std::string_view text);
    // The bytes of a held record; a null view when it is not held.
    std::string_view held_record(long record) const;

  private:
    // The bytes put_line may write in the output's buffer: the stretches of a whole record and
    // the line feed after it.
    static constexpr int LINE_ROOM = RECORD_COLUMNS + 1;
    static_assert(RECORD_COLUMNS % NARROW_STRETCH == 0, "the stretches of a record end with it");
    void put_line_copied(const Code* s, int n);
    void put_line_rest(const Code* s, int n);
    void write_record();
    // The two ways a record goes out, and the one place records are counted: its n bytes laid
    // out in the room record_room gave, or copied from data by write_record of the file slot.
    void put_record_in_room(int n) {
        ++records_written_;
        files_.end_record(OUTPUT_SLOT, n);
    }
    void put_record(const char* data, int n);
    // files_.write_record of one record, or its keeping while records are held.
    bool store_record(const char* data, int length);
    // Position of held record `record` in held_buf_, or -1.
    int held_start(long record) const;

    FileSlots& files_;
    OneBased<char, RECORD_COLUMNS> record_buf_{};  // columns 1..80
    int record_len_ = 0;
    long records_written_ = 0;
    bool held_ = false;
    long held_first_ = 1;  // number of the first held record
    int held_len_ = 0;     // bytes held, each record ended by a line feed
    // The held buffer, made by prepare_holding before a run that holds records (a writer of
    // the classic form has none).
    std::unique_ptr<std::array<char, HELD_OUTPUT_CAPACITY>> held_store_;
    char* held_buf_ = nullptr;
};

}  // namespace pp
