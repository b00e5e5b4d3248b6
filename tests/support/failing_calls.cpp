// A library preloaded into a run of the program (LD_PRELOAD) to make a system call fail that no
// file or folder can make fail from outside, so that the tests see how the program takes it:
//   PP_FAIL_FCHMOD=1      every fchmod fails with EPERM;
//   PP_FAIL_FSTAT=TEXT    fstat fails with EIO on a descriptor whose file's name (the last part of
//                         its path) begins with TEXT.
// Every other call goes to the system's own.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

template <typename F>
F real(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// True when fstat on fd is to fail.
bool fail_fstat(int fd) {
    const char* text = std::getenv("PP_FAIL_FSTAT");
    if (text == nullptr || *text == '\0') return false;
    std::array<char, 4096> path{};
    std::string link = "/proc/self/fd/" + std::to_string(fd);
    ssize_t n = ::readlink(link.c_str(), path.data(), path.size() - 1);
    if (n <= 0) return false;
    const char* slash = std::strrchr(path.data(), '/');
    const char* name = slash != nullptr ? slash + 1 : path.data();
    return std::strncmp(name, text, std::strlen(text)) == 0;
}

// fstat or fstat64: fails as PP_FAIL_FSTAT asks, else the system's own call.
template <typename Stat>
int checked_fstat(const char* name, int fd, Stat* st) {
    if (fail_fstat(fd)) {
        errno = EIO;
        return -1;
    }
    static auto call = real<int (*)(int, Stat*)>(name);
    return call(fd, st);
}

}  // namespace

extern "C" {

int fchmod(int fd, mode_t mode) noexcept {
    if (std::getenv("PP_FAIL_FCHMOD") != nullptr) {
        errno = EPERM;
        return -1;
    }
    static auto call = real<int (*)(int, mode_t)>("fchmod");
    return call(fd, mode);
}

int fstat(int fd, struct stat* st) noexcept {
    return checked_fstat("fstat", fd, st);
}

int fstat64(int fd, struct stat64* st) noexcept {
    return checked_fstat("fstat64", fd, st);
}

}  // extern "C"
