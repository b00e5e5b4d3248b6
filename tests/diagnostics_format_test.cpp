// --diagnostics-format: the reports on standard error as text, as one JSON document or as one
// SARIF 2.1.0 document. A document is complete on every way out of a run (a clean run, errors, a
// fatal stop, a usage error, a file that cannot be opened, read or written) and holds the
// program's own messages too; the JSON form carries what the text form shows; the SARIF form of
// the program's runs passes the 2.1.0 schema.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "tests/support/build_support.h"
#include "tests/support/test_support.h"

namespace pp {
namespace {

using test::lines;

// One run made in memory and what it must give. The rows of the table fill the members by
// position, so a member added or moved here has to be matched in each row.
struct FormatRun {
    const char* what;
    // An empty map leaves main.r absent, which is how the rows about an input that cannot be
    // opened bring about their failure.
    std::map<std::string, std::string> files;  // main.r and the files it reads
    // A plain function pointer, so a row may pass a lambda only if it captures nothing. It can
    // change both the settings and the files, the latter to make a read or a write fail.
    void (*adjust)(Settings&, MemoryFileSlots&);
    // 0 for a clean run, 1 when errors were found but the translation went on to its end, 2 for a
    // fatal stop. Quiet does not change it: the row with a lone brace and s.quiet expects 1 beside
    // an empty array.
    int status;
    std::string err;  // the whole of standard error
};

// For rows that need no change. The loop calls adjust without testing it for null, so each row has
// to name a function.
void as_given(Settings&, MemoryFileSlots&) {}

// Every way out of a run in the JSON form, through the library: the document is always whole.
TEST(DiagnosticsFormat, EveryWayOutOfARunEndsTheJsonDocument) {
    // Inside lines({...}) neighbouring literals with no comma between them join into one element,
    // so a report split over several source lines is still one line of the document. The comma
    // that ends a report in the JSON array is inside the raw string; the one after the literal
    // separates elements.
    const FormatRun runs[] = {
        {"a clean run", {{"main.r", "x = 1\n"}}, as_given, 0, "[]\n"},
        {"errors in the input and in an included file",
         {{"main.r", "x = 1\ninclude defs.inc\n}\n"}, {"defs.inc", "y = 2\n'abc\n"}},
         as_given,
         1,
         lines({
             "[",
             R"({"kind": "error", "message": "MISSING QUOTE.", "rule": "missing-quote", )"
             R"("column-origin": 1, "locations": [{"caret": {"file": "defs.inc", "line": 2, )"
             R"("column": 1}}], "included-from": [{"file": "main.r", "line": 2}], )"
             R"("children": []},)",
             R"({"kind": "error", "message": "ILLEGAL RIGHT BRACE.", "rule": )"
             R"("illegal-right-brace", "column-origin": 1, "locations": [{"caret": {"file": )"
             R"("main.r", "line": 3, "column": 1}}], "included-from": [], "children": []})",
             "]",
         })},
        {"a message that names no place",
         {{"main.r", "arith(2,%,3)\n"}},
         as_given,
         1,
         lines({
             "[",
             R"({"kind": "error", "message": "ARITH ERROR", "rule": "arith-error", )"
             R"("column-origin": 1, "locations": [], "included-from": [], "children": []})",
             "]",
         })},
        {"a fatal stop",
         {{"main.r", "x = 1\ndefine(1,y)\nz = 2\n"}},
         as_given,
         2,
         lines({
             "[",
             R"({"kind": "fatal error", "message": "NON-ALPHANUMERIC NAME.", "rule": )"
             R"("non-alphanumeric-name", "column-origin": 1, "locations": [{"caret": {"file": )"
             R"("main.r", "line": 2, "column": 1}}], "included-from": [], "children": []})",
             "]",
         })},
        {"an input that cannot be opened",
         {},
         as_given,
         2,
         lines({
             "[",
             R"({"kind": "fatal error", "message": "cannot open input file 'main.r': No such )"
             R"(file or directory", "rule": "file-error", "column-origin": 1, "locations": [], )"
             R"("included-from": [], "children": []})",
             "]",
         })},
        {"a read that fails after an error",
         {{"main.r", "}\nx = 1\n"}},
         [](Settings&, MemoryFileSlots& files) { files.failing_reads["main.r"] = 1; },
         2,
         lines({
             "[",
             R"({"kind": "error", "message": "ILLEGAL RIGHT BRACE.", "rule": )"
             R"("illegal-right-brace", "column-origin": 1, "locations": [{"caret": {"file": )"
             R"("main.r", "line": 1, "column": 1}}], "included-from": [], "children": []},)",
             R"({"kind": "fatal error", "message": "cannot read main.r: Input/output error", )"
             R"("rule": "file-error", "column-origin": 1, "locations": [], "included-from": [], )"
             R"("children": []})",
             "]",
         })},
        {"an output that cannot be written",
         {{"main.r", "x = 1\n"}},
         [](Settings&, MemoryFileSlots& files) { files.failing_writes["out.f"] = 0; },
         2,
         lines({
             "[",
             R"({"kind": "fatal error", "message": "cannot write out.f: No space left on )"
             R"(device", "rule": "file-error", "column-origin": 1, "locations": [], )"
             R"("included-from": [], "children": []})",
             "]",
         })},
        {"quiet: only the program's own messages",
         {{"main.r", "}\n"}},
         [](Settings& s, MemoryFileSlots&) { s.quiet = true; },
         1,
         "[]\n"},
        {"quiet, and the input cannot be opened",
         {},
         [](Settings& s, MemoryFileSlots&) { s.quiet = true; },
         2,
         lines({
             "[",
             R"({"kind": "fatal error", "message": "cannot open input file 'main.r': No such )"
             R"(file or directory", "rule": "file-error", "column-origin": 1, "locations": [], )"
             R"("included-from": [], "children": []})",
             "]",
         })},
    };
    for (const FormatRun& r : runs) {
        // Files and settings are made anew for each row, so that a failing read or the quiet flag
        // of one row cannot reach the next.
        MemoryFileSlots files;
        files.files = r.files;
        Settings settings;
        // These two names are the keys the rows use in files, failing_reads and failing_writes; a
        // name changed here alone would leave the planned failures without effect.
        settings.input = "main.r";
        settings.output = "out.f";
        // Set directly, without the command line; how the option is read is the subject of the
        // next test.
        settings.diagnostics_format = DiagnosticsFormat::json;
        // Called last, so that a row can override anything set above.
        r.adjust(settings, files);
        std::ostringstream err;
        // This call fills err, so it has to come before the comparison of the text below.
        EXPECT_EQ(run(settings, files, err), r.status) << r.what;
        // Compared as a whole: a missing closing bracket, a second document or a plain text line
        // among the reports would each make the row fail.
        EXPECT_EQ(err.str(), r.err) << r.what;
    }
}

