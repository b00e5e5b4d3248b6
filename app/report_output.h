// Standard error of one run in the form the command line chose: the sink the diagnostics hand
// their reports to, and the messages the program writes itself (a usage error, a file that
// cannot be opened, read or written), which stop the run. In the text form such a message is the
// line "preprocessor: TEXT"; in the JSON and SARIF forms it is a report of the document, a fatal
// error that names no place, so that standard error holds one document and nothing else.
//
// finish() ends the document: the run calls it on its one way out, after a fatal stop too.
#pragma once

#include <iosfwd>
#include <string_view>

#include "app/settings.h"
#include "report/json_sink.h"
#include "report/sarif_sink.h"
#include "report/text_sink.h"

namespace pp {

// The kinds of the program's own messages.
inline constexpr std::string_view USAGE_ERROR_RULE = "usage-error";
inline constexpr std::string_view FILE_ERROR_RULE = "file-error";

class ReportOutput {
  public:
    ReportOutput(DiagnosticsFormat format, std::ostream& err);

    DiagnosticsFormat format() const { return format_; }
    ReportSink& sink();
    // The source line and caret under a report of the text form (on by default).
    void set_show_caret(bool on) { text_.set_show_caret(on); }
    // The input file, once open (empty: standard input): SARIF places plain messages in it.
    void set_input(std::string_view path) { sarif_.set_input(path); }
    // A message of the program itself, of the kind `rule`.
    void stop_message(std::string_view rule, std::string_view text);
    void finish() { sink().finish(); }

  private:
    DiagnosticsFormat format_;
    std::ostream& err_;
    TextSink text_;
    JsonSink json_;
    SarifSink sarif_;
};

}  // namespace pp
