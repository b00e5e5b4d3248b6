// The run sequence.
#include "driver/translator.h"

#include <ostream>

#include "driver/run_stopped.h"
#include "std_defs_name.h"

namespace pp {

std::string_view built_in_definitions_name() {
    return STD_DEFS_NAME;
}

// diag_ and markers_ share record_ and src_, so an error line lands in the output right where
// generation has got to, with the position the reader has reached.
Translator::Translator(FileSlots& files, std::string_view std_defs_name)
    : files_(files),
      std_defs_name_(std_defs_name.substr(0, OPEN_NAME_LENGTH)),
      record_(files),
      markers_(record_, src_),
      diag_(record_, src_),
      input_(files, src_, diag_),
      writer_(record_, diag_, markers_),
      reader_(input_, diag_),
      defs_(record_, diag_),
      define_(input_, reader_, diag_),
      engine_(input_, reader_, defs_, define_, diag_),
      include_search_(files, deps_),
      tokens_(engine_, input_, src_, files, include_search_, diag_),
      parser_(tokens_, input_, writer_, diag_, src_) {}

// Parses two sources in turn with the same parser_ and engine_: the standard definitions, if
// named, then the input. The label counter is set once, before both.
void Translator::run_translation(std::string_view input_name) {
    engine_.install_builtins();
    writer_.next_label = FIRST_GENERATED_LABEL;
    if (!std_defs_name_.empty()) {
        // Claims the slot above the highest one taken, 20 when last_slot_number is 19, and keeps
        // it claimed while the definitions are parsed.
        int slot = ++src_.last_slot_number;
        if (!files_.open_read(slot, std_defs_name_)) {
            --src_.last_slot_number;
            // Not fatal: the input is still translated, but the message counts as an error, so a
            // run that otherwise succeeds returns 1.
            diag_.report_message("CAN'T OPEN STANDARD DEFINITIONS FILE.");
        } else {
            deps_.record(std_defs_name_);
            src_.file_slot[1] = slot;
            include_search_.set_main_file(std_defs_name_);
            markers_.start_source(std_defs_name_);
            parser_.parse_source();
            files_.close(slot);
            --src_.last_slot_number;
        }
    }
    // Level 1 now reads from the slot that run() opened before calling here.
    src_.file_slot[1] = INPUT_SLOT;
    include_search_.set_main_file(input_name);
    markers_.start_source(input_name);
    parser_.parse_source();
}

// Returns 0 for a clean run, 1 when errors were counted, and 2 when the run was stopped or a file
// could not be opened or written.
int Translator::run(std::string_view input_name, std::string_view output_name, std::ostream& err) {
    // Compares the names as text, before any file is opened, so a refusal leaves the existing
    // files untouched.
    if (deps_.enabled() && (dependency_path_ == input_name || dependency_path_ == output_name)) {
        err << "preprocessor: the dependency file '" << dependency_path_
            << "' is the input or the output file\n";
        return 2;
    }
    if (!files_.open_read(INPUT_SLOT, input_name)) {
        err << "preprocessor: cannot open input file '" << input_name
            << "': " << files_.error_text(INPUT_SLOT) << '\n';
        return 2;
    }
    deps_.reset();
    deps_.record(input_name);
    if (!files_.open_write(OUTPUT_SLOT, output_name)) {
        err << "preprocessor: cannot create output file '" << output_name
            << "': " << files_.error_text(OUTPUT_SLOT) << '\n';
        // This return skips the closing loop below, so the input is closed here.
        files_.close(INPUT_SLOT);
        return 2;
    }
    int status;
    try {
        run_translation(input_name);
        // Writes a last line that had no line end. It stays inside the try because a failed write
        // throws RunStopped.
        record_.flush();
        status = diag_.error_count() > 0 ? 1 : 0;
    } catch (const RunStopped& stop) {
        if (!stop.console_message.empty()) err << stop.console_message << '\n';
        status = 2;
    }
    // A stopped run can leave included files open at any depth, so every slot is swept. The output
    // is left out because the result of its close must be checked.
    for (int slot = 0; slot < FILE_SLOT_COUNT; ++slot)
        if (slot != OUTPUT_SLOT) files_.close(slot);
    // Whatever the ending, the output written so far is the run's answer and goes into place;
    // a file layer that could not write all of it leaves the old file instead.
    if (!files_.close(OUTPUT_SLOT)) {
        // A failed record write stops the run with an empty console message, so its reason is
        // printed here.
        err << "preprocessor: cannot write " << output_name << ": "
            << files_.error_text(OUTPUT_SLOT) << '\n';
        status = 2;
    }
    // Runs even after translation errors, and a failure turns a status of 0 or 1 into 2.
    if (deps_.enabled() && !write_dependency_file(output_name, err)) status = 2;
    return status;
}

bool Translator::write_dependency_file(std::string_view output_name, std::ostream& err) {
    if (!deps_.complete()) {
        err << "preprocessor: too many files were read to list them in the dependency file '"
            << dependency_path_ << "'\n";
        return false;
    }
    // Can only be checked after the run, once the included files are known; run() compared just
    // the input and output names.
    if (deps_.contains(dependency_path_)) {
        err << "preprocessor: the dependency file '" << dependency_path_
            << "' is a file the run read\n";
        return false;
    }
    if (!deps_.write(files_, DEPENDENCY_SLOT, dependency_path_, output_name)) {
        err << "preprocessor: cannot write dependency file '" << dependency_path_
            << "': " << files_.error_text(DEPENDENCY_SLOT) << '\n';
        return false;
    }
    return true;
}

}  // namespace pp
