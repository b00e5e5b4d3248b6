// Storing and walking the pending string declarations.
#include "parser/string_store.h"

namespace pp {

void StringStore::append(const Code* text) {
    for (; *text != EOS && next_ <= STRING_BUFFER_CAPACITY; ++text) buffer_[next_++] = *text;
    // The closing EOS needs a place too: an empty store takes a text of 499 codes, not 500.
    if (next_ > STRING_BUFFER_CAPACITY) diag_.report_fatal("BUFFER OVERFLOW.");
    buffer_[next_++] = EOS;
}

int StringStore::next_pair(int p, const Code*& name, const Code*& value) const {
    if (p >= next_) return 0;
    name = &buffer_[p];
    while (buffer_[p] != EOS) ++p;
    value = &buffer_[++p];
    while (buffer_[p] != EOS) ++p;
    // For the last pair this equals next_, so only the following call returns 0: "ab" and "c"
    // stored from 1 give 6.
    return p + 1;
}

}  // namespace pp
