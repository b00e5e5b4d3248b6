// The forms for tools of the reports on standard error: JSON text as the writer escapes it, and
// whole JSON and SARIF documents made from reports given here, each expected document written
// out by hand. The documents are also checked by Python's JSON reader and, for SARIF, by the
// 2.1.0 schema kept in tests/data.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "report/json_sink.h"
#include "report/json_writer.h"
#include "report/sarif_sink.h"
#include "tests/support/build_support.h"
#include "tests/support/test_support.h"

namespace pp {
namespace {

// Gives the exact characters the writer makes of `text`, the surrounding quotes included. The
// writer collects its output in a buffer of JSON_BUFFER_CAPACITY, so the stream is read only after
// flush(); before that the end of the text may still be missing.
std::string json_string(std::string_view text) {
    std::ostringstream out;
    JsonWriter json(out);
    json.string(text);
    json.flush();
    return out.str();
}

// Works as json_string does, but through uri(), which percent-encodes the path before it becomes a
// JSON string.
std::string json_uri(std::string_view path) {
    std::ostringstream out;
    JsonWriter json(out);
    json.uri(path);
    json.flush();
    return out.str();
}

TEST(JsonWriter, EscapesWhatJsonNeedsAndKeepsUtf8) {
    const struct {
        const char* what;
        // A std::string and not a const char*, because one case holds a zero byte. Its length of 4
        // is given by hand there, since a string built from the bare literal would end after 01
        // and 1F.
        std::string text;
        std::string json;
    } cases[] = {
        {"plain text", "MISSING QUOTE.", R"("MISSING QUOTE.")"},
        {"quote and backslash", R"(a "b" \c)", R"("a \"b\" \\c")"},
        {"short escapes", "\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {"other control characters", std::string("\x01\x1f\0x", 4), R"("\u0001\u001F\u0000x")"},
        {"delete stays", "\x7f", "\"\x7f\""},
        {"two-byte sequence", "\xc3\xbc", "\"\xc3\xbc\""},
        {"three-byte sequence", "\xe2\x82\xac", "\"\xe2\x82\xac\""},
        {"four-byte sequence", "\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},
        {"last code point", "\xf4\x8f\xbf\xbf", "\"\xf4\x8f\xbf\xbf\""},
        {"a lone continuation byte", "a\x80z", R"("a\ufffdz")"},
        {"an overlong two-byte form", "\xc0\xaf", R"("\ufffd\ufffd")"},
        {"an overlong three-byte form", "\xe0\x80\xaf", R"("\ufffd\ufffd\ufffd")"},
        {"a surrogate", "\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},
        {"no lead byte from F5 on", "\xf5\xff", R"("\ufffd\ufffd")"},
        {"a sequence cut by the end", "x\xe2\x82", R"("x\ufffd\ufffd")"},
        {"a sequence cut by a plain byte", "\xe2\x82z", R"("\ufffd\ufffdz")"},
        {"Latin-1 text", "caf\xe9.r", R"("caf\ufffd.r")"},
    };
    for (const auto& c : cases) EXPECT_EQ(json_string(c.text), c.json) << c.what;
}

TEST(JsonWriter, TextLongerThanTheBufferComesOutWhole) {
    // Three full buffers and five characters more, so the writer has to empty its buffer several
    // times within one string and still write the rest at the flush.
    const std::string long_text(3 * JSON_BUFFER_CAPACITY + 5, 'a');
    EXPECT_EQ(json_string(long_text), "\"" + long_text + "\"");
    // An escape that falls across the end of the buffer.
    std::string quotes(JSON_BUFFER_CAPACITY, '"');
    std::string escaped;
    // Each quote becomes two characters, and the opening quote of the string takes offset 0, so
    // the escapes start at the odd offsets 1, 3, 5 and so on. A buffer of even capacity therefore
    // ends between a backslash and its quote.
    for (std::size_t i = 0; i < quotes.size(); ++i) escaped += "\\\"";
    EXPECT_EQ(json_string(quotes), "\"" + escaped + "\"");
}

TEST(JsonWriter, PathsAsUriReferences) {
    const struct {
        std::string path, uri;
    } cases[] = {
        {"main.r", R"("main.r")"},         {"../include/body.inc", R"("../include/body.inc")"},
        {"sub dir/b", R"("sub%20dir/b")"}, {"/src/a.r", R"("file:///src/a.r")"},
        {"c:a.r", R"("c%3Aa.r")"},         {"a#1?.r", R"("a%231%3F.r")"},
        {"100%.r", R"("100%25.r")"},       {"\xc3\xbc.r", R"("%C3%BC.r")"},
        {"\xe9.r", R"("%E9.r")"},          {"<stdin>", R"("%3Cstdin%3E")"},
        {"a\\b\"c", R"("a%5Cb%22c")"},
    };
    for (const auto& c : cases) EXPECT_EQ(json_uri(c.path), c.uri) << c.path;
}

// Reports and the places and notes they point to, kept for the length of a test.
const ReportPlace INCLUDED[] = {{"lib/defs.inc", 3, 0}, {"main.r", 2, 0}};
// The second note has an empty place. JSON then writes an empty locations array for it, and SARIF
// a related location with a message alone.
const ReportNote NOTES[] = {{{"main.r", 1, 7}, "the statement starts here"},
                            {{}, "a note with no place"}};

// The fullest report here: a place with a column, a chain of includes and two notes, so one case
// reaches the nested parts of both forms.
Report error_in_include() {
    Report r;
    r.severity = "error";
    r.rule = "missing-quote";
    r.place = {"lib/body.inc", 4, 12};
    r.text = "MISSING QUOTE.";
    // Neither expected document contains this line; it is set to show that the sinks leave it out.
    r.source_line = "      x = 'abc";
    r.included_from = INCLUDED;
    r.notes = NOTES;
    return r;
}

// Column 0 means that no column is known. The JSON form then has no "column" and the SARIF region
// no "startColumn", rather than a zero.
Report warning_without_column() {
    Report r;
    r.severity = "warning";
    r.rule = "label-conflict";
    r.place = {"main.r", 9, 0};
    r.text = "POSSIBLE LABEL CONFLICT.";
    return r;
}

Report plain_message() {
    Report r;
    r.severity = "error";
    r.rule = "arith-error";
    r.text = "ARITH ERROR";
    return r;
}

// JSON keeps the severity "fatal error" as it is. SARIF writes it with level "error" and shows the
// difference in executionSuccessful, which this report turns to false.
Report fatal_error() {
    Report r;
    r.severity = "fatal error";
    r.rule = "non-alphanumeric-name";
    r.place = {"main.r", 2, 8};
    r.text = "NON-ALPHANUMERIC NAME.";
    return r;
}

Report odd_bytes() {
    Report r;
    r.severity = "error";
    r.rule = "illegal-right-brace";
    // The byte E9 alone is not UTF-8, and the quotes need escaping. The name passes through
    // string() rules in JSON and through percent-encoding in SARIF, so both ways meet bad bytes.
    r.place = {"caf\xe9 \"1\".r", 1, 1};
    r.text = "text with \x01, \\, \" and \xff";
    return r;
}

// Sends the reports through the sink, ends it, and returns what `out` holds; `out` must be the
// stream the sink was made with. The calls after the first finish() run for each document built
// here, so every comparison with an expected text also shows that an ended sink stays silent.
template <typename Sink>
std::string document(Sink& sink, std::ostringstream& out, const std::vector<Report>& reports) {
    for (const Report& r : reports) sink.report(r);
    sink.finish();
    sink.finish();  // a second end writes nothing more
    // With no reports there is no reports[0] to send again, so a plain message takes its place. If
    // the sink still accepted it, the text "[]" of the empty case would no longer match.
    sink.report(reports.empty() ? plain_message() : reports[0]);  // nor a report after it
    return out.str();
}

std::string json_document(const std::vector<Report>& reports) {
    std::ostringstream out;
    JsonSink sink(out);
    return document(sink, out, reports);
}

// The version 1.2.3 comes back in the driver part of the expected documents. An empty `input`
// stands for a run whose input file is not open yet.
std::string sarif_document(const std::vector<Report>& reports, std::string_view input = "") {
    std::ostringstream out;
    SarifSink sink(out, "1.2.3");
    // Set before the first report, because a report with no place takes its location from the
    // input.
    sink.set_input(input);
    return document(sink, out, reports);
}

// The comparison covers the line breaks too: the brackets stand on lines of their own with one
// object per line between them, but an empty run is "[]" on a single line. Neighbouring raw
// literals are joined by the compiler, so only the commas between elements of test::lines start a
// new line.
TEST(JsonSink, OneArrayOneObjectPerReport) {
    const struct {
        const char* what;
        std::vector<Report> reports;
        std::string document;
    } cases[] = {
        {"nothing reported", {}, "[]\n"},
        {"an error in an included file, with notes",
         {error_in_include()},
         test::lines({
             "[",
             R"({"kind": "error", "message": "MISSING QUOTE.", "rule": "missing-quote", )"
             R"("column-origin": 1, "locations": [{"caret": {"file": "lib/body.inc", "line": 4, )"
             R"("column": 12}}], "included-from": [{"file": "lib/defs.inc", "line": 3}, )"
             R"({"file": "main.r", "line": 2}], "children": [{"kind": "note", "message": )"
             R"("the statement starts here", "locations": [{"caret": {"file": "main.r", )"
             R"("line": 1, "column": 7}}]}, {"kind": "note", "message": "a note with no place", )"
             R"("locations": []}]})",
             "]",
         })},
        {"a warning, a plain message and a fatal error",
         {warning_without_column(), plain_message(), fatal_error()},
         test::lines({
             "[",
             R"({"kind": "warning", "message": "POSSIBLE LABEL CONFLICT.", "rule": )"
             R"("label-conflict", "column-origin": 1, "locations": [{"caret": {"file": )"
             R"("main.r", "line": 9}}], "included-from": [], "children": []},)",
             R"({"kind": "error", "message": "ARITH ERROR", "rule": "arith-error", )"
             R"("column-origin": 1, "locations": [], "included-from": [], "children": []},)",
             R"({"kind": "fatal error", "message": "NON-ALPHANUMERIC NAME.", "rule": )"
             R"("non-alphanumeric-name", "column-origin": 1, "locations": [{"caret": {"file": )"
             R"("main.r", "line": 2, "column": 8}}], "included-from": [], "children": []})",
             "]",
         })},
    };
    for (const auto& c : cases) EXPECT_EQ(json_document(c.reports), c.document) << c.what;
}

// The start shared by the SARIF documents, up to the opened results array. A case with no results
// closes it at once with "],"; the others go on with a line break and one result per line.
const std::string SARIF_HEAD =
    R"({"version": "2.1.0", "$schema": "https://json.schemastore.org/sarif-2.1.0.json", )"
    R"("runs": [{"results": [)";

// The rules follow the results and are listed once each, in the order of their first use. In the
// third case label-conflict gets index 0 and arith-error 1, the second label-conflict reuses 0,
// and non-alphanumeric-name gets 2. Ordinary errors leave executionSuccessful true.
TEST(SarifSink, OneRunWithItsResultsRulesAndInvocation) {
    const struct {
        const char* what;
        std::vector<Report> reports;
        // The file handed to set_input. In the third case it differs from the main.r of the other
        // reports, so the location of the plain message can only have come from here.
        std::string input;
        std::string document;
    } cases[] = {
        {"nothing reported",
         {},
         "main.r",
         SARIF_HEAD + "],\n" +
             test::lines({
                 R"("tool": {"driver": {"name": "preprocessor", "version": "1.2.3", )"
                 R"("rules": []}},)",
                 R"("invocations": [{"executionSuccessful": true}]}]})",
             })},
        {"an error in an included file, with notes",
         {error_in_include()},
         "main.r",
         SARIF_HEAD + "\n" +
             test::lines({
                 R"({"ruleId": "missing-quote", "ruleIndex": 0, "level": "error", )"
                 R"("message": {"text": "MISSING QUOTE."}, "locations": [{"physicalLocation": )"
                 R"({"artifactLocation": {"uri": "lib/body.inc"}, "region": {"startLine": 4, )"
                 R"("startColumn": 12}}}], "relatedLocations": [{"physicalLocation": )"
                 R"({"artifactLocation": {"uri": "lib/defs.inc"}, "region": {"startLine": 3}}, )"
                 R"("message": {"text": "included here"}}, {"physicalLocation": )"
                 R"({"artifactLocation": {"uri": "main.r"}, "region": {"startLine": 2}}, )"
                 R"("message": {"text": "included here"}}, {"physicalLocation": )"
                 R"({"artifactLocation": {"uri": "main.r"}, "region": {"startLine": 1, )"
                 R"("startColumn": 7}}, "message": {"text": "the statement starts here"}}, )"
                 R"({"message": {"text": "a note with no place"}}]})",
                 "],",
                 R"("tool": {"driver": {"name": "preprocessor", "version": "1.2.3", )"
                 R"("rules": [{"id": "missing-quote"}]}},)",
                 R"("invocations": [{"executionSuccessful": true}]}]})",
             })},
        {"a warning, a plain message placed in the input, the same kind again, a fatal error",
         {warning_without_column(), plain_message(), warning_without_column(), fatal_error()},
         "src/main.r",
         SARIF_HEAD + "\n" +
             test::lines({
                 R"({"ruleId": "label-conflict", "ruleIndex": 0, "level": "warning", )"
                 R"("message": {"text": "POSSIBLE LABEL CONFLICT."}, "locations": )"
                 R"([{"physicalLocation": {"artifactLocation": {"uri": "main.r"}, "region": )"
                 R"({"startLine": 9}}}]},)",
                 R"({"ruleId": "arith-error", "ruleIndex": 1, "level": "error", "message": )"
                 R"({"text": "ARITH ERROR"}, "locations": [{"physicalLocation": )"
                 R"({"artifactLocation": {"uri": "src/main.r"}, "region": {"startLine": 1}}}]},)",
                 R"({"ruleId": "label-conflict", "ruleIndex": 0, "level": "warning", )"
                 R"("message": {"text": "POSSIBLE LABEL CONFLICT."}, "locations": )"
                 R"([{"physicalLocation": {"artifactLocation": {"uri": "main.r"}, "region": )"
                 R"({"startLine": 9}}}]},)",
                 R"({"ruleId": "non-alphanumeric-name", "ruleIndex": 2, "level": "error", )"
                 R"("message": {"text": "NON-ALPHANUMERIC NAME."}, "locations": )"
                 R"([{"physicalLocation": {"artifactLocation": {"uri": "main.r"}, "region": )"
                 R"({"startLine": 2, "startColumn": 8}}}]})",
                 "],",
                 R"("tool": {"driver": {"name": "preprocessor", "version": "1.2.3", "rules": )"
                 R"([{"id": "label-conflict"}, {"id": "arith-error"}, )"
                 R"({"id": "non-alphanumeric-name"}]}},)",
                 R"("invocations": [{"executionSuccessful": false}]}]})",
             })},
        {"a plain message before the input is open",
         {plain_message()},
         "",
         SARIF_HEAD + "\n" +
             test::lines({
                 R"({"ruleId": "arith-error", "ruleIndex": 0, "level": "error", "message": )"
                 R"({"text": "ARITH ERROR"}, "locations": []})",
                 "],",
                 R"("tool": {"driver": {"name": "preprocessor", "version": "1.2.3", )"
                 R"("rules": [{"id": "arith-error"}]}},)",
                 R"("invocations": [{"executionSuccessful": true}]}]})",
             })},
    };
    for (const auto& c : cases) EXPECT_EQ(sarif_document(c.reports, c.input), c.document) << c.what;
}

// Past GitHub's limit the results are counted, not written, and the invocation says so.
TEST(SarifSink, ResultsPastTheLimitAreLeftOutWithANotification) {
    std::ostringstream out;
    SarifSink sink(out, "1.0");
    const Report r = warning_without_column();
    // Three reports more than fit; the notification checked below must give exactly this number.
    for (int i = 0; i < SARIF_RESULT_LIMIT + 3; ++i) sink.report(r);
    sink.finish();
    const std::string doc = out.str();
    std::size_t results = 0;
    // Each result starts a line with its ruleId, so the line break in the pattern counts results
    // only. Entries of the rules list begin with "id" and do not match.
    for (std::size_t at = doc.find("\n{\"ruleId\""); at != std::string::npos;
         at = doc.find("\n{\"ruleId\"", at + 1))
        ++results;
    EXPECT_EQ(results, static_cast<std::size_t>(SARIF_RESULT_LIMIT));
    // The 3 and the 25000 are written out, so a change of SARIF_RESULT_LIMIT or of the loop above
    // needs a change here. Results left out do not make the run unsuccessful.
    const std::string end =
        R"("invocations": [{"executionSuccessful": true, "toolExecutionNotifications": )"
        R"([{"level": "warning", "message": {"text": "3 further results were left out: a run )"
        R"(holds at most 25000."}}]}]}]})"
        "\n";
    // An ASSERT, since the subtraction on the next line is unsigned: with a document shorter than
    // `end` it would wrap round and substr would throw.
    ASSERT_GE(doc.size(), end.size());
    EXPECT_EQ(doc.substr(doc.size() - end.size()), end);
}

