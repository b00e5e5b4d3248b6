// File slots over the operating system.
#include "files/disk_file_slots.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pp {

DiskFileSlots::DiskFileSlots() = default;

DiskFileSlots::~DiskFileSlots() {
    // A slot still open here belongs to a run that never finished: its output is not kept.
    for (Slot& s : slots_) {
        if (s.finished) s.output.abandon();
        if (s.fd < 0 || s.standard) continue;
        ::close(s.fd);
        if (s.writing) s.output.abandon();
    }
}

// Keeps the name for the open call and for messages. Returns 0, or the errno of a name the system
// could not be given whole: empty (which names no file, though an output would be written beside
// it before the move into place failed), too long for the buffer, or holding a NUL byte that would
// cut it.
static int store_name(std::array<char, PATH_CAPACITY + 1>& dst, int& len, std::string_view name) {
    bool fits = name.size() <= PATH_CAPACITY;
    len = static_cast<int>(fits ? name.size() : PATH_CAPACITY);
    if (len > 0) std::memcpy(dst.data(), name.data(), static_cast<std::size_t>(len));
    dst[static_cast<std::size_t>(len)] = '\0';
    if (name.empty()) return ENOENT;
    if (!fits) return ENAMETOOLONG;
    return name.find('\0') == std::string_view::npos ? 0 : EINVAL;
}

// The error code of a file that exists but is neither a regular file nor a FIFO.
static constexpr int NOT_A_SOURCE = -1;

// Why a file of this type cannot be read as a source; 0 when it can.
static int source_type_error(mode_t mode) {
    if (S_ISREG(mode) || S_ISFIFO(mode)) return 0;
    return S_ISDIR(mode) ? EISDIR : NOT_A_SOURCE;
}

// Notes which file the descriptor is; false when the system cannot tell.
static bool remember_identity(DiskFileSlots::Identity& id, int fd, mode_t* mode = nullptr) {
    id = DiskFileSlots::Identity{};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    id.device = static_cast<unsigned long>(st.st_dev);
    id.inode = static_cast<unsigned long>(st.st_ino);
    if (mode != nullptr) *mode = st.st_mode;
    return true;
}

// True when the file is being written on a slot, or is the one such an output will replace.
bool DiskFileSlots::opened_for_writing(const Identity& id) const {
    for (const Slot& other : slots_) {
        if (other.fd < 0 || !other.writing) continue;
        if (other.device == id.device && other.inode == id.inode) return true;
        if (other.output.replaces_existing && other.output.replaced_device == id.device &&
            other.output.replaced_inode == id.inode)
            return true;
    }
    return false;
}

// An opened descriptor on its slot, with empty buffers and no failure yet.
void DiskFileSlots::attach(Slot& s, int fd, bool writing, bool standard) {
    s.fd = fd;
    s.writing = writing;
    s.standard = standard;
    s.failed = false;
    s.at_end = false;
    s.splitter = RecordSplitter{};
    s.error = 0;
}

