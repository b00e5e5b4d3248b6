// What the include search tells about each file it opens: the run's record of the files it read
// (the dependency file keeps one). A small interface, so the lexer needs nothing from above it.
#pragma once

#include <string_view>

namespace pp {

class OpenedFiles {
  public:
    // Records a name opened for reading, as it was opened.
    virtual void record(std::string_view name) = 0;

  protected:
    ~OpenedFiles() = default;
};

}  // namespace pp
