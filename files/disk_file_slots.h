// File slots over the operating system's files and standard streams.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/capacities.h"
#include "files/file_slots.h"
#include "files/record_splitter.h"
#include "files/replacement_file.h"

namespace pp {

// Reads only regular files and FIFOs: a folder or a device is no source (reading /dev/zero would
// never end a record). Writes through ReplacementFile, so an output is complete or not there.
class DiskFileSlots : public FileSlots {
  public:
    DiskFileSlots();
    ~DiskFileSlots() override;
    DiskFileSlots(const DiskFileSlots&) = delete;
    DiskFileSlots& operator=(const DiskFileSlots&) = delete;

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
    bool same_path(std::string_view a, std::string_view b) const override;
    int slot_reading_standard_output() const override;

    struct Identity {
        unsigned long device = 0, inode = 0;  // identity of the open file
    };

    // The bytes a slot reads from its file at a time, and holds for writing before it writes
    // them out.
    static constexpr std::size_t BUFFER_SIZE = 1 << 16;

  private:
    struct Slot : Identity {
        int fd = -1;
        bool writing = false;
        bool standard = false;  // fd is standard input or output, left open by close
        bool failed = false;    // a write failed: closing discards the output
        bool finished = false;  // written and closed, not yet placed or discarded
        int error = 0;          // errno of the last failure
        bool at_end = false;    // (unread bytes: held_; free room for writing: rooms_)
        int name_length = 0;
        RecordSplitter splitter;
        // The large members last, the small ones above on the slot's first page: a slot that
        // is never opened touches no more than that page and the first of its output's paths.
        ReplacementFile output;                    // where the written file goes when complete
        std::array<char, PATH_CAPACITY + 1> name;  // name_length characters of it in use
        std::array<char, BUFFER_SIZE> buffer;      // set up with the object, not per open
    };
    bool flush(int slot);
    bool opened_for_writing(const Identity& id) const;
    bool open_standard(int slot, int fd, bool writing, std::string_view name);
    void attach(Slot& s, int fd, bool writing, bool standard);
    bool valid(int slot) const { return slot >= 0 && slot < FILE_SLOT_COUNT; }
    std::array<Slot, FILE_SLOT_COUNT> slots_;
};

}  // namespace pp
