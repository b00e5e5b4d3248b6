// An output file that is never left half-written. The output goes into a temporary file created
// beside the target (in the same folder, so on the same file system); when it is complete, one
// rename puts it in place, and readers see the old file or the new one, never a part. When
// writing fails the temporary file is removed and the file that stood under the name is untouched.
// A symbolic link is followed: the file it points to is replaced and the link stays. A device or
// a FIFO (/dev/null, a named pipe) cannot be replaced and is written directly. A name that stands
// for one of the program's own descriptors (/dev/stdout, /dev/fd/N, /proc/self/fd/N, or a link
// to one) is written through that descriptor, as standard output is: what it leads to (a log
// appended to, a pipe, a file the shell is writing) is never replaced.
//
// The temporary file is made and moved through a descriptor of the target's folder, so that its
// name is never longer than the target's path allows, and it is registered with TemporaryNames
// while it exists, so that a signal that ends the program removes it.
//
// With keep_unchanged, a new file whose bytes equal those of the file it would replace is not
// moved into place: the old file, and its time stamp, stay, so that a build tool which looks at
// the time stamp (Ninja's restat rules, Make) rebuilds nothing that depends on it.
#pragma once

#include <limits.h>

#include <array>
#include <cstddef>

#include "base/capacities.h"

namespace pp {

class ReplacementFile {
  public:
    // Opens `name` (NUL-ended) for writing; returns the descriptor, or -1 with errno set. A
    // target that exists but may not be written is refused (EACCES), as opening it would be.
    int open(const char* name);
    // After the descriptor was closed: moves the temporary file into place, or, with
    // keep_unchanged, removes it when the file it would replace holds the same bytes. False with
    // errno set (the temporary file is then removed).
    bool commit();
    // Removes the temporary file, if any; the target stays as it was.
    void abandon();

    // An output with the bytes of the file it replaces leaves that file untouched.
    bool keep_unchanged = false;
    // The file that the output will replace, when a file of that name exists.
    bool replaces_existing = false;
    unsigned long replaced_device = 0, replaced_inode = 0;

    ReplacementFile() { target_[0] = temp_[0] = '\0'; }
    ~ReplacementFile() { abandon(); }
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Not cleared beyond their first character: every slot holds one of these, and the pages
    // of the slots that write nothing stay untouched.
    using Path = std::array<char, PATH_CAPACITY + 1>;  // NUL-ended
    // The path a file written under `name` ends up at: links followed, its folder without links
    // or dots (an absolute path). False when that cannot be told (a folder that does not exist,
    // a descriptor's name): two names then name one place only when they are equal.
    static bool written_path(const char* name, Path& out);

  private:
    bool resolve_links(const char* name, int& descriptor);
    void close_folder();

    Path target_;                          // the path renamed over, links followed
    std::size_t folder_ = 0;               // bytes of target_ before its last component
    int folder_fd_ = -1;                   // the target's folder, while a temporary file is in it
    std::array<char, NAME_MAX + 1> temp_;  // the temporary file in it; empty: written directly
    int entry_ = -1;                       // its entry in TemporaryNames
};

}  // namespace pp
