// The array of the stages' fixed buffers, subscripted the way the translator counts: positions
// 1..N. Position 0 exists as well; the few tables that use it say what it holds (the line counter
// of level 0, an unused slot). Subscripts are plain ints, checked in sanitizer builds by the
// library assertions of the std::array inside.
// A member declared without braces is left as the memory holds it: only the positions written are
// read, so that a large buffer costs the pages a run uses and no more.
#pragma once

#include <array>
#include <cstddef>

namespace pp {

template <typename T, int N>
class OneBased {
  public:
    T& operator[](int i) { return items_[static_cast<std::size_t>(i)]; }
    const T& operator[](int i) const { return items_[static_cast<std::size_t>(i)]; }
    // Position 0, so that position p is data()[p].
    T* data() { return items_.data(); }
    const T* data() const { return items_.data(); }
    void fill(const T& value) { items_.fill(value); }
    static constexpr int last() { return N; }

  private:
    // Not cleared unless the owner asks for it (a member written `name{}`): the pages of a large
    // buffer are not touched before the run writes them.
    std::array<T, static_cast<std::size_t>(N) + 1> items_;
};

}  // namespace pp
