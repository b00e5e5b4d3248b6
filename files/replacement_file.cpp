// Temporary file, links followed, one rename.
#include "files/replacement_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/temporary_names.h"

namespace pp {

namespace {

// Copies `n` bytes and a NUL to dst + at; false (ENAMETOOLONG) when they do not fit.
bool put_path(std::array<char, PATH_CAPACITY + 1>& dst, std::size_t at, const char* text,
              std::size_t n) {
    if (at + n >= dst.size()) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(dst.data() + at, text, n);
    dst[at + n] = '\0';
    return true;
}

// Bytes of `path` up to and including its last slash: its folder, empty for a bare name.
std::size_t folder_length(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? static_cast<std::size_t>(slash - path) + 1 : 0;
}

// Reads up to `size` bytes, fewer only at the end of the file; -1 on failure.
ssize_t read_full(int fd, char* data, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        ssize_t n = ::read(fd, data + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

// True when the two files of `folder` hold the same bytes; false also when either cannot be read.
bool same_bytes(int folder, const char* a, const char* b) {
    int fa = ::openat(folder, a, O_RDONLY | O_CLOEXEC);
    int fb = fa < 0 ? -1 : ::openat(folder, b, O_RDONLY | O_CLOEXEC);
    struct stat sa {
    }, sb{};
    bool same =
        fb >= 0 && ::fstat(fa, &sa) == 0 && ::fstat(fb, &sb) == 0 && sa.st_size == sb.st_size;
    std::array<char, 8192> da, db;
    while (same) {
        ssize_t na = read_full(fa, da.data(), da.size());
        ssize_t nb = read_full(fb, db.data(), db.size());
        same = na >= 0 && na == nb &&
               std::memcmp(da.data(), db.data(), static_cast<std::size_t>(na)) == 0;
        if (na == 0) break;
    }
    if (fa >= 0) ::close(fa);
    if (fb >= 0) ::close(fb);
    return same;
}

// The folder part of `path` (its first `folder` bytes), NUL-ended in `out`: "." for none.
void folder_of(const char* path, std::size_t folder, ReplacementFile::Path& out) {
    if (folder == 0) {
        put_path(out, 0, ".", 1);
    } else {
        put_path(out, 0, path, folder);
    }
}

// The number of the program's own descriptor that `path` names, or -1: a name of digits in the
// program's descriptor folder (/proc/PID/fd, also reached as /proc/self/fd or /dev/fd, or the
// same folder of one of its threads).
int own_descriptor(const char* path) {
    const std::size_t folder = folder_length(path);
    const char* digits = path + folder;
    if (*digits == '\0' || std::strlen(digits) > 9) return -1;
    int number = 0;
    for (const char* d = digits; *d != '\0'; ++d) {
        if (*d < '0' || *d > '9') return -1;
        number = number * 10 + (*d - '0');
    }
    ReplacementFile::Path dir, resolved;
    folder_of(path, folder, dir);
    if (::realpath(dir.data(), resolved.data()) == nullptr) return -1;
    char own[64];
    std::snprintf(own, sizeof own, "/proc/%ld/", static_cast<long>(::getpid()));
    const std::size_t own_length = std::strlen(own);
    const char* rest = resolved.data() + own_length;
    if (std::strncmp(resolved.data(), own, own_length) != 0) return -1;
    if (std::strcmp(rest, "fd") == 0) return number;
    // task/TID/fd
    if (std::strncmp(rest, "task/", 5) != 0) return -1;
    const char* tail = std::strchr(rest + 5, '/');
    return tail != nullptr && std::strcmp(tail, "/fd") == 0 ? number : -1;
}

// Six letters or digits for a temporary name, different at each try.
void fill_unique(char* x, int attempt) {
    static constexpr char DIGITS[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned long long bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
        struct timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        bits = static_cast<unsigned long long>(now.tv_nsec) * 2654435761ULL ^
               static_cast<unsigned long long>(::getpid()) << 20 ^
               static_cast<unsigned long long>(attempt) << 40;
    }
    for (int i = 0; i < 6; ++i) {
        x[i] = DIGITS[bits % (sizeof DIGITS - 1)];
        bits /= sizeof DIGITS - 1;
    }
}

mode_t new_file_mode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

// Follows `name` through symbolic links to the path that is to be replaced. A link to a file that
// does not exist yet leads to the path where it will be created. A name of one of the program's
// own descriptors, met on the way, ends the walk with `descriptor` set.
bool ReplacementFile::resolve_links(const char* name, int& descriptor) {
    descriptor = -1;
    if (!put_path(target_, 0, name, std::strlen(name))) return false;
    Path link;
    for (int hops = 0;; ++hops) {
        if ((descriptor = own_descriptor(target_.data())) >= 0) return true;
        struct stat st {};
        if (::lstat(target_.data(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        if (hops == MAX_LINK_HOPS) {
            errno = ELOOP;
            return false;
        }
        ssize_t n = ::readlink(target_.data(), link.data(), link.size() - 1);
        if (n < 0) return false;
        // Another process's descriptor of a pipe or a socket names no path: the system follows
        // the link itself to the pipe, which is then written directly.
        link[static_cast<std::size_t>(n)] = '\0';
        if (std::strncmp(link.data(), "pipe:", 5) == 0 ||
            std::strncmp(link.data(), "socket:", 7) == 0)
            return true;
        std::size_t keep = link[0] == '/' ? 0 : folder_length(target_.data());
        if (!put_path(target_, keep, link.data(), static_cast<std::size_t>(n))) return false;
    }
}

bool ReplacementFile::written_path(const char* name, Path& out) {
    ReplacementFile file;
    int descriptor = -1;
    if (!file.resolve_links(name, descriptor) || descriptor >= 0) return false;
    const char* target = file.target_.data();
    const std::size_t folder = folder_length(target);
    Path dir;
    folder_of(target, folder, dir);
    if (::realpath(dir.data(), out.data()) == nullptr) return false;
    const std::size_t length = std::strlen(out.data());
    return put_path(out, length, "/", 1) &&
           put_path(out, length + 1, target + folder, std::strlen(target + folder));
}

int ReplacementFile::open(const char* name) {
    abandon();
    replaces_existing = false;
    int descriptor = -1;
    if (!resolve_links(name, descriptor)) return -1;
    if (descriptor >= 0) return ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    struct stat st {};
    if (::stat(target_.data(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return -1;
        }
        if (!S_ISREG(st.st_mode)) return ::open(target_.data(), O_WRONLY | O_CLOEXEC);
        if (::access(target_.data(), W_OK) != 0) return -1;
        replaces_existing = true;
        replaced_device = static_cast<unsigned long>(st.st_dev);
        replaced_inode = static_cast<unsigned long>(st.st_ino);
    }
    // NAME.XXXXXX beside the target; a short name in its folder when that would be too long.
    folder_ = folder_length(target_.data());
    Path dir;
    folder_of(target_.data(), folder_, dir);
    folder_fd_ = ::open(dir.data(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd_ < 0) return -1;
    const char* base = target_.data() + folder_;
    const std::size_t base_length = std::strlen(base);
    static constexpr char SUFFIX[] = ".XXXXXX";
    static constexpr char SHORT_NAME[] = ".preprocessor.XXXXXX";
    std::size_t length;
    if (base_length + sizeof SUFFIX - 1 <= NAME_MAX) {
        std::memcpy(temp_.data(), base, base_length);
        std::memcpy(temp_.data() + base_length, SUFFIX, sizeof SUFFIX);
        length = base_length + sizeof SUFFIX - 1;
    } else {
        std::memcpy(temp_.data(), SHORT_NAME, sizeof SHORT_NAME);
        length = sizeof SHORT_NAME - 1;
    }
    int fd = -1;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fill_unique(temp_.data() + length - 6, attempt);
        fd = TemporaryNames::create(folder_fd_, temp_.data(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, entry_);
        if (fd >= 0 || errno != EEXIST) break;
    }
    if (fd < 0) {
        int error = errno;
        temp_[0] = '\0';
        close_folder();
        errno = error;
        return -1;
    }
    // The new file gets the permissions of the one it replaces, or those of a newly created file;
    // one that cannot have them is not put in place with the temporary file's owner-only ones.
    if (::fchmod(fd, replaces_existing ? (st.st_mode & 0777) : new_file_mode()) != 0) {
        int error = errno;
        ::close(fd);
        abandon();
        errno = error;
        return -1;
    }
    return fd;
}

bool ReplacementFile::commit() {
    if (temp_[0] == '\0') return true;
    const char* base = target_.data() + folder_;
    if (keep_unchanged && replaces_existing && same_bytes(folder_fd_, temp_.data(), base)) {
        abandon();
        return true;
    }
    if (::renameat(folder_fd_, temp_.data(), folder_fd_, base) != 0) {
        int error = errno;
        abandon();
        errno = error;
        return false;
    }
    TemporaryNames::forget(entry_);
    entry_ = -1;
    temp_[0] = '\0';
    close_folder();
    return true;
}

void ReplacementFile::abandon() {
    if (temp_[0] != '\0') {
        ::unlinkat(folder_fd_, temp_.data(), 0);
        TemporaryNames::forget(entry_);
        entry_ = -1;
        temp_[0] = '\0';
    }
    close_folder();
}

void ReplacementFile::close_folder() {
    if (folder_fd_ >= 0) ::close(folder_fd_);
    folder_fd_ = -1;
}

}  // namespace pp