// The command line: a usage error found once the option is read is a document of that form; a
// bad or missing value of the option, or one of the parser's errors before it, a text line.
TEST(DiagnosticsFormat, UsageErrorsInTheChosenForm) {
    // Ends inside the open string of "message", so a case adds just the words of its message and
    // then the tail, which closes the string.
    const std::string json_usage_head = R"({"kind": "fatal error", "message": ")";
    // The delimiter j is needed because the text itself holds a closing parenthesis followed by a
    // quote, after --help', which would end a plain raw string there. The second literal has no
    // such pair and does without.
    const std::string json_usage_tail =
        R"j( (see 'preprocessor --help')", "rule": "usage-error", "column-origin": 1, )j"
        R"("locations": [], "included-from": [], "children": []})";
    // The order of the arguments decides the form of the report. With -o last, the JSON option
    // before it has already been read, so the missing value is reported as JSON. With json and
    // then sarif, the refusal of the repeated option is itself a SARIF document: the second value
    // has taken effect by the time the error is written.
    const struct {
        // Without the program's name, which the loop puts in front. The pointers are to string
        // literals, so they stay valid when copied into argv.
        std::vector<const char*> arguments;
        std::string err;
    } cases[] = {
        {{"--diagnostics-format=json"},
         lines({"[", json_usage_head + "no input file given" + json_usage_tail, "]"})},
        {{"--diagnostics-format", "json", "-Wbogus", "a.r"},
         lines({"[", json_usage_head + "unknown option '-Wbogus'" + json_usage_tail, "]"})},
        {{"a.r", "--diagnostics-format=json", "-o"},
         lines({"[", json_usage_head + "option --output needs a value" + json_usage_tail, "]"})},
        {{"--diagnostics-format=sarif", "a.r", "b.r"},
         lines({
             R"({"version": "2.1.0", "$schema": "https://json.schemastore.org/sarif-2.1.0.json", )"
             R"("runs": [{"results": [)",
             R"({"ruleId": "usage-error", "ruleIndex": 0, "level": "error", "message": {"text": )"
             R"j("more than one input: 'a.r' and 'b.r' (see 'preprocessor --help')"}, )j"
             R"("locations": []})",
             "],",
             R"("tool": {"driver": {"name": "preprocessor", "version": ")" PROJECT_VERSION
             R"(", "rules": [{"id": "usage-error"}]}},)",
             R"("invocations": [{"executionSuccessful": false}]}]})",
         })},
        {{"--diagnostics-format=xml", "a.r"},
         "preprocessor: --diagnostics-format: 'xml' is not text, json or sarif (see "
         "'preprocessor --help')\n"},
        {{"a.r", "--diagnostics-format"},
         "preprocessor: option --diagnostics-format needs a value (see 'preprocessor --help')\n"},
        {{"--diagnostics-format=json", "--diagnostics-format=sarif", "a.r"},
         lines({
             R"({"version": "2.1.0", "$schema": "https://json.schemastore.org/sarif-2.1.0.json", )"
             R"("runs": [{"results": [)",
             R"({"ruleId": "usage-error", "ruleIndex": 0, "level": "error", "message": {"text": )"
             R"j("option --diagnostics-format given more than once (see 'preprocessor --help')"}, )j"
             R"("locations": []})",
             "],",
             R"("tool": {"driver": {"name": "preprocessor", "version": ")" PROJECT_VERSION
             R"(", "rules": [{"id": "usage-error"}]}},)",
             R"("invocations": [{"executionSuccessful": false}]}]})",
         })},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv = {"preprocessor"};
        // Unlike the array main receives, this one has no null pointer at its end. The reader has
        // to go by the count, also when it finds that the last option lacks its value.
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        Settings settings;
        std::ostringstream out, err;
        const CommandLineResult r =
            read_command_line(static_cast<int>(argv.size()), argv.data(), settings, out, err);
        // A usage error leaves nothing to translate, so the result must tell the caller not to
        // start a run.
        EXPECT_FALSE(r.run) << c.arguments[0];
        EXPECT_EQ(r.status, 2) << c.arguments[0];
        // The report belongs on the error stream alone; a document written to out would mix with
        // the translated text when that goes to standard output.
        EXPECT_EQ(out.str(), "") << c.arguments[0];
        EXPECT_EQ(err.str(), c.err) << c.arguments[0];
    }
    // Each value names its form; --help and --version are no run and write no document.
    const struct {
        const char* value;
        DiagnosticsFormat format;
    } values[] = {{"text", DiagnosticsFormat::text},
                  {"json", DiagnosticsFormat::json},
                  {"sarif", DiagnosticsFormat::sarif}};
    for (const auto& v : values) {
        // Kept in a named variable because argv below holds a pointer into it; a temporary string
        // would be gone before the call.
        const std::string option = std::string("--diagnostics-format=") + v.value;
        for (const char* last : {"a.r", "--help", "--version"}) {
            const char* argv[] = {"preprocessor", option.c_str(), last};
            Settings settings;
            std::ostringstream out, err;
            const CommandLineResult r = read_command_line(3, argv, settings, out, err);
            // Through string_view the characters are compared; two const char pointers would
            // compare addresses.
            EXPECT_EQ(r.run, std::string_view(last) == "a.r") << option << " " << last;
            EXPECT_EQ(r.status, 0) << option << " " << last;
            // A clean run in the JSON form writes an empty array, so an empty stream here shows
            // that reading the options alone starts no document, not even for the input a.r.
            EXPECT_EQ(err.str(), "") << option << " " << last;
            if (r.run) {
                EXPECT_EQ(settings.diagnostics_format, v.format) << option;
            }
        }
    }
}

