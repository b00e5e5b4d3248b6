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
static_assert(RECORD_COLUMNS % STRETCH == 0, "a record is a whole number of stretches");

// Writes the bytes of the n codes at s to out, a stretch of 16 at a time; the last stretch may
// run past the n codes (s and out must hold n rounded up to a whole stretch).
void narrow_codes(const Code* s, int n, char* out) {
    for (int i = 0; i < n; i += STRETCH) {
        char bytes[STRETCH];
        for (int j = 0; j < STRETCH; ++j) bytes[j] = to_external(s[i + j]);
        std::memcpy(out + i, bytes, STRETCH);
    }
}

}  // namespace

// A line that starts an empty record and fits it, without a line end among its codes (every
// statement line), is converted in one pass and written as one record; that must give the records
// the put_char sequence gives (none for an empty line), which serves all the others. A line end
// among the codes becomes a line feed byte, as does any other code whose byte is one: a line
// whose bytes hold none has no line end, and any other line is left to the general path.
void RecordWriter::put_line(const Code* s, int n) {
    if (record_len_ == 0 && n >= 0 && n <= RECORD_COLUMNS) {
        char* bytes = record_buf_.data() + 1;
        narrow_codes(s, n, bytes);
        if (std::memchr(bytes, '\n', static_cast<std::size_t>(n)) == nullptr) {
            if (n > 0) {  // what write_record does with a record of n
                ++records_written_;
                if (!files_.write_record(OUTPUT_SLOT, bytes, n)) stop_on_write_failure();
            }
            return;
        }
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
