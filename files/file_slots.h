// Numbered text-file slots: the only way the translator touches files.
//
// A slot is opened for reading (the file must exist) or for writing (created or replaced), then
// read or written one record (line) at a time and closed. Records end at a line feed, a carriage
// return or the pair of them, so that files with the line ends of any system read alike, and a
// last line without a line end is still a record. DiskFileSlots (disk_file_slots.h) does this over
// the operating system with its own buffers; the tests' MemoryFileSlots (tests/support) keeps named
// files in memory and buffers them the same way, with a buffer size of the test's choosing.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/capacities.h"

namespace pp {

// RECORD_CUT: a record was read, and some byte past the capacity, which is dropped, is no blank.
enum class ReadStatus { RECORD, RECORD_CUT, END, ERROR };

class FileSlots {
  public:
    virtual ~FileSlots() = default;
    // Both return false when the file cannot be opened; error_text then says why. A file open
    // for writing on another slot cannot be opened for reading: reading back what is being
    // written would never end.
    virtual bool open_read(int slot, std::string_view name) = 0;
    virtual bool open_write(int slot, std::string_view name) = 0;
    // The standard streams on a slot, named <stdin> and <stdout>, read and written as they are;
    // closing the slot leaves the stream itself open.
    virtual bool open_stdin(int slot) = 0;
    virtual bool open_stdout(int slot) = 0;
    // Copies at most `capacity` bytes of the next record into `out` and drops the rest of it.
    virtual ReadStatus read_record(int slot, char* out, int capacity, int& length) = 0;
    // The unread bytes of a slot open for reading (slot being 0..FILE_SLOT_COUNT-1), as they lie
    // in its buffer, so that a reader may split the next record from them itself: one ended by a
    // line feed, a carriage return or the pair of them, all of it and its line end among these
    // bytes. Empty when none are held (read_record then reads on), when the next read may fail, or
    // when the slot is closed or open for writing; the reader then calls read_record, which reads
    // every record alike. Not virtual, so that a record costs no call: each implementation keeps
    // held_ up to date as it opens, reads and closes.
    std::string_view buffered(int slot) const {
        const Held& h = held_[static_cast<std::size_t>(slot)];
        return {h.next, static_cast<std::size_t>(h.end - h.next)};
    }
    // Marks the first n bytes of buffered(slot), one record and its line end, as read: that
    // record counts as read by read_record.
    void take_buffered(int slot, std::size_t n) { held_[static_cast<std::size_t>(slot)].next += n; }
    // Returns false when the record could not be written.
    virtual bool write_record(int slot, const char* data, int length) = 0;
    // write_record without the copy, for a writer that puts a record's bytes in place itself.
    // record_room returns the free part of the slot's own buffer when it has `size` bytes (slot
    // being 0..FILE_SLOT_COUNT-1), and nullptr when the slot keeps no such buffer or it has less
    // room: write_record then takes the record, making room or failing as it does. The writer may
    // put bytes anywhere in the `size` bytes, then end_record takes the first `length` of them
    // (length < size) as the next record, as write_record of them would, and cannot fail.
    char* record_room(int slot, int size) const {
        const Room& r = rooms_[static_cast<std::size_t>(slot)];
        return r.end - r.next >= size ? r.next : nullptr;
    }
    void end_record(int slot, int length) {
        Room& r = rooms_[static_cast<std::size_t>(slot)];
        r.next[length] = '\n';
        r.next += length + 1;
    }
    // Returns false when buffered output could not be written out. For a slot open for writing:
    // finish, then place.
    virtual bool close(int slot) = 0;
    // Writes out what a slot open for writing holds and closes it, but leaves the written file
    // aside, not yet in place of the file under its name: place or discard decides. False when the
    // output could not be written (nothing is then kept); for any other slot, close.
    virtual bool finish(int slot) = 0;
    // Puts a finished file in place; false when that failed (the written file is then gone).
    // True for a slot with nothing finished (a stream or a device was written directly).
    virtual bool place(int slot) = 0;
    // Closes a slot open for writing, or a finished one, without putting what was written in
    // place: the file that stood under its name stays as it was.
    virtual void discard(int slot) = 0;
    // The name the slot was opened under, and the system's reason for its last failure.
    virtual std::string_view slot_name(int slot) const = 0;
    virtual std::string error_text(int slot) const = 0;
    // True when the last failure of a writing slot was a reader that went away (a closed pipe,
    // as with `| head`): it wanted no more, and nothing needs to be said.
    virtual bool reader_gone(int slot) const = 0;

    // From the next open_write on: a written file whose bytes equal those of the file it replaces
    // leaves that file untouched, time stamp and all (ReplacementFile::keep_unchanged).
    void set_keep_unchanged(bool on) { keep_unchanged_ = on; }

    // True when `name` names a file open for reading on a slot, by whatever name or link it
    // was opened (standard input included).
    virtual bool reads_file(std::string_view name) const = 0;
    // True when the two names name one existing file, through links or other names alike.
    virtual bool same_file(std::string_view a, std::string_view b) const = 0;
    // True when a file written under either name would go to one place, whether or not a file is
    // there yet: links followed, folders compared as the folders they are.
    virtual bool same_path(std::string_view a, std::string_view b) const = 0;
    // The slot that reads the regular file standard output writes to (a shell's `>> in.r`), or
    // -1: written there, the output would be read back.
    virtual int slot_reading_standard_output() const = 0;

  protected:
    bool keep_unchanged_ = false;
    // The free part [next, end) of a writing slot's buffer; empty for a slot without one.
    struct Room {
        char* next = nullptr;
        char* end = nullptr;
    };
    std::array<Room, FILE_SLOT_COUNT> rooms_{};
    // The unread bytes [next, end) of a reading slot's buffer; empty for every other slot.
    struct Held {
        const char* next = nullptr;
        const char* end = nullptr;
    };
    std::array<Held, FILE_SLOT_COUNT> held_{};
};

}  // namespace pp