// Runs of the program in a folder of its own, standard error kept.
struct ProgramRun {
    // -1 stands for a shell that did not exit normally. It cannot be mistaken for a result, since
    // exit statuses run from 0 to 255.
    int status = -1;
    std::string err;
};

// The arguments go into the shell command unquoted so that they split into words; a caller has to
// quote a name that holds a blank. Standard output is thrown away, and standard error passes
// through stderr.txt in dir, which the next run in the same folder overwrites.
ProgramRun run_program(const test::TempDir& dir, const std::string& arguments) {
    const std::string command = "cd " + test::quoted(dir.path) + " && " +
                                test::quoted(PREPROCESSOR_BINARY) + " " + arguments +
                                " >/dev/null 2>stderr.txt";
    const int raw = std::system(command.c_str());
    // system returns a wait status, not the exit status itself, and WEXITSTATUS has a meaning only
    // when WIFEXITED holds.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, dir.read("stderr.txt")};
}

// Sources with errors, warnings, a fatal stop, nested includes, a plain message and reports that
// carry notes; `arguments` come before the input main.r.
struct SourceRun {
    const char* what;
    // Names may hold folders, as in sub/b.inc; write_files makes them.
    std::map<std::string, std::string> files;
    // Put into the command as shell text. The default lets a row without options leave it out.
    std::string arguments = "";
};

