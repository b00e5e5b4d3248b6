// Record output: one write per finished line.
#include "driver/record_writer.h"

#include "driver/run_stopped.h"

namespace pp {

void RecordWriter::write_record() {
    if (!files_.write_record(OUTPUT_SLOT, record_buf_.data() + 1, record_len_)) {
        record_len_ = 0;
        throw RunStopped{"preprocessor: cannot write " +
                         std::string(files_.slot_name(OUTPUT_SLOT)) + ": " +
                         files_.error_text(OUTPUT_SLOT)};
    }
}

}  // namespace pp
