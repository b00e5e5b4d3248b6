// The table of temporary names and the signal handler that removes them.
#include "files/temporary_names.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

#include "base/capacities.h"

namespace pp {

namespace {

struct Entry {
    volatile std::sig_atomic_t used = 0;
    int folder = -1;
    char name[TemporaryNames::NAME_LENGTH + 1] = {};
};

// One entry for each file slot: no more files are written at once.
Entry entries[FILE_SLOT_COUNT];

constexpr int SIGNALS[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM,   SIGALRM,
                           SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF};

extern "C" void remove_and_end(int signal_number) {
    for (Entry& e : entries)
        if (e.used != 0) ::unlinkat(e.folder, e.name, 0);
    // The handler was reset to the default action on entry; the signal, blocked while this
    // handler runs, ends the program as soon as it returns.
    ::raise(signal_number);
}

// Blocks the handled signals for the life of the object.
class SignalsBlocked {
  public:
    SignalsBlocked() {
        sigset_t all;
        sigemptyset(&all);
        for (int s : SIGNALS) sigaddset(&all, s);
        ::sigprocmask(SIG_BLOCK, &all, &old_);
    }
    ~SignalsBlocked() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

  private:
    sigset_t old_;
};

}  // namespace

void TemporaryNames::remove_on_signals() {
    for (int s : SIGNALS) {
        struct sigaction old {};
        if (::sigaction(s, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = remove_and_end;
        sigemptyset(&action.sa_mask);
        for (int other : SIGNALS) sigaddset(&action.sa_mask, other);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(s, &action, nullptr);
    }
}

int TemporaryNames::create(int folder, const char* name, int flags, int& entry) {
    entry = -1;
    const std::size_t length = std::strlen(name);
    if (length > static_cast<std::size_t>(NAME_LENGTH)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    SignalsBlocked blocked;
    for (int k = 0; k < FILE_SLOT_COUNT && entry < 0; ++k)
        if (entries[k].used == 0) entry = k;
    if (entry < 0) {
        errno = EMFILE;
        return -1;
    }
    Entry& e = entries[entry];
    e.folder = folder;
    std::memcpy(e.name, name, length + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    int fd = ::openat(folder, name, flags, 0600);
    if (fd < 0) {
        entry = -1;
        return -1;
    }
    e.used = 1;
    return fd;
}

void TemporaryNames::forget(int entry) {
    if (entry >= 0 && entry < FILE_SLOT_COUNT) entries[entry].used = 0;
}

}  // namespace pp
