// The record writer: turns output characters into records of the output file (slot 16), at most
// 80 characters each. A line end writes the record; a longer line goes out as several records.
// It counts the records written, which is the line a compiler reading the output has reached.
#pragma once

#include <string_view>

#include "driver/capacities.h"
#include "driver/codes.h"
#include "driver/file_slots.h"
#include "driver/one_based.h"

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
    // stretches that may run past its end.
    void put_line(const Code* s, int n);
    // put_line of a line of n characters of the translator's own (none of them a line end), n
    // less than GENERATED_LINE_ROOM, at text, which holds GENERATED_LINE_ROOM of them.
    static constexpr int GENERATED_LINE_ROOM = 32;
    void put_generated_line(const char* text, int n);
    void put_text(const Code* s) {
        for (; *s != EOS; ++s) put_char(*s);
    }
    void put_ascii(std::string_view s) {
        for (char c : s) put_char(static_cast<unsigned char>(c));
    }
    // The record filled so far, not yet written.
    std::string_view pending() const {
        return {record_buf_.data() + 1, static_cast<std::size_t>(record_len_)};
    }
    // Writes a record still being filled (only a line that was never ended).
    void flush() {
        if (record_len_ > 0) write_record();
        record_len_ = 0;
    }
    // Writes one whole line as a single record, however long (a line marker).
    void put_whole_line(const char* data, int length);
    // Records written so far: the output's line count.
    long records_written() const { return records_written_; }

  private:
    void put_line_copied(const Code* s, int n);
    void put_line_rest(const Code* s, int n);
    void write_record();

    FileSlots& files_;
    OneBased<char, RECORD_COLUMNS> record_buf_{};  // columns 1..80
    int record_len_ = 0;
    long records_written_ = 0;
};

}  // namespace pp
