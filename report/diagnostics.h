// Diagnostics: every message goes into the output file, among the generated lines, the moment the
// problem is found. An error line names the line (and the included file, if any); a fatal report
// then stops the run by throwing RunStopped; a plain message is written without a line number.
// When a report sink is set, every report also goes there at the same moment as a Report, naming
// the file and line it concerns and the kind of message (its rule); the main input's file has the
// name it was given as.
#pragma once

#include <array>
#include <string_view>

#include "base/capacities.h"
#include "base/char_codes.h"
#include "files/record_writer.h"
#include "report/report.h"
#include "report/source_state.h"

namespace pp {

// What places a message line of the output at its source line for the compiler (the line
// markers): asked just before each error or warning line is written.
class MessagePlacement {
  public:
    virtual void place_message() = 0;

  protected:
    ~MessagePlacement() = default;
};

// What the macro engine knows of the text being read, asked at each report for the sink.
class ExpansionContext {
  public:
    // True while the codes being read come from the expansion of a macro called in a file: the
    // place of the call (the column of its name) and the macro's name.
    virtual bool expansion(SourcePlace& call, std::string_view& name) = 0;

  protected:
    ~ExpansionContext() = default;
};

class Diagnostics {
  public:
    Diagnostics(RecordWriter& out, const SourceState& src) : out_(out), src_(src) {}

    // The column a report names on the sink, where the column of the offending token is known
    // (columns count from 1, a tab as one): the column of the first token of the statement being
    // read when that token stands on the report's line (AT_STATEMENT), none (NO_COLUMN), or a
    // column of the line being read. Inside a macro's expansion the report names the call's
    // column, whatever is asked.
    static constexpr int AT_STATEMENT = 0;
    static constexpr int NO_COLUMN = -1;

    // "error at line N[ in NAME]: MESSAGE"; counts as an error of the run.
    void report_error(std::string_view message, int column = AT_STATEMENT);
    // The same line as a comment of the output ("C " before it), so that the output compiles;
    // not counted as an error. With warnings as errors: report_error.
    void report_warning(std::string_view message, int column = AT_STATEMENT);
    // report_error, then the run stops.
    [[noreturn]] void report_fatal(std::string_view message, int column = AT_STATEMENT);
    // The message as a line of its own, without a line number; counts as an error of the run.
    void report_message(std::string_view message) { report_message(nullptr, message); }
    // The same after a name (EOS-ended codes; null: none): "name : TOO MANY DEFINITIONS.".
    void report_message(const Code* name, std::string_view message);
    // Stops the run after a plain message.
    [[noreturn]] void stop();
    // A warning for the console alone (none when no sink is set); not an error of the run.
    // With warnings as errors: an error of the run, reported as one. `rule` names its kind
    // where the text varies (empty: made from the text).
    void console_warning(std::string_view text, std::string_view rule = {},
                         int column = AT_STATEMENT);

    // A note that goes with the next report on the sink (nothing without a sink), the texts one
    // after the other: at the report's own place, or at a place of its own. The notes beyond
    // REPORT_NOTE_CAPACITY, or beyond the room for their texts, are left out.
    void add_note(std::string_view a, std::string_view b = {}, std::string_view c = {});
    void add_note_at(const SourcePlace& place, std::string_view a, std::string_view b = {},
                     std::string_view c = {});
    // True when notes are wanted: a sink is set.
    bool wants_notes() const { return sink_ != nullptr; }
    // -Werror: warnings count as errors; -w: no warnings on the console.
    void set_warnings(bool as_errors, bool shown) {
        warnings_as_errors_ = as_errors;
        warnings_shown_ = shown;
    }

    // The second sink (null: none), and the name the main input has there.
    void set_sink(ReportSink* sink) { sink_ = sink; }
    void set_main_name(std::string_view name) { main_name_ = name; }
    void set_placement(MessagePlacement* placement) { placement_ = placement; }
    void set_expansions(ExpansionContext* expansions) { expansions_ = expansions; }

    int error_count() const { return error_count_; }
    void reset() { error_count_ = 0; }

  private:
    void write_error_line(std::string_view message, bool as_comment = false);
    // The report of `text` at the place being read, to the sink.
    void to_sink(std::string_view severity, std::string_view text, std::string_view rule,
                 int column);
    // The notes wait for the next report only.
    void drop_notes() {
        pending_count_ = 0;
        note_text_used_ = 0;
    }
    bool add_note_text(std::string_view a, std::string_view b, std::string_view c);
    std::string_view file_of(int level) const;
    ReportPlace place_of(const SourcePlace& place) const;
    // A plain report (no place) of the text in report_text_, of the kind of `message`.
    void plain_to_sink(std::size_t length, std::string_view message);
    std::string_view rule_of(std::string_view text, std::string_view rule);

    RecordWriter& out_;
    const SourceState& src_;
    int error_count_ = 0;
    bool warnings_as_errors_ = false;
    bool warnings_shown_ = true;
    ReportSink* sink_ = nullptr;
    MessagePlacement* placement_ = nullptr;
    ExpansionContext* expansions_ = nullptr;
    std::string_view main_name_;
    std::array<char, REPORT_TEXT_CAPACITY> report_text_{};  // a plain message's name and text
    std::array<char, RULE_ID_CAPACITY> rule_{};             // the rule of the report
    std::array<char, MAX_LINE_COLUMNS> source_line_{};      // the line a report points into
    std::array<ReportPlace, MAX_FILE_LEVEL> included_from_{};
    // The notes waiting for the next report: their places (here: the report's own) and texts.
    struct PendingNote {
        bool here = true;
        ReportPlace place;
        std::size_t start = 0, length = 0;
    };
    std::array<PendingNote, REPORT_NOTE_CAPACITY + 1> pending_{};  // and the expansion's note
    int pending_count_ = 0;
    std::array<ReportNote, REPORT_NOTE_CAPACITY + 1> notes_{};
    std::array<char, NOTE_TEXT_CAPACITY> note_text_{};
    std::size_t note_text_used_ = 0;
};

}  // namespace pp