bool DiskFileSlots::open_read(int slot, std::string_view name) {
    if (!valid(slot)) return false;
    Slot& s = slots_[slot];
    if (s.fd >= 0) close(slot);
    if ((s.error = store_name(s.name, s.name_length, name)) != 0) return false;
    // Looked at before opening too: opening a device may wait or act on it.
    struct stat st {};
    if (::stat(s.name.data(), &st) == 0 && (s.error = source_type_error(st.st_mode)) != 0)
        return false;
    int fd = ::open(s.name.data(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        s.error = errno;
        return false;
    }
    // A source whose identity the system cannot give might be the output being written: refused.
    mode_t mode = 0;
    if (!remember_identity(s, fd, &mode)) {
        s.error = errno;
    } else {
        s.error = source_type_error(mode);
        if (s.error == 0 && opened_for_writing(s)) s.error = EBUSY;
    }
    if (s.error != 0) {
        ::close(fd);
        return false;
    }
    attach(s, fd, false, false);
    return true;
}

bool DiskFileSlots::open_write(int slot, std::string_view name) {
    if (!valid(slot)) return false;
    Slot& s = slots_[slot];
    if (s.fd >= 0) close(slot);
    if ((s.error = store_name(s.name, s.name_length, name)) != 0) return false;
    s.output.keep_unchanged = keep_unchanged_;
    int fd = s.output.open(s.name.data());
    if (fd < 0) {
        s.error = errno;
        return false;
    }
    // Without its identity the output could not be told from a source that names it.
    if (!remember_identity(s, fd)) {
        s.error = errno;
        ::close(fd);
        s.output.abandon();
        return false;
    }
    attach(s, fd, true, false);
    rooms_[slot] = {s.buffer.data(), s.buffer.data() + BUFFER_SIZE};
    return true;
}

// The standard streams are taken as they are: a terminal or a pipe is a fine source, and an
// output to a stream cannot be replaced in one step. Reading still refuses a file that is being
// written (standard input redirected from the output file).
bool DiskFileSlots::open_standard(int slot, int fd, bool writing, std::string_view name) {
    if (!valid(slot)) return false;
    Slot& s = slots_[slot];
    if (s.fd >= 0) close(slot);
    store_name(s.name, s.name_length, name);
    if (!remember_identity(s, fd)) {
        s.error = errno;
        return false;
    }
    if (!writing && opened_for_writing(s)) {
        s.error = EBUSY;
        return false;
    }
    attach(s, fd, writing, true);
    return true;
}

bool DiskFileSlots::open_stdin(int slot) {
    return open_standard(slot, STDIN_FILENO, false, "<stdin>");
}

bool DiskFileSlots::open_stdout(int slot) {
    if (!open_standard(slot, STDOUT_FILENO, true, "<stdout>")) return false;
    rooms_[slot] = {slots_[slot].buffer.data(), slots_[slot].buffer.data() + BUFFER_SIZE};
    return true;
}

ReadStatus DiskFileSlots::read_record(int slot, char* out, int capacity, int& length) {
    if (!valid(slot) || slots_[slot].fd < 0 || slots_[slot].writing) return ReadStatus::ERROR;
    Slot& s = slots_[slot];
    Held& held = held_[slot];  // empty since the slot was opened, until the first read
    char* buf = s.buffer.data();
    s.splitter.start();
    bool ended = false;
    for (;;) {
        if (held.next == held.end) {
            if (s.at_end) break;
            ssize_t n;
            do n = ::read(s.fd, buf, BUFFER_SIZE);
            while (n < 0 && errno == EINTR);
            if (n < 0) {
                s.error = errno;
                return ReadStatus::ERROR;
            }
            if (n == 0) {
                s.at_end = true;
                break;
            }
            held = {buf, buf + n};
        }
        held.next += s.splitter.take(held.next, static_cast<std::size_t>(held.end - held.next), out,
                                     capacity, ended);
        if (ended) break;
    }
    length = s.splitter.length(capacity);
    if (!s.splitter.found(ended)) return ReadStatus::END;
    return s.splitter.cut() ? ReadStatus::RECORD_CUT : ReadStatus::RECORD;
}

// The bytes buffered() hands out are those read and not yet taken: it never reads from the file,
// so the first record of each buffer, and one that runs on into the next, go through read_record.
// A carriage return whose line feed may start the next buffer is always the last byte of one, so
// nothing held is the rest of such a pair.

// A writing slot holds the bytes of its buffer before its room; writing them out empties it.
bool DiskFileSlots::flush(int slot) {
    Slot& s = slots_[slot];
    Room& room = rooms_[slot];
    const std::size_t held = static_cast<std::size_t>(room.next - s.buffer.data());
    room.next = s.buffer.data();
    std::size_t done = 0;
    while (done < held) {
        ssize_t n = ::write(s.fd, s.buffer.data() + done, held - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            s.error = errno;
            s.failed = true;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool DiskFileSlots::write_record(int slot, const char* data, int length) {
    if (!valid(slot) || slots_[slot].fd < 0 || !slots_[slot].writing) return false;
    const int need = length + 1;
    char* room = record_room(slot, need);
    if (room == nullptr) {
        if (!flush(slot)) return false;
        room = record_room(slot, need);
        if (room == nullptr) {  // longer than the whole buffer
            slots_[slot].error = EFBIG;
            slots_[slot].failed = true;
            return false;
        }
    }
    std::memcpy(room, data, static_cast<std::size_t>(length));
    end_record(slot, length);
    return true;
}

bool DiskFileSlots::close(int slot) {
    if (!valid(slot)) return true;
    Slot& s = slots_[slot];
    if (s.fd < 0) return place(slot);
    if (s.standard) {
        bool ok = !s.writing || (!s.failed && flush(slot));
        s.fd = -1;
        rooms_[slot] = {};
        held_[slot] = {};
        return ok;
    }
    if (!s.writing) {
        ::close(s.fd);
        s.fd = -1;
        held_[slot] = {};
        return true;
    }
    return finish(slot) && place(slot);
}

bool DiskFileSlots::finish(int slot) {
    if (!valid(slot) || slots_[slot].fd < 0) return true;
    Slot& s = slots_[slot];
    if (!s.writing || s.standard) return close(slot);
    bool ok = !s.failed && flush(slot);
    rooms_[slot] = {};
    if (::close(s.fd) != 0 && ok) {
        s.error = errno;
        ok = false;
    }
    s.fd = -1;
    if (!ok) s.output.abandon();
    s.finished = ok;
    return ok;
}

bool DiskFileSlots::place(int slot) {
    if (!valid(slot) || !slots_[slot].finished) return true;
    Slot& s = slots_[slot];
    s.finished = false;
    if (!s.output.commit()) {
        s.error = errno;
        return false;
    }
    return true;
}

void DiskFileSlots::discard(int slot) {
    if (!valid(slot)) return;
    Slot& s = slots_[slot];
    if (s.finished) {
        s.finished = false;
        s.output.abandon();
    }
    if (s.fd < 0) return;
    s.failed = true;  // closing a failed output removes it
    close(slot);
}

std::string_view DiskFileSlots::slot_name(int slot) const {
    if (!valid(slot)) return {};
    return {slots_[slot].name.data(), static_cast<std::size_t>(slots_[slot].name_length)};
}

std::string DiskFileSlots::error_text(int slot) const {
    if (!valid(slot)) return "bad file slot";
    if (slots_[slot].error == NOT_A_SOURCE) return "Not a regular file";
    return std::strerror(slots_[slot].error);
}

bool DiskFileSlots::reader_gone(int slot) const {
    return valid(slot) && slots_[slot].writing && slots_[slot].error == EPIPE;
}

// The identity of the file a path names, links followed; false when there is none.
static bool identity_of(std::string_view name, DiskFileSlots::Identity& id) {
    std::array<char, PATH_CAPACITY + 1> path;
    if (name.size() > PATH_CAPACITY || name.find('\0') != std::string_view::npos) return false;
    std::memcpy(path.data(), name.data(), name.size());
    path[name.size()] = '\0';
    struct stat st {};
    if (::stat(path.data(), &st) != 0) return false;
    id.device = static_cast<unsigned long>(st.st_dev);
    id.inode = static_cast<unsigned long>(st.st_ino);
    return true;
}

bool DiskFileSlots::reads_file(std::string_view name) const {
    Identity id;
    if (!identity_of(name, id)) return false;
    for (const Slot& s : slots_)
        if (s.fd >= 0 && !s.writing && s.device == id.device && s.inode == id.inode) return true;
    return false;
}

bool DiskFileSlots::same_file(std::string_view a, std::string_view b) const {
    Identity x, y;
    return identity_of(a, x) && identity_of(b, y) && x.device == y.device && x.inode == y.inode;
}

bool DiskFileSlots::same_path(std::string_view a, std::string_view b) const {
    if (a == b || same_file(a, b)) return true;
    ReplacementFile::Path name, x, y;
    auto written = [&](std::string_view n, ReplacementFile::Path& out) {
        if (n.size() > PATH_CAPACITY || n.find('\0') != std::string_view::npos) return false;
        std::memcpy(name.data(), n.data(), n.size());
        name[n.size()] = '\0';
        return ReplacementFile::written_path(name.data(), out);
    };
    return written(a, x) && written(b, y) && std::strcmp(x.data(), y.data()) == 0;
}

int DiskFileSlots::slot_reading_standard_output() const {
    struct stat st {};
    if (::fstat(STDOUT_FILENO, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    for (int k = 0; k < FILE_SLOT_COUNT; ++k) {
        const Slot& s = slots_[static_cast<std::size_t>(k)];
        if (s.fd >= 0 && !s.writing && s.device == static_cast<unsigned long>(st.st_dev) &&
            s.inode == static_cast<unsigned long>(st.st_ino))
            return k;
    }
    return -1;
}

}  // namespace pp
