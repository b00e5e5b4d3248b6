// Record output: one write per finished line.
#include "driver/record_writer.h"

#include "driver/run_stopped.h"

namespace pp {

namespace {

[[noreturn]] void stop_on_write_failure(const FileSlots& files) {
    throw RunStopped{"preprocessor: cannot write " + std::string(files.slot_name(OUTPUT_SLOT)) +
                     ": " + files.error_text(OUTPUT_SLOT)};
}

}  // namespace

void RecordWriter::write_record() {
    ++records_written_;
    if (!files_.write_record(OUTPUT_SLOT, record_buf_.data() + 1, record_len_)) {
        record_len_ = 0;
        stop_on_write_failure(files_);
    }
}

void RecordWriter::put_whole_line(const char* data, int length) {
    flush();
    ++records_written_;
    if (!files_.write_record(OUTPUT_SLOT, data, length)) stop_on_write_failure(files_);
}

}  // namespace pp
