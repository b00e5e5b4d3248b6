// The SARIF 2.1.0 form of the reports on standard error (--diagnostics-format=sarif), the form
// code scanning services read. The document is written as the reports come and closed when the
// run ends, so that standard error holds one complete document even after a fatal stop:
//     {"version": "2.1.0", "$schema": "...", "runs": [{"results": [
//     {"ruleId": "missing-quote", "ruleIndex": 0, "level": "error", "message": {"text": "MISSING
//     QUOTE."},
//      "locations": [{"physicalLocation": {"artifactLocation": {"uri": "defs.inc"},
//                     "region": {"startLine": 2, "startColumn": 5}}}],
//      "relatedLocations": [...]}
//     ],
//     "tool": {"driver": {"name": "preprocessor", "version": "1.0.0",
//                         "rules": [{"id": "missing-quote"}]}},
//     "invocations": [{"executionSuccessful": true}]}]}
// - One run. Each report is a result on a line of its own; its level is "error" for an error or
//   a fatal error, "warning" for a warning; its ruleId is the report's rule, with ruleIndex, its
//   place in the tool's rules.
// - The rules are the message kinds the run reported, each listed once, in the order first seen;
//   as they are known only at the end, the tool object follows the results (a JSON object's
//   members have no order).
// - The URI of a file is its path as it was opened, relative where that was relative (so the
//   same from run to run and from machine to machine), percent-encoded where a byte is not a
//   letter, a digit or one of - . _ ~ /; an absolute path becomes a file: URI.
// - The region has startLine, and startColumn where the column is known.
// - The notes, and before them the include lines that lead to the file (message "included
//   here"), are the related locations; a note that names no place has only its message.
// - A report that names no place (a plain message) is put at line 1 of the input file, once the
//   input is open and is a file (set_input), since code scanning takes no result without a
//   line; before that (a usage error, an input that cannot be opened) and for standard input it
//   has no location, which the format allows.
// - At most SARIF_RESULT_LIMIT results (GitHub's limit for one run): those after it are left out,
//   and a notification of the invocation tells how many.
// - The invocation is successful unless a fatal error stopped the run.
#pragma once

#include <array>
#include <cstddef>
#include <iosfwd>
#include <string_view>

#include "base/capacities.h"
#include "report/json_writer.h"
#include "report/report.h"

namespace pp {

class SarifSink final : public ReportSink {
  public:
    // `version`: the program's, for the tool's description (copied).
    SarifSink(std::ostream& out, std::string_view version);

    // The input file that plain messages are placed in (copied; empty: none, as for standard
    // input).
    void set_input(std::string_view path);

    void report(const Report& report) override;
    // The end of the document; once (a report after it is not written).
    void finish() override;

  private:
    void start();
    void physical_location(const ReportPlace& place);
    void related_location(const ReportPlace& place, std::string_view text);
    // The position of `rule` in the list of rules, added when new; -1 when it has no place there
    // (empty, too long, or the list is full): the result then names it without the position.
    int rule_index(std::string_view rule);

    JsonWriter json_;
    std::array<char, VERSION_TEXT_CAPACITY> version_{};
    std::size_t version_length_ = 0;
    std::array<char, SARIF_INPUT_CAPACITY> input_{};
    std::size_t input_length_ = 0;
    // The rule ids seen, in order.
    std::array<std::array<char, RULE_ID_CAPACITY>, SARIF_RULE_CAPACITY> rules_{};
    std::array<std::size_t, SARIF_RULE_CAPACITY> rule_lengths_{};
    int rule_count_ = 0;
    long results_ = 0;   // written
    long left_out_ = 0;  // past the limit
    bool fatal_ = false;
    bool started_ = false;
    bool finished_ = false;
};

}  // namespace pp
