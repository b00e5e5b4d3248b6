// File slots over files kept in memory.
#include "tests/support/memory_file_slots.h"

#include <algorithm>
#include <cstring>

namespace pp {

// Whether a reading slot may hold bytes (held_): not when a read of it is set to fail, which
// read_record tells, nor while its file is written (open_write drops them): what is held is the
// content as it is.
bool MemoryFileSlots::may_hold(const Slot& s) const {
    if (!s.open || s.writing || failing_reads.count(s.name) != 0) return false;
    if (!s.standard)
        for (const Slot& other : slots_)
            if (other.open && other.writing && !other.standard && other.name == s.name)
                return false;
    return true;
}

// The room of a slot just opened for writing, as the disk layer gives it: none when its writes
// are set to fail, which write_record tells record by record, nor while another slot reads its
// file, which reads each record as soon as it is written.
void MemoryFileSlots::give_room(int slot) {
    Slot& s = slot_at(slot);
    rooms_[static_cast<std::size_t>(slot)] = {};
    const bool failing = s.standard ? standard_output_closed : failing_writes.count(s.name) != 0;
    if (failing || !write_room) return;
    if (!s.standard)
        for (const Slot& reader : slots_)
            if (reader.open && !reader.writing && !reader.standard && reader.name == s.name) return;
    s.buffer.assign(std::max<std::size_t>(buffer_size, 1), '\0');
    rooms_[static_cast<std::size_t>(slot)] = {s.buffer.data(), s.buffer.data() + s.buffer.size()};
}

void MemoryFileSlots::write_out(int slot) {
    Slot& s = slot_at(slot);
    Room& room = rooms_[static_cast<std::size_t>(slot)];
    if (!s.open || !s.writing || room.next == nullptr) return;
    content(s).append(s.buffer.data(), static_cast<std::size_t>(room.next - s.buffer.data()));
    room.next = s.buffer.data();
}

// pos after the bytes of held_ that were taken (held_ lies in the buffer, which holds the file's
// bytes from window on).
void MemoryFileSlots::take_held(int slot) {
    Slot& s = slot_at(slot);
    const Held& held = held_[static_cast<std::size_t>(slot)];
    if (held.next != nullptr)
        s.pos = s.window + static_cast<std::size_t>(held.next - s.buffer.data());
}

bool MemoryFileSlots::open_read(int slot, std::string_view name) {
    Slot& s = slot_at(slot);
    s = Slot{};
    held_[static_cast<std::size_t>(slot)] = {};  // empty until the first read, as on disk
    rooms_[static_cast<std::size_t>(slot)] = {};
    s.name = std::string(name);
    opened.emplace_back(slot, s.name);
    if (!files.count(s.name)) {
        s.error = "No such file or directory";
        return false;
    }
    for (const Slot& other : slots_) {
        if (&other != &s && other.open && other.writing && !other.standard &&
            other.name == s.name) {
            s.error = "Device or resource busy";
            return false;
        }
    }
    s.open = true;
    return true;
}

bool MemoryFileSlots::open_write(int slot, std::string_view name) {
    Slot& s = slot_at(slot);
    s = Slot{};
    held_[static_cast<std::size_t>(slot)] = {};
    rooms_[static_cast<std::size_t>(slot)] = {};
    s.name = std::string(name);
    opened.emplace_back(slot, s.name);
    if (s.name.empty()) {
        s.error = "No such file or directory";
        return false;
    }
    for (int r = 0; r < FILE_SLOT_COUNT; ++r) {  // readers of the file read it through read_record
        const Slot& reader = slot_at(r);
        if (r == slot || !reader.open || reader.writing || reader.standard || reader.name != s.name)
            continue;
        take_held(r);
        held_[static_cast<std::size_t>(r)] = {};
    }
    auto old = files.find(s.name);
    s.existed = old != files.end();
    if (s.existed) s.previous = old->second;
    files[s.name].clear();
    s.open = s.writing = true;
    give_room(slot);
    return true;
}

bool MemoryFileSlots::open_standard(int slot, bool writing) {
    Slot& s = slot_at(slot);
    s = Slot{};
    s.name = writing ? "<stdout>" : "<stdin>";
    opened.emplace_back(slot, s.name);
    s.open = s.standard = true;
    s.writing = writing;
    held_[static_cast<std::size_t>(slot)] = {};
    rooms_[static_cast<std::size_t>(slot)] = {};
    if (writing) give_room(slot);
    return true;
}

bool MemoryFileSlots::open_stdin(int slot) {
    return open_standard(slot, false);
}

bool MemoryFileSlots::open_stdout(int slot) {
    return open_standard(slot, true);
}

ReadStatus MemoryFileSlots::read_record(int slot, char* out, int capacity, int& length) {
    Slot& s = slot_at(slot);
    if (!s.open || s.writing) return ReadStatus::ERROR;
    take_held(slot);
    auto fail = failing_reads.find(s.name);
    if (fail != failing_reads.end() && s.records >= fail->second) {
        s.error = "Input/output error";
        return ReadStatus::ERROR;
    }
    // As the disk layer reads: the record is split from the bytes held, and when they run out,
    // from the next buffer_size bytes of the file, copied into the slot's buffer (of exactly that
    // size) and then held, so that bytes past the held ones are not the file's next bytes.
    const std::string& data = content(s);
    Held& held = held_[static_cast<std::size_t>(slot)];
    s.splitter.start();
    bool ended = false;
    for (;;) {
        if (held.next == held.end) {
            if (s.pos >= data.size()) break;
            const std::size_t size = std::max<std::size_t>(buffer_size, 1);
            const std::size_t n = std::min(size, data.size() - s.pos);
            if (s.buffer.empty()) s.buffer.assign(size, '\0');
            std::memcpy(s.buffer.data(), data.data() + s.pos, n);
            s.window = s.pos;
            held = {s.buffer.data(), s.buffer.data() + n};
        }
        const std::size_t used = s.splitter.take(
            held.next, static_cast<std::size_t>(held.end - held.next), out, capacity, ended);
        held.next += used;
        s.pos += used;
        if (ended) break;
    }
    if (!may_hold(s)) held = {};
    length = s.splitter.length(capacity);
    if (!s.splitter.found(ended)) return ReadStatus::END;
    ++s.records;
    return s.splitter.cut() ? ReadStatus::RECORD_CUT : ReadStatus::RECORD;
}

bool MemoryFileSlots::write_record(int slot, const char* data, int length) {
    Slot& s = slot_at(slot);
    if (!s.open || !s.writing) return false;
    if (s.standard && standard_output_closed) {
        s.error = "Broken pipe";
        s.failed = true;
        return false;
    }
    auto fail = failing_writes.find(s.name);
    if (s.failed || (fail != failing_writes.end() && s.records >= fail->second)) {
        s.error = "No space left on device";
        s.failed = true;
        return false;
    }
    ++s.records;
    // As the disk layer writes: into the room, the buffer written out first when it has too
    // little. A record longer than the whole buffer goes straight into the file (the disk
    // layer's buffer is longer than any record; a test's may be shorter).
    const int need = length + 1;
    if (rooms_[static_cast<std::size_t>(slot)].next != nullptr) {
        if (record_room(slot, need) == nullptr) write_out(slot);
        if (char* room = record_room(slot, need)) {
            std::memcpy(room, data, static_cast<std::size_t>(length));
            end_record(slot, length);
            return true;
        }
    }
    std::string& f = content(s);
    f.append(data, static_cast<std::size_t>(length));
    f.push_back('\n');
    return true;
}

bool MemoryFileSlots::close(int slot) {
    Slot& s = slot_at(slot);
    if (!s.open) return place(slot);
    if (!s.writing || s.standard) {
        write_out(slot);
        s.open = false;
        held_[static_cast<std::size_t>(slot)] = {};
        rooms_[static_cast<std::size_t>(slot)] = {};
        return !(s.writing && s.failed);  // what reached the stream stays there
    }
    return finish(slot) && place(slot);
}

bool MemoryFileSlots::finish(int slot) {
    Slot& s = slot_at(slot);
    if (!s.open) return true;
    if (!s.writing || s.standard) return close(slot);
    write_out(slot);
    s.open = false;
    rooms_[static_cast<std::size_t>(slot)] = {};
    if (!s.failed) {
        s.finished = true;
        return true;
    }
    restore(s);
    return false;
}

bool MemoryFileSlots::place(int slot) {
    slot_at(slot).finished = false;
    return true;
}

void MemoryFileSlots::discard(int slot) {
    Slot& s = slot_at(slot);
    if (s.open && s.writing && !s.standard) {
        s.open = false;
        rooms_[static_cast<std::size_t>(slot)] = {};
        restore(s);
    } else if (s.finished) {
        restore(s);
    } else if (s.open) {
        close(slot);
    }
    s.finished = false;
}

// The file that stood under a written slot's name comes back, or the name goes.
void MemoryFileSlots::restore(const Slot& s) {
    if (s.existed)
        files[s.name] = s.previous;
    else
        files.erase(s.name);
}

std::string_view MemoryFileSlots::slot_name(int slot) const {
    return slot_at(slot).name;
}

std::string MemoryFileSlots::error_text(int slot) const {
    return slot_at(slot).error;
}

bool MemoryFileSlots::reader_gone(int slot) const {
    return slot_at(slot).writing && slot_at(slot).error == "Broken pipe";
}

bool MemoryFileSlots::reads_file(std::string_view name) const {
    for (const Slot& s : slots_)
        if (s.open && !s.writing && !s.standard && s.name == name) return true;
    return false;
}

bool MemoryFileSlots::same_file(std::string_view a, std::string_view b) const {
    return a == b && files.count(std::string(a)) > 0;
}

}  // namespace pp
