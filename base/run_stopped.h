// The one exception of the translator: it ends a run early and unwinds to the driver, which keeps
// everything written to the output file before it.
#pragma once

#include <string>

namespace pp {

struct RunStopped {
    // Empty when the reason was already written to the output file (a fatal report); otherwise a
    // line for standard error (a file that could not be read or written).
    std::string console_message;
    // The output file could not be written: the driver's closing of it says why, once.
    bool output_failed = false;
    // A file could not be read: what was translated is no answer, and the old output stays.
    bool input_failed = false;
};

}  // namespace pp
