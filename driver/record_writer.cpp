// Record output: one write per finished line.
#include "driver/record_writer.h"

#include <cstring>

#include "driver/run_stopped.h"

namespace pp {

namespace {

// The file layer keeps the reason; the driver reports it once, when it closes the output.
[[noreturn]] void stop_on_write_failure() {
    throw RunStopped{"", true};
}

constexpr int STRETCH = 16;  // codes narrowed together

// Writes the bytes of the n codes at s to out, a stretch of 16 at a time and then one by one;
// returns whether a line end is among the codes.
bool narrow_codes(const Code* s, int n, char* out) {
    Code line_end = 0;
    int i = 0;
    for (; i + STRETCH <= n; i += STRETCH) {
        char bytes[STRETCH];
        for (int j = 0; j < STRETCH; ++j) {
            bytes[j] = to_external(s[i + j]);
            line_end |= s[i + j] == NEWLINE ? 1 : 0;
        }
        std::memcpy(out + i, bytes, STRETCH);
    }
    for (; i < n; ++i) {
        out[i] = to_external(s[i]);
        line_end |= s[i] == NEWLINE ? 1 : 0;
    }
    return line_end != 0;
}

}  // namespace

// A line that starts an empty record and fits it, without a line end among its codes (every
// statement line), is converted in one pass and written as one record; that must give the records
// the put_char sequence gives (none for an empty line), which serves all the others.
void RecordWriter::put_line(const Code* s, int n) {
    if (record_len_ == 0 && n <= RECORD_COLUMNS && !narrow_codes(s, n, record_buf_.data() + 1)) {
        if (n > 0) {  // what write_record does with a record of n
            ++records_written_;
            if (!files_.write_record(OUTPUT_SLOT, record_buf_.data() + 1, n))
                stop_on_write_failure();
        }
        return;
    }
    for (int i = 0; i < n; ++i) put_char(s[i]);
    put_char(NEWLINE);
}

void RecordWriter::write_record() {
    ++records_written_;
    if (!files_.write_record(OUTPUT_SLOT, record_buf_.data() + 1, record_len_)) {
        record_len_ = 0;
        stop_on_write_failure();
    }
}

void RecordWriter::put_whole_line(const char* data, int length) {
    flush();
    ++records_written_;
    if (!files_.write_record(OUTPUT_SLOT, data, length)) stop_on_write_failure();
}

}  // namespace pp
