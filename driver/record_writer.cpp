// Record output: one write per finished line.
#include "driver/record_writer.h"

#include "driver/run_stopped.h"

namespace pp {

namespace {

// The file layer keeps the reason; the driver reports it once, when it closes the output.
[[noreturn]] void stop_on_write_failure() {
    throw RunStopped{"", true};
}

}  // namespace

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
