// File slots over files kept in memory.
#include "tests/support/memory_file_slots.h"

#include "files/record_splitter.h"

namespace pp {

// held_ of a slot: the unread bytes of a file open for reading, from pos on. None when a read of
// it is set to fail, which read_record tells, or while the file is written (open_write drops
// them): what is held is the content as it is.
void MemoryFileSlots::hold(int slot) {
    Slot& s = slot_at(slot);
    Held& held = held_[static_cast<std::size_t>(slot)];
    held = {};
    if (!s.open || s.writing || failing_reads.count(s.name) != 0) return;
    if (!s.standard)
        for (const Slot& other : slots_)
            if (other.open && other.writing && !other.standard && other.name == s.name) return;
    const std::string& data = content(s);
    held = {data.data() + s.pos, data.data() + data.size()};
}

// pos after the bytes of held_ that were taken.
void MemoryFileSlots::take_held(int slot) {
    Slot& s = slot_at(slot);
    const Held& held = held_[static_cast<std::size_t>(slot)];
    if (held.next != nullptr) s.pos = static_cast<std::size_t>(held.next - content(s).data());
}

bool MemoryFileSlots::open_read(int slot, std::string_view name) {
    Slot& s = slot_at(slot);
    s = Slot{};
    hold(slot);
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
    hold(slot);
    return true;
}

bool MemoryFileSlots::open_write(int slot, std::string_view name) {
    Slot& s = slot_at(slot);
    s = Slot{};
    hold(slot);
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
    return true;
}

bool MemoryFileSlots::open_standard(int slot, bool writing) {
    Slot& s = slot_at(slot);
    s = Slot{};
    s.name = writing ? "<stdout>" : "<stdin>";
    opened.emplace_back(slot, s.name);
    s.open = s.standard = true;
    s.writing = writing;
    hold(slot);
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
    const std::string& data = content(s);
    if (s.pos >= data.size()) return ReadStatus::END;
    RecordSplitter splitter;
    bool ended = false;
    s.pos += splitter.take(data.data() + s.pos, data.size() - s.pos, out, capacity, ended);
    length = splitter.length(capacity);
    ++s.records;
    hold(slot);
    return splitter.cut() ? ReadStatus::RECORD_CUT : ReadStatus::RECORD;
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
    std::string& f = content(s);
    f.append(data, static_cast<std::size_t>(length));
    f.push_back('\n');
    return true;
}

bool MemoryFileSlots::close(int slot) {
    Slot& s = slot_at(slot);
    if (!s.open) return place(slot);
    if (!s.writing || s.standard) {
        s.open = false;
        held_[static_cast<std::size_t>(slot)] = {};
        return !(s.writing && s.failed);  // what reached the stream stays there
    }
    return finish(slot) && place(slot);
}

bool MemoryFileSlots::finish(int slot) {
    Slot& s = slot_at(slot);
    if (!s.open) return true;
    if (!s.writing || s.standard) return close(slot);
    s.open = false;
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
