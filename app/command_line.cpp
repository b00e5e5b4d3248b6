// The option table and its parsing. Each option is one add_option or add_flag call in
// add_options, writing straight into a field of the settings; the help text is built from the
// same calls, one line per option. Checks that need all options at once (the input, the
// definitions) follow the parse.
#include "app/command_line.h"

#include <poll.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/dependency_file.h"
#include "app/report_output.h"

#ifndef PP_VERSION
#define PP_VERSION "unknown"
#endif

namespace pp {

namespace {

// What the options are read into before the checks that turn them into settings.
struct Arguments {
    std::string input;
    std::vector<std::string> definitions;
    std::string output = "-";
    std::string std_defs;
    bool no_std_defs = false;
    std::vector<std::string> warning_options;  // -W's values: only "error" is known
    std::vector<std::string> f_options;        // -f's values: the caret's two
    bool no_caret = false;                     // --no-diagnostics-show-caret
    std::string line_length;  // columns read of each input line, checked after parsing
    std::string diagnostics_format = "text";
};

// The names of the forms of standard error, checked while parsing.
constexpr struct {
    std::string_view name;
    DiagnosticsFormat format;
} DIAGNOSTICS_FORMATS[] = {{"text", DiagnosticsFormat::text},
                           {"json", DiagnosticsFormat::json},
                           {"sarif", DiagnosticsFormat::sarif}};

bool format_named(std::string_view name, DiagnosticsFormat& format) {
    for (const auto& f : DIAGNOSTICS_FORMATS)
        if (f.name == name) {
            format = f.format;
            return true;
        }
    return false;
}

void add_options(CLI::App& app, Arguments& args, Settings& settings) {
    app.add_option("INPUT", args.input, "the source to translate; - reads standard input");
    // The options of one value take every occurrence (the last one wins), so that the parser
    // throws no error of its own for a repeat: repeated_option tells it.
    app.add_option("-o,--output", args.output,
                   "write the output to FILE (-, or no -o: standard output)")
        ->type_name("FILE")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("-D,--define", args.definitions,
                   "define NAME as VALUE before the input's first line (no =VALUE: empty)")
        ->type_name("NAME=VALUE")
        ->allow_extra_args(false);
    app.add_option("-I,--include-dir", settings.include_folders,
                   "search DIR for included files, after the including file's own folder")
        ->type_name("DIR")
        ->allow_extra_args(false);
    CLI::Option* std_defs =
        app.add_option("--std-defs", args.std_defs,
                       "read FILE as the standard definitions file, not the built-in one")
            ->type_name("FILE")
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    CLI::Option* no_std_defs =
        app.add_flag("--no-std-defs", args.no_std_defs, "read no standard definitions file");
    std_defs->excludes(no_std_defs);
    app.add_flag("-q,--quiet", settings.quiet,
                 "no diagnostics on standard error (usage and file errors still shown)");
    app.add_option("-W", args.warning_options, "-Werror: warnings count as errors (status 1)")
        ->type_name("error")
        ->allow_extra_args(false);
    app.add_flag("-w", settings.no_warnings,
                 "no warnings on standard error (the output keeps their comment lines)");
    app.add_option("-f", args.f_options,
                   "-fno-diagnostics-show-caret: no source line and caret under a report "
                   "(-fdiagnostics-show-caret: them again)")
        ->type_name("no-diagnostics-show-caret")
        ->allow_extra_args(false);
    app.add_flag("--no-diagnostics-show-caret", args.no_caret,
                 "the same as -fno-diagnostics-show-caret");
    // The check's own description is left empty, so that the help shows only FORMAT.
    app.add_option("--diagnostics-format", args.diagnostics_format,
                   "the form of the reports on standard error: text (the default), json or sarif")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
        ->check(CLI::Validator(
            [](std::string& value) {
                DiagnosticsFormat format;
                return format_named(value, format) ? std::string()
                                                   : "'" + value + "' is not text, json or sarif";
            },
            ""))
        ->type_name("FORMAT");
    app.add_option("--depfile", settings.depfile,
                   "write the dependency rule OUTPUT: INPUT INCLUDED... to FILE (needs -o)")
        ->type_name("FILE")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--line-length", args.line_length,
                   "read N columns of each input line (default " +
                       std::to_string(DEFAULT_LINE_COLUMNS) + ", at most " +
                       std::to_string(MAX_LINE_COLUMNS) +
                       "); the rest of a longer line is ignored with a warning")
        ->type_name("N")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_flag("--line-markers", settings.line_markers,
                 "add # LINE \"FILE\" lines, so that compilers name the source's lines");
    app.add_flag(
        "--keep-unchanged", settings.keep_unchanged,
        "leave an output file (and the dependency file) untouched when its text is the same");
    app.add_flag("--character-constants", settings.character_constants,
                 "write quoted text as character constants, not Hollerith constants");
    app.add_flag("--structured", settings.structured,
                 "write IF THEN, DO WHILE, EXIT, CYCLE and SELECT CASE instead of labels and "
                 "GOTOs");
    app.add_flag("--upper-case-keywords", settings.upper_case_keywords,
                 "with --structured: write the translator's own words in upper case");
}

// "-o, --output FILE" for the help line of an option.
std::string option_label(const CLI::Option& option) {
    std::string label;
    const std::vector<std::string>& long_names = option.get_lnames();
    for (const std::string& name : option.get_snames())
        label += "-" + name + (long_names.empty() ? "" : ", ");
    if (label.empty()) label = "    ";
    for (std::size_t i = 0; i < long_names.size(); ++i)
        label += (i > 0 ? ", --" : "--") + long_names[i];
    if (option.get_type_size() != 0) label += " " + option.get_type_name();
    return label;
}

std::string help_text(const CLI::App& app) {
    std::string text =
        "Usage: preprocessor [OPTION]... INPUT\n"
        "Translates INPUT, a structured Fortran source, into fixed-form Fortran.\n"
        "Started without arguments, it asks for the names of the input and output files.\n\n";
    // The descriptions start in one column, two blanks after the longest label.
    std::size_t width = 0;
    for (const CLI::Option* option : app.get_options())
        if (!option->get_positional()) width = std::max(width, option_label(*option).size());
    for (const CLI::Option* option : app.get_options()) {
        if (option->get_positional()) continue;
        std::string label = option_label(*option);
        text += "  " + label + std::string(width + 2 - label.size(), ' ') +
                option->get_description() + "\n";
    }
    std::string built_in = build_std_defs_name();
    text += "\nThe built-in standard definitions file: " +
            (built_in.empty() ? std::string("none") : built_in) + ".\n";
    return text;
}

// A usage error: `problem` is what the run's end writes on standard error.
CommandLineResult usage_error(std::string& problem, const std::string& text) {
    problem = text + " (see 'preprocessor --help')";
    return {false, 2};
}

// The form of standard error the arguments ask for, as far as the parser read them: the last
// --diagnostics-format with a known value, else text. So a usage error found after the option,
// or even one of the parser's own while it read the rest, goes out in that form.
DiagnosticsFormat given_format(const CLI::App& app) {
    DiagnosticsFormat format = DiagnosticsFormat::text;
    const CLI::Option* option = app.get_option_no_throw("--diagnostics-format");
    if (option == nullptr) return format;
    for (const std::string& value : option->results()) format_named(value, format);
    return format;
}

// The option of one value (not a flag) given more than once, if any. Asked at the point where the
// parser used to refuse the repeat, so that the same mistakes are named first.
const CLI::Option* repeated_option(const CLI::App& app) {
    for (const CLI::Option* option : app.get_options())
        if (option->get_expected_max() == 1 &&
            option->get_multi_option_policy() == CLI::MultiOptionPolicy::TakeLast &&
            option->count() > 1)
            return option;
    return nullptr;
}

CommandLineResult repeat_error(std::string& problem, const CLI::Option& option) {
    return usage_error(problem, "option " + option.get_name() + " given more than once");
}

// The value option that ends the arguments without its value: the last argument names it, as a
// name of its own or as the last letter of short options written together ("-qo").
const CLI::Option* option_without_value(const CLI::App& app, int argc, const char* const* argv) {
    if (argc < 2) return nullptr;
    std::string last = argv[argc - 1];
    if (last.size() > 2 && last[0] == '-' && last[1] != '-') last = std::string("-") + last.back();
    return app.get_option_no_throw(last);
}

// True when standard output is a pipe or socket that nobody reads any more. Asked of the
// descriptor, as a stream that failed leaves no reliable errno.
bool stdout_reader_gone() {
    pollfd p{STDOUT_FILENO, POLLOUT, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & (POLLERR | POLLHUP)) != 0;
}

// Writes the help or the version to standard output: a run that ends there, unless the
// stream cannot take it (a full disk, a closed descriptor), which is a failed write. A reader
// that went away (a closed pipe) wanted no more: that needs no message, as for the translation.
CommandLineResult answer(std::ostream& out, std::ostream& err, const std::string& text) {
    out << text << std::flush;
    if (out) return {false, 0};
    if (!stdout_reader_gone()) err << "preprocessor: cannot write <stdout>\n";
    return {false, 2};
}

}  // namespace

