// Splitting bytes into records.
#include "files/record_splitter.h"

#include <cstring>

namespace pp {

std::size_t RecordSplitter::take(const char* data, std::size_t size, char* out, int capacity,
                                 bool& ended) {
    // The line feed of a CR LF pair whose carriage return ended the record before.
    std::size_t used = 0;
    if (after_cr_) {
        after_cr_ = false;
        if (size > 0 && data[0] == '\n') {
            ++data;
            --size;
            used = 1;
        }
    }
    // A record ends at a line feed, at a carriage return, or at a CR LF pair.
    const void* nl = std::memchr(data, '\n', size);
    std::size_t chunk = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - data) : size;
    const void* cr = std::memchr(data, '\r', chunk);
    ended = nl != nullptr || cr != nullptr;
    if (cr != nullptr) chunk = static_cast<std::size_t>(static_cast<const char*>(cr) - data);
    const std::size_t cap = static_cast<std::size_t>(capacity);
    std::size_t copied = 0;
    if (total_ < cap) {
        copied = chunk < cap - total_ ? chunk : cap - total_;
        std::memcpy(out + total_, data, copied);
    }
    for (std::size_t i = copied; i < chunk; ++i) dropped_ += data[i] != ' ';
    total_ += chunk;
    used += chunk + (ended ? 1 : 0);
    if (cr != nullptr) {
        if (chunk + 1 < size)
            used += data[chunk + 1] == '\n' ? 1 : 0;
        else
            after_cr_ = true;  // its line feed, if any, is in the next stretch
    }
    return used;
}

}  // namespace pp
