// A JSON document written as it is made: text goes through one fixed buffer to a stream, which
// receives it when the buffer is full and when the writer is flushed (after each report), so that
// nothing is allocated however long the document grows.
//
// Strings are escaped as JSON needs: a quote, a backslash and every control character. Bytes from
// 0x80 on pass as they are where they form UTF-8 (paths and texts may be UTF-8); a byte that does
// not begin a well-formed sequence is written as U+FFFD, so that the document stays valid JSON
// whatever bytes a file name or a source line holds.
#pragma once

#include <array>
#include <cstddef>
#include <iosfwd>
#include <string_view>

#include "base/capacities.h"

namespace pp {

class JsonWriter {
  public:
    explicit JsonWriter(std::ostream& out) : out_(out) {}

    // Text of the document as it is: punctuation and names the writer's caller spells out.
    void raw(std::string_view text);
    // A JSON string holding `text`, quotes included.
    void string(std::string_view text);
    // A decimal number.
    void number(long n);
    // A JSON string holding `path` as a URI reference: a relative path stays relative, an
    // absolute one becomes a file: URI; every byte other than a letter, a digit, '-', '.', '_',
    // '~' and '/' is written as %XX.
    void uri(std::string_view path);
    // What the buffer holds goes to the stream, which is flushed.
    void flush();

  private:
    void put(char c) {
        if (length_ == buffer_.size()) drain();
        buffer_[length_++] = c;
    }
    void drain();

    std::ostream& out_;
    std::array<char, JSON_BUFFER_CAPACITY> buffer_{};
    std::size_t length_ = 0;
};

}  // namespace pp
