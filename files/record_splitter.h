// The splitting of bytes into records, shared by every implementation of FileSlots.
#pragma once

#include <cstddef>

namespace pp {

// Splits bytes into records: the one splitting step of both implementations' read_record, so that
// the tests over memory files exercise the splitting that reads disk files. A record may arrive in
// several stretches (a disk buffer refilled in the middle of a line). CharInput splits most records
// from the bytes that buffered() hands out, in a pass of its own that must agree with this one.
class RecordSplitter {
  public:
    void start() {
        total_ = 0;
        dropped_ = 0;
    }
    // Takes the next stretch data[0..size) of the record being split: copies what still fits of
    // it into out (capacity bytes), returns the number of bytes used, the line end included, and
    // sets ended when the record ended among them.
    std::size_t take(const char* data, std::size_t size, char* out, int capacity, bool& ended);
    // Length of the record in out: at most capacity; the line end is not counted.
    int length(int capacity) const {
        return static_cast<int>(total_ < static_cast<std::size_t>(capacity) ? total_ : capacity);
    }
    // Whether a byte past the capacity is no blank: the record was cut.
    bool cut() const { return dropped_ > 0; }
    // Whether the stretches taken since start hold a record: a line end, or a byte of one (the
    // line feed of a CR LF pair whose carriage return ended the record before is neither).
    bool found(bool ended) const { return ended || total_ > 0; }

  private:
    std::size_t total_ = 0;    // bytes of the record so far, also those beyond the capacity
    std::size_t dropped_ = 0;  // bytes beyond the capacity that are no blanks
    bool after_cr_ = false;    // the last record ended at a carriage return that ended a stretch
};

}  // namespace pp
