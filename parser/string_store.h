// The string store: names and values of the string declarations whose data statements wait.
//
// A string declaration writes its CHARACTER line at once, but the DATA statements of a run of
// declarations follow the last of them, so each declaration's name and value wait here, back to
// back and each EOS-ended, in one buffer of 500 codes. A pair that does not fit stops the run with
// "BUFFER OVERFLOW.".
#pragma once

#include "base/capacities.h"
#include "base/char_codes.h"
#include "base/one_based.h"
#include "report/diagnostics.h"

namespace pp {

class StringStore {
  public:
    explicit StringStore(Diagnostics& diag) : diag_(diag) {}

    // Appends an EOS-ended text (a name, then its value).
    void append(const Code* text);
    // Walks the stored pairs: from position p (1 for the first pair), sets name and value and
    // returns the position of the next pair; 0 when no pair is left.
    int next_pair(int p, const Code*& name, const Code*& value) const;
    void clear() { next_ = 1; }

  private:
    Diagnostics& diag_;
    OneBased<Code, STRING_BUFFER_CAPACITY> buffer_;
    int next_ = 1;  // first free position
};

}  // namespace pp
