// Diagnostics: every message goes into the output file, among the generated lines, the moment the
// problem is found. An error line names the line (and the included file, if any); a fatal report
// then stops the run by throwing RunStopped; a plain message is written without a line number.
#pragma once

#include <string_view>

#include "driver/record_writer.h"
#include "driver/source_state.h"

namespace pp {

class Diagnostics {
  public:
    Diagnostics(RecordWriter& out, const SourceState& src) : out_(out), src_(src) {}

    // "error at line N[ in NAME]: MESSAGE"; counts as an error of the run.
    void report_error(std::string_view message);
    // The same line, not counted as an error (the label warning).
    void report_warning(std::string_view message);
    // report_error, then the run stops.
    [[noreturn]] void report_fatal(std::string_view message);
    // The message as the end of the current output line; counts as an error of the run.
    void report_message(std::string_view message);
    // Stops the run after a plain message.
    [[noreturn]] void stop();

    int error_count() const { return error_count_; }
    void reset() { error_count_ = 0; }

  private:
    void write_error_line(std::string_view message);

    RecordWriter& out_;
    const SourceState& src_;
    int error_count_ = 0;
};

}  // namespace pp