// The files of a run, in their folders under dir.
void write_files(test::TempDir& dir, const SourceRun& r) {
    for (const auto& [name, content] : r.files) {
        // For a plain name such as main.r the parent is dir itself, and create_directories accepts
        // a folder that is already there.
        std::filesystem::create_directories(
            std::filesystem::path(dir.path + "/" + name).parent_path());
        dir.write(name, content);
    }
}

// Shared by the schema test and the comparison of JSON with text, so a row added here is run by
// both and has to hold for both. The static list is built once, which keeps the returned reference
// valid.
const std::vector<SourceRun>& source_runs() {
    static const std::vector<SourceRun> runs = {
        {"a clean run", {{"main.r", "x = 1\n"}}},
        {"errors in nested includes",
         {{"main.r", "x = 1\ninclude a.inc\n}\n"},
          {"a.inc", "y = 2\ninclude 'sub/b.inc'\n"},
          {"sub/b.inc", "z = 3\n'abc\n"}}},
        {"an include found in a folder of -I",
         {{"main.r", "include body.inc\n"}, {"inc/body.inc", "}\n"}},
         "-I inc"},
        {"a warning", {{"main.r", "23000 x = 1\n"}}},
        {"-Werror", {{"main.r", "23000 x = 1\n"}}, "-Werror"},
        {"characters after the last column", {{"main.r", "x = 1      more\n"}}, "--line-length 8"},
        {"a fatal stop", {{"main.r", "x = 1\ndefine(1,y)\nz = 2\n"}}},
        {"a plain message", {{"main.r", "arith(2,%,3)\ny = 1\n"}}},
        {"an include that cannot be opened", {{"main.r", "include nothere.inc\n"}}},
        {"end of file inside a construct", {{"main.r", "if (x > 1) {\n  y = 1\n"}}},
        {"an error inside a macro expansion", {{"main.r", "define(m, if (x) { y = 1 } })\nm\n"}}},
        {"a standard definitions file",
         {{"main.r", "x = 1\n"}, {"std.r", "}\n"}},
         "--std-defs std.r"},
        {"a file name with a blank and UTF-8",
         {{"main.r", "include 'd\xc3\xa9j\xc3\xa0 vu.inc'\n"},
          {"d\xc3\xa9j\xc3\xa0 vu.inc", "}\n"}}},
        {"an input that cannot be opened", {}},
        {"a usage error", {{"main.r", "x = 1\n"}}, "-Wbogus"},
    };
    return runs;
}

