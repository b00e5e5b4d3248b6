// An output file that is never left half-written. The output goes into a temporary file created
// beside the target (in the same folder, so on the same file system); when it is complete, one
// rename puts it in place, and readers see the old file or the new one, never a part. When
// writing fails the temporary file is removed and the file that stood under the name is untouched.
// A symbolic link is followed: the file it points to is replaced and the link stays. A device or
// a FIFO (/dev/null, a named pipe) cannot be replaced and is written directly.
//
// With keep_unchanged, a new file whose bytes equal those of the file it would replace is not
// moved into place: the old file, and its time stamp, stay, so that a build tool which looks at
// the time stamp (Ninja's restat rules, Make) rebuilds nothing that depends on it.
#pragma once

#include <array>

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

  private:
    bool resolve_links(const char* name);

    // Not cleared beyond their first character: every slot holds one of these, and the pages
    // of the slots that write nothing stay untouched.
    using Path = std::array<char, PATH_CAPACITY + 1>;  // NUL-ended
    Path target_;                                      // the path renamed over, links followed
    Path temp_;  // the temporary file; empty when written directly

  public:
    ReplacementFile() { target_[0] = temp_[0] = '\0'; }
};

}  // namespace pp
