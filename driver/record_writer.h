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
    void write_record();

    FileSlots& files_;
    OneBased<char, RECORD_COLUMNS> record_buf_{};  // columns 1..80
    int record_len_ = 0;
    long records_written_ = 0;
};

}  // namespace pp
