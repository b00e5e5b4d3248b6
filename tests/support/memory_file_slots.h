// File slots over named files kept in memory, for the tests, the fuzz targets and the benchmarks:
// records what was opened, and fails reads or writes on request.
//
// It buffers as the disk layer does, so that a translation over memory files takes the path one
// over disk files takes: a reading slot holds the next buffer_size bytes of its file (buffered()),
// copied into a buffer of its own in stretches of that size as read_record needs them, and a
// writing slot hands out room in a buffer of buffer_size bytes (record_room), written into the file
// when a record finds no room and when the slot is closed. A small buffer_size puts buffer edges
// into small sources.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/capacities.h"
#include "files/disk_file_slots.h"
#include "files/file_slots.h"
#include "files/record_splitter.h"

namespace pp {

class MemoryFileSlots : public FileSlots {
  public:
    // Files that exist; writing creates or replaces entries.
    std::map<std::string, std::string> files;
    // Names whose reading fails after the first `records` records (set before the file is opened).
    std::map<std::string, int> failing_reads;
    // Names whose writing fails after the first `records` records, as on a full disk. As on disk,
    // an output that was not written completely leaves the file as it was before the run.
    std::map<std::string, int> failing_writes;
    // Every name opened, in order, with the slot it was opened on (<stdin> and <stdout> for the
    // standard streams).
    std::vector<std::pair<int, std::string>> opened;
    // What standard input holds, and what was written to standard output.
    std::string standard_input, standard_output;
    // Standard output is a pipe whose reader has gone: writing it fails.
    bool standard_output_closed = false;
    // The bytes a slot reads at a time and holds for writing (at least 1), from the next open
    // on. A slot whose reads or writes are set to fail holds nothing, so that each record meets
    // the failure when it is read or written.
    std::size_t buffer_size = DiskFileSlots::BUFFER_SIZE;
    // Off, writing slots hand out no room, and every record goes through write_record: for a
    // layer built on this one that looks at each record written.
    bool write_room = true;

    bool open_read(int slot, std::string_view name) override;
    bool open_write(int slot, std::string_view name) override;
    bool open_stdin(int slot) override;
    bool open_stdout(int slot) override;
    ReadStatus read_record(int slot, char* out, int capacity, int& length) override;
    bool write_record(int slot, const char* data, int length) override;
    bool close(int slot) override;
    bool finish(int slot) override;
    bool place(int slot) override;
    void discard(int slot) override;
    std::string_view slot_name(int slot) const override;
    std::string error_text(int slot) const override;
    bool reader_gone(int slot) const override;
    bool reads_file(std::string_view name) const override;
    bool same_file(std::string_view a, std::string_view b) const override;
    bool same_path(std::string_view a, std::string_view b) const override { return a == b; }
    int slot_reading_standard_output() const override { return -1; }
    bool is_open(int slot) const { return slot_at(slot).open; }
    // Writes what a writing slot's buffer holds into its file, for a test that reads a file
    // still being written.
    void write_out(int slot);

  private:
    struct Slot {
        bool open = false, writing = false, standard = false;
        std::string name;
        std::size_t pos = 0;
        int records = 0;
        std::string error;
        bool failed = false;    // a write failed
        bool finished = false;  // written and closed, not yet placed or discarded
        bool existed = false;   // the file was there before it was opened for writing
        std::string previous;   // and held this
        RecordSplitter splitter;
        std::vector<char> buffer;  // a reading slot's bytes of the file from window on (see
                                   // held_), a writing slot's not yet in its file (see rooms_)
        std::size_t window = 0;
    };
    bool open_standard(int slot, bool writing);
    void restore(const Slot& s);
    bool may_hold(const Slot& s) const;
    void give_room(int slot);
    void take_held(int slot);
    Slot& slot_at(int slot) { return slots_.at(static_cast<std::size_t>(slot)); }
    std::string& content(const Slot& s) {
        if (!s.standard) return files[s.name];
        return s.writing ? standard_output : standard_input;
    }
    const Slot& slot_at(int slot) const { return slots_.at(static_cast<std::size_t>(slot)); }
    std::array<Slot, FILE_SLOT_COUNT> slots_;
};

}  // namespace pp