// Every document of the cases above, and one with bytes that are not UTF-8 in its file name and
// text, read by Python's JSON reader from strict UTF-8; the SARIF ones validated by the schema.
TEST(ReportFormats, DocumentsAreValidJsonAndSarif) {
    const std::string python = test::python_with_jsonschema();
    if (python.empty()) {
        // FAIL() returns from the test, so the skip below is reached only where the tools are
        // optional.
        if (test::tools_required()) FAIL() << "python3-jsonschema is not installed";
        GTEST_SKIP() << "python3-jsonschema is not installed";
    }
    // The empty run shows that the schema accepts a document without results or rules. The last
    // run has no hand-written counterpart: its odd bytes are checked here alone.
    const std::vector<std::vector<Report>> runs = {
        {},
        {error_in_include()},
        {warning_without_column(), plain_message(), fatal_error()},
        {odd_bytes(), plain_message()},
    };
    test::TempDir dir;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const std::string json = dir.write("run.json", json_document(runs[i]));
        // The input name matters only to the plain messages in the last two runs, whose location
        // becomes this path with its E9 byte percent-encoded.
        const std::string sarif = dir.write("run.sarif", sarif_document(runs[i], "caf\xe9.r"));
        // The script stands in single quotes for the shell and so uses only double quotes itself.
        // Its arguments are the schema, the JSON and the SARIF document, in this order. Both
        // documents are opened as bytes and decoded explicitly, so a byte that is not UTF-8 raises
        // an error whatever the locale. The schema's "format" rules are checked only because a
        // format checker is passed.
        const std::string command =
            python +
            " -c 'import json, sys, jsonschema; "
            "json.loads(open(sys.argv[2], \"rb\").read().decode(\"utf-8\")); "
            "jsonschema.Draft202012Validator(json.load(open(sys.argv[1])), "
            "format_checker=jsonschema.Draft202012Validator.FORMAT_CHECKER)"
            ".validate(json.loads(open(sys.argv[3], \"rb\").read().decode(\"utf-8\")))' " +
            test::quoted(TESTS_DIR "/data/sarif-2.1.0.json") + " " + test::quoted(json) + " " +
            test::quoted(sarif);
        // An uncaught Python exception ends the script with a status other than 0. The files are
        // overwritten by the next run, so a failure prints the log and both documents at once.
        EXPECT_EQ(test::run_logged(command, dir.path + "/check.txt"), 0)
            << "run " << i << ":\n"
            << dir.read("check.txt") << dir.read("run.json") << dir.read("run.sarif");
    }
}

}  // namespace
}  // namespace pp
