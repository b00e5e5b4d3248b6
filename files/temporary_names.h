// The temporary files being written, for the signals that end the program before they are moved
// into place or removed (an interrupt, a hang-up, a termination).
//
// This is the one table of the program that belongs to no run: a signal handler can reach
// nothing else. It is a fixed array of names, each relative to the descriptor of its folder, and
// a flag per entry; the handler removes the names whose flag is set, then lets the signal end the
// program as it would have (its default action, so that the exit is the signal's). Everything the
// handler does is allowed in a handler: it reads the table, calls unlinkat and raises the signal.
// An entry is filled while the signals are blocked, so that a signal never sees half of one.
#pragma once

namespace pp {

class TemporaryNames {
  public:
    // Installs the handler for the signals that end a program and may be caught, except those
    // ignored when the program started (as under nohup, or in the background of a shell script),
    // which stay ignored.
    static void remove_on_signals();

    // Creates the file `name` (at most NAME_LENGTH bytes) in `folder`, registered so that a signal
    // removes it, with open flags `flags` (O_CREAT | O_EXCL among them) and mode 0600; returns the
    // descriptor and the entry (for forget), or -1 with errno set. EMFILE when every entry is
    // taken.
    static int create(int folder, const char* name, int flags, int& entry);
    // The file of `entry` was moved into place or removed: a signal leaves it alone.
    static void forget(int entry);

    static constexpr int NAME_LENGTH = 255;
};

}  // namespace pp
