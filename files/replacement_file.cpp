// Temporary file, links followed, one rename.
#include "files/replacement_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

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

// True when the two files hold the same bytes; false also when either cannot be read.
bool same_bytes(const char* a, const char* b) {
    int fa = ::open(a, O_RDONLY | O_CLOEXEC);
    int fb = fa < 0 ? -1 : ::open(b, O_RDONLY | O_CLOEXEC);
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

mode_t new_file_mode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

// Follows `name` through symbolic links to the path that is to be replaced. A link to a file that
// does not exist yet leads to the path where it will be created.
bool ReplacementFile::resolve_links(const char* name) {
    if (!put_path(target_, 0, name, std::strlen(name))) return false;
    Path link;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(target_.data(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        if (hops == MAX_LINK_HOPS) {
            errno = ELOOP;
            return false;
        }
        ssize_t n = ::readlink(target_.data(), link.data(), link.size() - 1);
        if (n < 0) return false;
        std::size_t keep = link[0] == '/' ? 0 : folder_length(target_.data());
        if (!put_path(target_, keep, link.data(), static_cast<std::size_t>(n))) return false;
    }
}

int ReplacementFile::open(const char* name) {
    temp_[0] = '\0';
    replaces_existing = false;
    if (!resolve_links(name)) return -1;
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
    const std::size_t length = std::strlen(target_.data());
    const std::size_t folder = folder_length(target_.data());
    static constexpr char SUFFIX[] = ".XXXXXX";
    static constexpr char SHORT_NAME[] = ".preprocessor.XXXXXX";
    bool fits = length - folder + sizeof SUFFIX - 1 <= NAME_MAX &&
                put_path(temp_, 0, target_.data(), length) &&
                put_path(temp_, length, SUFFIX, sizeof SUFFIX - 1);
    if (!fits && !(put_path(temp_, 0, target_.data(), folder) &&
                   put_path(temp_, folder, SHORT_NAME, sizeof SHORT_NAME - 1))) {
        temp_[0] = '\0';
        return -1;
    }
    int fd = ::mkostemp(temp_.data(), O_CLOEXEC);
    if (fd < 0) {
        temp_[0] = '\0';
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
    if (keep_unchanged && replaces_existing && same_bytes(temp_.data(), target_.data())) {
        abandon();
        return true;
    }
    if (::rename(temp_.data(), target_.data()) != 0) {
        int error = errno;
        abandon();
        errno = error;
        return false;
    }
    temp_[0] = '\0';
    return true;
}

void ReplacementFile::abandon() {
    if (temp_[0] == '\0') return;
    ::unlink(temp_.data());
    temp_[0] = '\0';
}

}  // namespace pp
