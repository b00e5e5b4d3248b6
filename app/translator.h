// One translation run: owns every stage, wires them together, and runs the fixed sequence of
// built-in macros, standard definitions file (when one is named), definitions given before the
// input, and input file. Both ways in, the command line and the console dialogue, end in
// run(settings), which hands each stage the part of the settings it uses.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "app/dependency_file.h"
#include "app/report_output.h"
#include "app/settings.h"
#include "files/file_slots.h"
#include "files/record_writer.h"
#include "input/char_input.h"
#include "lexer/define_reader.h"
#include "lexer/definition_table.h"
#include "lexer/include_search.h"
#include "lexer/macro_engine.h"
#include "lexer/token_reader.h"
#include "lexer/token_source.h"
#include "output/line_markers.h"
#include "output/statement_writer.h"
#include "parser/parser.h"
#include "report/diagnostics.h"
#include "report/source_state.h"
#include "report/text_sink.h"

namespace pp {

// The standard definitions file this build names (empty: none).
std::string_view built_in_definitions_name();

class Translator {
  public:
    // std_defs_name: the definitions file of run(input_name, output_name, err).
    explicit Translator(FileSlots& files,
                        std::string_view std_defs_name = built_in_definitions_name());

    // Opens the input and the output, translates, closes them; returns the exit status: 0
    // without errors, 1 when errors were reported, 2 when the run was stopped or a file failed.
    // Console messages (files that cannot be opened, read or written, and the reports unless
    // the settings are quiet) go to err.
    int run(const Settings& settings, std::ostream& err);
    // The run of the dialogue: the two files by name, nothing but file failures on err.
    int run(std::string_view input_name, std::string_view output_name, std::ostream& err);

    // Built-ins, standard definitions, given definitions, input file; the two files are open.
    void run_translation(const Settings& settings);

    // Where the reports of the runs go instead of the text form on err (null: the text form);
    // quiet settings still send them nowhere.
    void set_report_sink(ReportSink* sink) { report_sink_ = sink; }

    // The stages, for tests that drive one of them directly.
    SourceState& src() { return src_; }
    Diagnostics& diag() { return diag_; }
    CharInput& input() { return input_; }
    StatementWriter& writer() { return writer_; }
    RecordWriter& record() { return record_; }
    TokenReader& reader() { return reader_; }
    DefinitionTable& defs() { return defs_; }
    MacroEngine& engine() { return engine_; }
    TokenSource& tokens() { return tokens_; }
    Parser& parser() { return parser_; }

  private:
    // Why the run must not start: the output or the dependency file names a file the run reads
    // (by any name or link), which writing would destroy. Empty when nothing stands in the way.
    std::string overwrite_refusal(const Settings& settings) const;
    bool write_dependency_file(std::string_view path, std::string_view output_name,
                               ReportOutput& output);
    // The run after its settings are copied, with standard error in its form, and its steps.
    int run_stages(ReportOutput& output);
    void apply_settings(const Settings& settings);
    bool open_inputs(const Settings& settings, std::string_view input_name,
                     std::string_view output_name, ReportOutput& output);
    bool open_output(const Settings& settings, std::string_view input_name, ReportOutput& output);
    int translate_guarded(const Settings& settings, ReportOutput& output, bool& answered);
    int place_output(const Settings& settings, std::string_view output_name, ReportOutput& output,
                     int status);
    void start_run();

    // The slot a definitions file named on the command line is opened on before the run, the
    // one the run reads the definitions file from.
    static constexpr int STD_DEFS_SLOT = FIRST_NESTED_SLOT;

    FileSlots& files_;
    std::string std_defs_name_;
    Settings settings_;           // those of the run going on, or of the last one
    bool std_defs_open_ = false;  // the definitions file is open on STD_DEFS_SLOT already
    ReportSink* report_sink_ = nullptr;
    SourceState src_;
    DependencyFile deps_;
    RecordWriter record_;
    LineMarkers markers_;
    Diagnostics diag_;
    CharInput input_;
    StatementWriter writer_;
    TokenReader reader_;
    DefinitionTable defs_;
    DefineReader define_;
    MacroEngine engine_;
    IncludeSearch include_search_;
    TokenSource tokens_;
    Parser parser_;
    std::array<Code, TOKEN_CAPACITY> given_name_;       // a given definition's name
    std::array<Code, DEFINITION_CAPACITY> given_body_;  // and its body
};

// One run with these settings on a translator of its own; returns the exit status.
int run(const Settings& settings, FileSlots& files, std::ostream& err);

}  // namespace pp
