// The run sequence.
#include "app/translator.h"

#include <memory>
#include <ostream>

#include "app/report_output.h"
#include "base/run_stopped.h"
#include "files/slot_numbers.h"
#include "std_defs_name.h"

namespace pp {

std::string_view built_in_definitions_name() {
    return STD_DEFS_NAME;
}

Translator::Translator(FileSlots& files, std::string_view std_defs_name)
    : files_(files),
      std_defs_name_(std_defs_name),
      record_(files),
      markers_(record_, src_),
      diag_(record_, src_),
      input_(files, src_, diag_),
      writer_(record_, diag_, markers_),
      reader_(input_, diag_),
      defs_(diag_),
      define_(input_, reader_, diag_),
      engine_(input_, reader_, defs_, define_, diag_, src_),
      include_search_(files, deps_),
      tokens_(engine_, input_, src_, files, include_search_, diag_),
      parser_(tokens_, input_, writer_, diag_, src_) {
    diag_.set_expansions(&engine_);
}

void Translator::run_translation(const Settings& settings) {
    engine_.install_builtins();
    const std::string& std_defs = settings.std_defs;
    if (!std_defs.empty()) {
        int slot = src_.take_slot();
        if (!(std_defs_open_ && slot == STD_DEFS_SLOT) && !files_.open_read(slot, std_defs)) {
            src_.give_back_slot();
            diag_.report_message("CAN'T OPEN STANDARD DEFINITIONS FILE.");
        } else {
            std_defs_open_ = false;
            input_.start_file(slot);
            deps_.record(std_defs);
            src_.start_source(slot);
            include_search_.set_main_file(std_defs);
            diag_.set_main_name(std_defs);
            markers_.start_source(std_defs);
            parser_.parse_source();
            files_.close(slot);
            src_.give_back_slot();
        }
    }
    // As if define(NAME,VALUE) stood before the input's first line; the settings hold only
    // definitions a define could hold, and the buffers hold every such one.
    for (const Definition& d : settings.definitions) {
        std::size_t n = 0;
        for (; n < d.name.size() && n + 1 < given_name_.size(); ++n)
            given_name_[n] = to_internal(static_cast<unsigned char>(d.name[n]));
        given_name_[n] = EOS;
        n = 0;
        for (; n < d.value.size() && n + 1 < given_body_.size(); ++n)
            given_body_[n] =
                d.value[n] == '\n' ? NEWLINE : to_internal(static_cast<unsigned char>(d.value[n]));
        given_body_[n] = EOS;
        defs_.install_definition(given_name_.data(), given_body_.data());
    }
    src_.start_source(INPUT_SLOT);
    input_.start_file(INPUT_SLOT);
    include_search_.set_main_file(settings.input_is_stdin ? std::string_view() : settings.input);
    diag_.set_main_name(settings.input_label());
    markers_.start_source(settings.input_label());
    parser_.parse_source();
}

// Every count and stack of the previous run, if any, back to where a fresh translator has them:
// one translator may run any number of times, each run as the first.
void Translator::start_run() {
    diag_.reset();
    src_.reset();
    input_.reset_pushback();
    tokens_.reset();
    writer_.reset();
    writer_.start_run();
}

int Translator::run(std::string_view input_name, std::string_view output_name, std::ostream& err) {
    return run(dialogue_settings(input_name, output_name, std_defs_name_), err);
}

int Translator::run(const Settings& given, std::ostream& err) {
    // The run's own copy of the settings, kept until the next run: the stages hold views of its
    // names (the main input's, the output's), which must not outlive the text they show, and the
    // caller's settings may be a temporary (the dialogue's).
    settings_ = given;
    // Standard error in its form: every way out of the run passes here, so that a document form
    // is always complete.
    auto output = std::make_unique<ReportOutput>(settings_.diagnostics_format, err);
    const int status = run_stages(*output);
    output->finish();
    return status;
}

// One run: its settings given to the stages, the files opened, the translation, and the files
// closed and put in place. Each step that fails has said why on standard error.
int Translator::run_stages(ReportOutput& output) {
    const Settings& settings = settings_;
    start_run();
    apply_settings(settings);
    // The names the dependency rule uses: a standard stream is "-".
    std::string_view input_name = settings.input_is_stdin ? "-" : std::string_view(settings.input);
    std::string_view output_name =
        settings.output_is_stdout ? "-" : std::string_view(settings.output);
    if (!open_inputs(settings, input_name, output_name, output)) return 2;
    if (!open_output(settings, input_name, output)) return 2;
    include_search_.set_folders(settings.include_folders);
    include_search_.set_output(output_name == "-" ? std::string_view() : output_name);
    bool answered = true;
    const int status = translate_guarded(settings, output, answered);
    for (int slot = 0; slot < FILE_SLOT_COUNT; ++slot)
        if (slot != OUTPUT_SLOT) files_.close(slot);
    if (!answered) {
        files_.discard(OUTPUT_SLOT);
        return 2;
    }
    return place_output(settings, output_name, output, status);
}

// The part of the settings each stage uses.
void Translator::apply_settings(const Settings& settings) {
    writer_.set_character_constants(settings.character_constants || settings.structured);
    writer_.set_structured(settings.structured, settings.upper_case_keywords);
    if (settings.structured) writer_.prepare_holding();  // before the run: nothing made during it
    parser_.set_structured(settings.structured);
    input_.set_comment_keeper(settings.structured ? &writer_ : nullptr);  // kept as "!" lines
    engine_.set_keep_case(settings.structured);
    input_.set_line_columns(settings.line_columns);
    markers_.set_enabled(settings.line_markers);
    diag_.set_placement(&markers_);
    files_.set_keep_unchanged(settings.keep_unchanged);
    deps_.set_enabled(!settings.depfile.empty());
}

// Opens the input and a definitions file named on the command line, after checking that the
// dependency file is neither the input nor the output. False when the run cannot start.
bool Translator::open_inputs(const Settings& settings, std::string_view input_name,
                             std::string_view output_name, ReportOutput& output) {
    const std::string& dependency_path = settings.depfile;
    if (deps_.enabled() &&
        ((!settings.input_is_stdin && files_.same_path(dependency_path, input_name)) ||
         (!settings.output_is_stdout && files_.same_path(dependency_path, output_name)))) {
        output.stop_message(FILE_ERROR_RULE, "the dependency file '" + dependency_path +
                                                 "' is the input or the output file");
        return false;
    }
    bool opened = settings.input_is_stdin ? files_.open_stdin(INPUT_SLOT)
                                          : files_.open_read(INPUT_SLOT, settings.input);
    if (!opened) {
        output.stop_message(FILE_ERROR_RULE,
                            "cannot open input file '" + std::string(settings.input_label()) +
                                "': " + std::string(files_.error_text(INPUT_SLOT)));
        return false;
    }
    if (!settings.input_is_stdin) output.set_input(settings.input);
    // A definitions file named on the command line is opened before anything is written: one
    // that cannot be is a file error, not a report among the output's lines.
    std_defs_open_ = false;
    if (settings.std_defs_named && !settings.std_defs.empty()) {
        if (!files_.open_read(STD_DEFS_SLOT, settings.std_defs)) {
            output.stop_message(FILE_ERROR_RULE,
                                "cannot open standard definitions file '" + settings.std_defs +
                                    "': " + std::string(files_.error_text(STD_DEFS_SLOT)));
            files_.close(INPUT_SLOT);
            return false;
        }
        std_defs_open_ = true;
    }
    return true;
}

// Opens the output, unless writing it would destroy a file the run reads. False (the files
// read closed) when the run cannot start.
bool Translator::open_output(const Settings& settings, std::string_view input_name,
                             ReportOutput& output) {
    const std::string refusal = overwrite_refusal(settings);
    if (!refusal.empty()) {
        output.stop_message(FILE_ERROR_RULE, refusal);
        files_.close(INPUT_SLOT);
        files_.close(STD_DEFS_SLOT);
        return false;
    }
    deps_.reset();
    if (!settings.input_is_stdin) deps_.record_input(input_name);
    bool opened = settings.output_is_stdout ? files_.open_stdout(OUTPUT_SLOT)
                                            : files_.open_write(OUTPUT_SLOT, settings.output);
    if (!opened) {
        output.stop_message(FILE_ERROR_RULE,
                            "cannot create output file '" + settings.output +
                                "': " + std::string(files_.error_text(OUTPUT_SLOT)));
        files_.close(INPUT_SLOT);
        files_.close(STD_DEFS_SLOT);
        return false;
    }
    return true;
}

// The translation with the files open, the reports going to their sink; returns the status so
// far. A stop unwinds to here. answered turns false when a file could not be read: the output
// written so far is then no answer.
int Translator::translate_guarded(const Settings& settings, ReportOutput& output, bool& answered) {
    output.set_show_caret(settings.show_caret);
    ReportSink* sink = report_sink_ != nullptr ? report_sink_ : &output.sink();
    diag_.set_sink(settings.quiet ? nullptr : sink);
    diag_.set_warnings(settings.warnings_as_errors, !settings.no_warnings);
    int status;
    try {
        run_translation(settings);
        record_.flush();
        status = diag_.error_count() > 0 ? 1 : 0;
    } catch (const RunStopped& stop) {
        if (!stop.console_message.empty()) {
            // The line names the program first, as the other messages of the run do.
            std::string_view text = stop.console_message;
            constexpr std::string_view PROGRAM = "preprocessor: ";
            if (text.substr(0, PROGRAM.size()) == PROGRAM) text.remove_prefix(PROGRAM.size());
            output.stop_message(FILE_ERROR_RULE, text);
        }
        status = 2;
        // Records held by the structured form go out like the rest of the output (one that
        // cannot be written is reported when the output is closed, as any other).
        try {
            if (record_.holding()) record_.release();
        } catch (const RunStopped&) {
        }
        answered = !stop.input_failed;
    }
    diag_.set_sink(nullptr);
    return status;
}

// The output written so far is the run's answer, also after a fatal report, which it holds
// (status is the run's so far). It is no answer when the file layer could not write all of it,
// or when the source includes the output, which would be lost: the old file then stays. The
// output and the dependency file are placed both or neither, the dependency file first: an
// output in place with no rule would look up to date to Make. A reader that went away (a closed
// pipe) wanted no more output: that needs no message.
int Translator::place_output(const Settings& settings, std::string_view output_name,
                             ReportOutput& output, int status) {
    if (!include_search_.output_included().empty()) {
        files_.discard(OUTPUT_SLOT);
        output.stop_message(FILE_ERROR_RULE,
                            "the output file '" + settings.output + "' is the included file '" +
                                std::string(include_search_.output_included()) + "'");
        return 2;
    }
    if (!files_.finish(OUTPUT_SLOT)) {
        if (!files_.reader_gone(OUTPUT_SLOT))
            output.stop_message(FILE_ERROR_RULE,
                                "cannot write " + std::string(files_.slot_name(OUTPUT_SLOT)) +
                                    ": " + std::string(files_.error_text(OUTPUT_SLOT)));
        return 2;
    }
    if (deps_.enabled()) {
        const std::string& dependency_path = settings.depfile;
        if (!write_dependency_file(dependency_path, output_name, output)) {
            files_.discard(OUTPUT_SLOT);
            return 2;
        }
        if (!files_.place(DEPENDENCY_SLOT)) {
            output.stop_message(FILE_ERROR_RULE,
                                "cannot write dependency file '" + dependency_path +
                                    "': " + std::string(files_.error_text(DEPENDENCY_SLOT)));
            files_.discard(OUTPUT_SLOT);
            return 2;
        }
    }
    if (!files_.place(OUTPUT_SLOT)) {
        output.stop_message(FILE_ERROR_RULE, "cannot write " +
                                                 std::string(files_.slot_name(OUTPUT_SLOT)) + ": " +
                                                 std::string(files_.error_text(OUTPUT_SLOT)));
        return 2;
    }
    return status;
}

std::string Translator::overwrite_refusal(const Settings& settings) const {
    const std::string& std_defs = settings.std_defs;
    if (settings.output_is_stdout) {
        const int slot = files_.slot_reading_standard_output();
        if (slot == INPUT_SLOT)
            return "the output file '<stdout>' is the input file '" +
                   std::string(settings.input_label()) + "'";
        if (slot >= 0)
            return "the output file '<stdout>' is the standard definitions file '" + std_defs + "'";
    }
    if (!settings.output_is_stdout) {
        const std::string& output = settings.output;
        if (!std_defs.empty() && files_.same_file(output, std_defs))
            return "the output file '" + output + "' is the standard definitions file '" +
                   std_defs + "'";
        if (files_.reads_file(output))
            return "the output file '" + output + "' is the input file '" +
                   std::string(settings.input_label()) + "'";
    }
    if (deps_.enabled()) {
        const std::string& deps = settings.depfile;
        if (files_.reads_file(deps) ||
            (!settings.output_is_stdout && files_.same_file(deps, settings.output)))
            return "the dependency file '" + deps + "' is the input or the output file";
        if (!std_defs.empty() && files_.same_file(deps, std_defs))
            return "the dependency file '" + deps + "' is a file the run read";
    }
    return {};
}

bool Translator::write_dependency_file(std::string_view dependency_path,
                                       std::string_view output_name, ReportOutput& output) {
    if (!deps_.complete()) {
        output.stop_message(FILE_ERROR_RULE,
                            "too many files were read to list them in the dependency file '" +
                                std::string(dependency_path) + "'");
        return false;
    }
    if (deps_.contains_file(dependency_path, files_)) {
        output.stop_message(
            FILE_ERROR_RULE,
            "the dependency file '" + std::string(dependency_path) + "' is a file the run read");
        return false;
    }
    std::string name;
    const std::string reason = deps_.unwritable(output_name, name);
    if (!reason.empty()) {
        output.stop_message(FILE_ERROR_RULE, "cannot write dependency file '" +
                                                 std::string(dependency_path) + "': the name '" +
                                                 name + "' " + reason);
        return false;
    }
    if (!deps_.write(files_, DEPENDENCY_SLOT, dependency_path, output_name)) {
        output.stop_message(FILE_ERROR_RULE, "cannot write dependency file '" +
                                                 std::string(dependency_path) +
                                                 "': " + files_.error_text(DEPENDENCY_SLOT));
        return false;
    }
    return true;
}

int run(const Settings& settings, FileSlots& files, std::ostream& err) {
    auto translator = std::make_unique<Translator>(files);
    return translator->run(settings, err);
}

}  // namespace pp