std::string run_name(const SourceRun& run) {
    return run.what;
}

// The command the guide gives for checking a SARIF file against the schema.
std::string sarif_check(const std::string& python, const std::string& sarif) {
    // The Python code stands between single quotes of the shell, so it must hold none itself; the
    // two paths come in as arguments. Both a document that breaks the schema and text after the
    // end of the document raise an exception, which gives a status other than 0. Without the
    // format checker, jsonschema would pass over the "format" keywords of the schema.
    return python +
           " -c 'import json, sys, jsonschema; "
           "jsonschema.Draft202012Validator(json.load(open(sys.argv[1])), "
           "format_checker=jsonschema.Draft202012Validator.FORMAT_CHECKER)"
           ".validate(json.load(open(sys.argv[2])))' " +
           test::quoted(TESTS_DIR "/data/sarif-2.1.0.json") + " " + test::quoted(sarif);
}

TEST(DiagnosticsFormat, SarifOfTheProgramPassesTheSchema) {
    const std::string python = test::python_with_jsonschema();
    if (python.empty()) {
        // Where the tools are required, a missing module fails the test, so that a skip does not
        // hide that nothing was checked. Both macros return from the test.
        if (test::tools_required()) FAIL() << "python3-jsonschema is not installed";
        GTEST_SKIP() << "python3-jsonschema is not installed";
    }
    for (const SourceRun& r : source_runs()) {
        test::TempDir dir;
        write_files(dir, r);
        // The format option stands before the row's own arguments: -Wbogus stops the reading of
        // the command line, and a format named after it would come too late, leaving a text line
        // instead of a document.
        const ProgramRun p =
            run_program(dir, "--diagnostics-format=sarif " + r.arguments + " -o out.f main.r");
        dir.write("run.sarif", p.err);
        // The checker's messages go to check.txt and are shown on failure together with the
        // document itself.
        EXPECT_EQ(
            test::run_logged(sarif_check(python, dir.path + "/run.sarif"), dir.path + "/check.txt"),
            0)
            << run_name(r) << ":\n"
            << dir.read("check.txt") << p.err;
        // One document, and one run in it, whatever the status.
        EXPECT_EQ(p.err.substr(0, 12), "{\"version\": ") << run_name(r);
        // The six characters close the invocation, its array, the run, the array of runs and the
        // document, then end the line. The size is tested first because it is unsigned: with 3
        // characters, 3 - 6 would wrap to a huge position and substr would throw.
        EXPECT_EQ(p.err.substr(p.err.size() < 6 ? 0 : p.err.size() - 6), "}]}]}\n") << run_name(r);
    }
}

