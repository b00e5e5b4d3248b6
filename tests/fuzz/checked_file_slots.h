// In-memory files for the fuzz targets, whose output records are checked as they are written.
//
// An output record longer than 80 characters (other than a line marker) stops the fuzzer. Output is
// cut off after OUTPUT_LIMIT bytes (the write then fails and the run ends with status 2), which
// keeps runaway expansions cheap; before that, a stretch of STALL_LIMIT bytes written while no
// input record was read and no macro was expanded can only come from an endless loop, and stops the
// fuzzer too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/capacities.h"
#include "files/slot_numbers.h"
#include "lexer/macro_engine.h"
#include "tests/support/memory_file_slots.h"

namespace pp::fuzz {

[[noreturn]] inline void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzzer: %s: %s\n", what, detail.c_str());
    std::abort();
}

class CheckedFileSlots : public MemoryFileSlots {
  public:
    CheckedFileSlots() { write_room = false; }  // every record is checked in write_record
    const MacroEngine* engine = nullptr;        // the run's macro engine, for its expansion count
    bool markers_allowed = false;               // line markers may be longer than a record

    ReadStatus read_record(int slot, char* out, int capacity, int& length) override {
        ++reads_;
        return MemoryFileSlots::read_record(slot, out, capacity, length);
    }

    bool write_record(int slot, const char* data, int length) override {
        // Only the output has records of fixed form; the dependency file's lines hold names.
        if (slot != OUTPUT_SLOT) return MemoryFileSlots::write_record(slot, data, length);
        bool marker = markers_allowed && length >= 2 && data[0] == '#' && data[1] == ' ';
        if (length < 0 || (length > RECORD_COLUMNS && !marker))
            fail("output record longer than 80 characters",
                 std::string(data, static_cast<std::size_t>(length < 0 ? 0 : length)));
        std::size_t bytes = static_cast<std::size_t>(length) + 1;
        written_ += bytes;
        if (written_ > OUTPUT_LIMIT) return false;
        long expansions = engine != nullptr ? engine->expansions_since_record() : 0;
        const std::uintptr_t read = input_read();
        if (read != stall_reads_ || expansions != stall_expansions_) {
            stall_reads_ = read;
            stall_expansions_ = expansions;
            stalled_ = 0;
        }
        stalled_ += bytes;
        if (stalled_ > STALL_LIMIT)
            fail("output keeps growing without input or expansion",
                 std::string(data, static_cast<std::size_t>(length)));
        return MemoryFileSlots::write_record(slot, data, length);
    }

  private:
    // Changes whenever input is read: records through read_record, and records taken from the
    // bytes the slots hold, which move where the held bytes begin.
    std::uintptr_t input_read() const {
        std::uintptr_t mark = static_cast<std::uintptr_t>(reads_);
        for (const Held& held : held_) mark += reinterpret_cast<std::uintptr_t>(held.next);
        return mark;
    }

    static constexpr std::size_t OUTPUT_LIMIT = 4u << 20;
    static constexpr std::size_t STALL_LIMIT = 256u << 10;
    std::size_t written_ = 0;
    long reads_ = 0, stall_expansions_ = -1;
    std::uintptr_t stall_reads_ = ~std::uintptr_t{0};
    std::size_t stalled_ = 0;
};

}  // namespace pp::fuzz