const char* program_version() {
    return PP_VERSION;
}

namespace {

// The arguments into the settings; a usage error is left in `problem`.
CommandLineResult parse_arguments(CLI::App& app, Arguments& args, int argc, const char* const* argv,
                                  Settings& settings, std::ostream& out, std::ostream& err,
                                  std::string& problem) {
    // The parser reads "--output=" as "--output" and takes the next argument for its value, a
    // source that would then be overwritten or read as something else: an option with a value
    // written with '=' and nothing after it is refused before parsing.
    // After "--" every argument is an operand, whatever it looks like: only those before it are
    // the parser's.
    int options_end = 1;
    while (options_end < argc && std::string_view(argv[options_end]) != "--") ++options_end;
    for (int i = 1; i < options_end; ++i) {
        std::string_view arg = argv[i];
        if (arg.size() < 4 || arg.substr(0, 2) != "--" || arg.back() != '=') continue;
        const CLI::Option* option =
            app.get_option_no_throw(std::string(arg.substr(0, arg.size() - 1)));
        if (option != nullptr && option->get_type_size() != 0)
            return usage_error(problem, "option " + option->get_name() + " needs a value");
    }
    // The errors are told by their types. A repeated option is found before help, the version and
    // the errors found after reading all arguments, as the parser's own refusal was.
    try {
        app.parse(options_end, argv);
    } catch (const CLI::CallForHelp&) {
        if (const CLI::Option* repeated = repeated_option(app))
            return repeat_error(problem, *repeated);
        return answer(out, err, help_text(app));
    } catch (const CLI::CallForVersion& e) {
        if (const CLI::Option* repeated = repeated_option(app))
            return repeat_error(problem, *repeated);
        return answer(out, err, std::string(e.what()) + "\n");
    } catch (const CLI::ArgumentMismatch& e) {
        // Thrown while the arguments are read, when they end before an option's value.
        const CLI::Option* option = option_without_value(app, argc, argv);
        if (option == nullptr) return usage_error(problem, e.what());
        return usage_error(problem, "option " + option->get_name() + " needs a value");
    } catch (const CLI::ParseError& e) {
        if (const CLI::Option* repeated = repeated_option(app))
            return repeat_error(problem, *repeated);
        return usage_error(problem, e.what());
    }
    if (const CLI::Option* repeated = repeated_option(app)) return repeat_error(problem, *repeated);
    for (const std::string& extra : app.remaining()) {
        if (extra.size() > 1 && extra[0] == '-')
            return usage_error(problem, "unknown option '" + extra + "'");
        return usage_error(problem,
                           "more than one input: '" + args.input + "' and '" + extra + "'");
    }
    bool have_input = app.get_option("INPUT")->count() > 0;
    for (int i = options_end + 1; i < argc; ++i) {
        if (have_input)
            return usage_error(problem,
                               "more than one input: '" + args.input + "' and '" + argv[i] + "'");
        args.input = argv[i];
        have_input = true;
    }
    if (!have_input) return usage_error(problem, "no input file given");
    for (const std::string& w : args.warning_options) {
        if (w != "error") return usage_error(problem, "unknown option '-W" + w + "'");
        settings.warnings_as_errors = true;
    }
    // The last of -f's two values wins, as compilers take them.
    settings.show_caret = !args.no_caret;
    for (const std::string& f : args.f_options) {
        if (f == "no-diagnostics-show-caret")
            settings.show_caret = false;
        else if (f == "diagnostics-show-caret")
            settings.show_caret = !args.no_caret;
        else
            return usage_error(problem, "unknown option '-f" + f + "'");
    }
    if (app.get_option("--output")->count() > 0 && args.output.empty())
        return usage_error(problem, "option --output needs a file name");
    settings.input_is_stdin = args.input == "-";
    settings.input = settings.input_is_stdin ? std::string() : args.input;
    settings.output_is_stdout = args.output == "-";
    settings.output = settings.output_is_stdout ? std::string() : args.output;
    if (app.get_option("--depfile")->count() > 0) {
        if (settings.depfile.empty() || settings.depfile == "-")
            return usage_error(problem, "option --depfile needs a file name");
        if (settings.output_is_stdout)
            return usage_error(problem, "option --depfile needs an output file (-o FILE)");
    }
    if (args.no_std_defs) {
        settings.std_defs.clear();
    } else if (app.get_option("--std-defs")->count() > 0) {
        settings.std_defs = args.std_defs;
        settings.std_defs_named = true;
    } else {
        settings.std_defs = build_std_defs_name();
    }
    // The names the rule of a dependency file holds from the start, which it must be able to hold.
    if (!settings.depfile.empty()) {
        const struct {
            const char* what;
            const std::string& name;
        } named[] = {{"output file", settings.output},
                     {"input file", settings.input},
                     {"standard definitions file", settings.std_defs}};
        for (const auto& n : named) {
            const std::string reason = unwritable_in_rule(n.name);
            if (!reason.empty())
                return usage_error(
                    problem, std::string("the ") + n.what +
                                 "'s name cannot be written in a dependency file: it " + reason);
        }
    }
    for (const std::string& text : args.definitions) {
        Definition d;
        const std::string fault = parse_definition(text, d);
        if (!fault.empty()) return usage_error(problem, "-D " + text + ": " + fault);
        settings.definitions.push_back(std::move(d));
    }
    const std::size_t without_room = first_definition_without_room(settings.definitions);
    if (without_room < settings.definitions.size())
        return usage_error(problem, "-D " + args.definitions[without_room] +
                                        ": the definition table is full (" +
                                        std::to_string(DEF_ENTRY_CAPACITY) + " definitions, " +
                                        std::to_string(DEF_POOL_CAPACITY) +
                                        " characters of names and values, the built-in macros "
                                        "included)");
    if (!args.line_length.empty()) {
        int columns = 0;
        const std::string& text = args.line_length;
        bool digits = text.size() <= 5;
        for (char c : text) {
            digits = digits && c >= '0' && c <= '9';
            columns = columns * 10 + (c - '0');
        }
        if (!digits || columns < 1 || columns > MAX_LINE_COLUMNS)
            return usage_error(problem,
                               "option --line-length needs a number of columns from 1 to " +
                                   std::to_string(MAX_LINE_COLUMNS) + ", not '" + text + "'");
        settings.line_columns = columns;
    }
    if (!format_named(args.diagnostics_format, settings.diagnostics_format))
        return usage_error(problem, "option --diagnostics-format needs text, json or sarif");
    return {true, 0};
}

}  // namespace

CommandLineResult read_command_line(int argc, const char* const* argv, Settings& settings,
                                    std::ostream& out, std::ostream& err) {
    CLI::App app("", "preprocessor");
    // Unknown words are collected rather than refused, so that the message can name them well.
    app.allow_extras();
    Arguments args;
    add_options(app, args, settings);
    app.set_help_flag("-h,--help", "show this summary and exit");
    app.set_version_flag("--version", std::string("preprocessor ") + PP_VERSION,
                         "show the program's name and version and exit");
    std::string problem;
    const CommandLineResult result =
        parse_arguments(app, args, argc, argv, settings, out, err, problem);
    if (!problem.empty()) {
        // A usage error is the whole of the run: in a document form, a document of its own.
        ReportOutput output(given_format(app), err);
        output.stop_message(USAGE_ERROR_RULE, problem);
        output.finish();
    }
    return result;
}

}  // namespace pp