// One small document checked whole: an error with its file and line, the rule listed once.
TEST(DiagnosticsFormat, SarifDocumentOfARunWhole) {
    test::TempDir dir;
    // The blank in the included name is there for the URI, which must show it as my%20defs.inc.
    dir.write("main.r", "x = 1\ninclude 'my defs.inc'\n}\n");
    dir.write("my defs.inc", "}\n");
    const ProgramRun p = run_program(dir, "--diagnostics-format=sarif main.r");
    // Errors in the source give status 1, yet the document below says executionSuccessful is true:
    // the run did its work. The usage errors above, with status 2, have false there.
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(
        p.err,
        lines({
            R"({"version": "2.1.0", "$schema": "https://json.schemastore.org/sarif-2.1.0.json", )"
            R"("runs": [{"results": [)",
            R"({"ruleId": "illegal-right-brace", "ruleIndex": 0, "level": "error", "message": )"
            R"({"text": "ILLEGAL RIGHT BRACE."}, "locations": [{"physicalLocation": )"
            R"({"artifactLocation": {"uri": "my%20defs.inc"}, "region": {"startLine": 1, )"
            R"("startColumn": 1}}}], "relatedLocations": [{"physicalLocation": )"
            R"({"artifactLocation": {"uri": "main.r"}, "region": {"startLine": 2}}, )"
            R"("message": {"text": "included here"}}]},)",
            R"({"ruleId": "illegal-right-brace", "ruleIndex": 0, "level": "error", "message": )"
            R"({"text": "ILLEGAL RIGHT BRACE."}, "locations": [{"physicalLocation": )"
            R"({"artifactLocation": {"uri": "main.r"}, "region": {"startLine": 3, )"
            R"("startColumn": 1}}}]})",
            "],",
            R"("tool": {"driver": {"name": "preprocessor", "version": ")" PROJECT_VERSION
            R"(", "rules": [{"id": "illegal-right-brace"}]}},)",
            R"("invocations": [{"executionSuccessful": true}]}]})",
        }));
}

// The JSON form of each run, written back as text lines by tests/support/diagnostics_as_text.py,
// is what the text form of the same run writes: no report, place or note is lost or added.
TEST(DiagnosticsFormat, JsonCarriesWhatTheTextFormShows) {
    PP_NEED_TOOL("python3");
    for (const SourceRun& r : source_runs()) {
        test::TempDir dir;
        write_files(dir, r);
        // The document holds no source lines: the text form without them.
        const ProgramRun text =
            run_program(dir, "-fno-diagnostics-show-caret " + r.arguments + " -o out.f main.r");
        // Read now, because the later runs of this row write to the same out.f.
        const std::string text_output = dir.read("out.f");
        // The text form named is the default.
        const ProgramRun named = run_program(dir,
                                             "-fno-diagnostics-show-caret "
                                             "--diagnostics-format=text " +
                                                 r.arguments + " -o out.f main.r");
        EXPECT_EQ(named.status, text.status) << run_name(r);
        EXPECT_EQ(named.err, text.err) << run_name(r);
        const ProgramRun json =
            run_program(dir, "--diagnostics-format=json " + r.arguments + " -o out.f main.r");
        EXPECT_EQ(json.status, text.status) << run_name(r);
        // The choice of format may change the reports but not the translation.
        EXPECT_EQ(dir.read("out.f"), text_output) << run_name(r);
        dir.write("run.json", json.err);
        // The braces make the converter and its redirections one shell command, so that a
        // redirection put after them cannot take the place of the one into as_text.txt.
        const std::string as_text = "{ python3 " +
                                    test::quoted(TESTS_DIR "/support/diagnostics_as_text.py") +
                                    " <" + test::quoted(dir.path + "/run.json") + " >" +
                                    test::quoted(dir.path + "/as_text.txt") + "; }";
        // An ASSERT, since as_text.txt says nothing once the converter has failed. It ends the
        // whole test, so the rows after this one are not run.
        ASSERT_EQ(test::run_logged(as_text, dir.path + "/log.txt"), 0)
            << run_name(r) << ":\n"
            << dir.read("log.txt") << json.err;
        // On a difference the JSON document is printed too, to tell a report missing from it from
        // one the converter wrote otherwise.
        EXPECT_EQ(dir.read("as_text.txt"), text.err) << run_name(r) << ":\n" << json.err;
        // The text of a clean run is empty, but its JSON form must still be a document, the empty
        // array.
        EXPECT_NE(json.err, "") << run_name(r);
    }
}

}  // namespace
}  // namespace pp
