// The settings of one run: what to translate, where the output goes, and what the translation
// starts with. The command line fills them from its options, the console dialogue from its two
// replies; the run reads nothing else, and hands each stage only the part it uses.
//
// A new option is a field here with its default, a row in the option table of the command line,
// and the line of the run that hands the field to the stage that uses it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/capacities.h"

namespace pp {

// A definition given before the input: as if define(name,value) stood before its first line.
struct Definition {
    std::string name;
    std::string value;
};

// The form of the reports on standard error: the lines compilers print, or a document for tools.
enum class DiagnosticsFormat { text, json, sarif };

struct Settings {
    std::string input;                         // the input file, its name used whole
    bool input_is_stdin = false;               // read standard input instead of a file
    std::string output;                        // the output file, created or replaced
    bool output_is_stdout = false;             // write standard output instead of a file
    std::vector<Definition> definitions;       // in force from the input's first line, in order
    std::vector<std::string> include_folders;  // searched in order for included files
    std::string std_defs;                      // standard definitions file; empty: none
    bool std_defs_named = false;               // named on the command line: a file that cannot
                                               // be opened stops the run before it starts
    bool quiet = false;                        // no diagnostics on standard error
    bool warnings_as_errors = false;           // -Werror: a warning is an error of the run
    bool no_warnings = false;                  // -w: no warnings on standard error
    bool show_caret = true;  // the source line and a caret under a report's column
    DiagnosticsFormat diagnostics_format = DiagnosticsFormat::text;  // of standard error
    bool character_constants = false;         // quoted text as character constants
    bool line_markers = false;                // # LINE "FILE" lines for the compiler
    bool structured = false;                  // constructs instead of labels and jumps
    bool upper_case_keywords = false;         // the structured form's own words in capitals
    bool keep_unchanged = false;              // an output equal to the old file is not replaced
    int line_columns = DEFAULT_LINE_COLUMNS;  // columns read of each input line
    std::string depfile;                      // dependency rule written after the run; empty:
                                              // none (needs an output file)

    // The name reports give the input: its file name, or <stdin>.
    std::string_view input_label() const {
        return input_is_stdin ? std::string_view("<stdin>") : std::string_view(input);
    }
};

// The standard definitions file named when the program was built, cut to its first 20
// characters as it always was (empty: none).
std::string build_std_defs_name();

// The settings of the console dialogue: the two replies, the given definitions file (at most its
// first 20 characters), nothing on standard error but the file layer's messages.
Settings dialogue_settings(std::string_view input, std::string_view output,
                           std::string_view std_defs_name);

// Reads NAME=VALUE or NAME (an empty value) into `definition`. Returns an empty text when a define
// could hold it, else what is wrong: a NAME that is not a word, or a VALUE with an unbalanced
// parenthesis or longer than a definition may be.
std::string parse_definition(std::string_view text, Definition& definition);

// The position in `definitions` of the first that finds no room in the definition table after the
// built-ins and the definitions before it (definitions.size() when all of them fit).
std::size_t first_definition_without_room(const std::vector<Definition>& definitions);

}  // namespace pp
