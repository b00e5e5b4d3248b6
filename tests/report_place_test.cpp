// Where a report points on standard error: the column of the offending token, the source line
// with a caret under it, and the notes that go with some reports (the places an include was
// looked for, the include lines that lead to a file, the constructs left open, the macro call).
// Every column below is counted by hand from the source; a tab is one column.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/recording_sink.h"
#include "tests/support/test_support.h"

namespace pp {
namespace {

using test::lines;

// One row of a table, filled by position. The last two members have defaults, so most rows stop
// after err; a row that sets folders has to give input as well, because input comes first.
struct PlaceCase {
    const char* what;
    std::string source;  // main.r, or the input named below
    std::map<std::string, std::string> others;
    std::string err;  // standard error, whole
    std::string input = "main.r";
    // Searched in this order. A slash is added only where the folder lacks one: "a" and "b/" give
    // a/x.inc and b/x.inc.
    std::vector<std::string> folders = {};
};

// Translates one row with its files held in memory and returns what the run wrote to err. The
// translation in out.f and the run's status are not looked at, so a wrong status passes unnoticed
// here.
std::string console(const PlaceCase& c, bool caret) {
    MemoryFileSlots files;
    files.files = c.others;
    // Set after the copy of others, so the source wins if a row lists a file under the input's own
    // name.
    files.files[c.input] = c.source;
    Settings settings;
    settings.input = c.input;
    settings.output = "out.f";
    // Rows with text past column 80 count on this value: column 81 is the first one dropped.
    settings.line_columns = 80;
    settings.show_caret = caret;
    settings.include_folders = c.folders;
    std::ostringstream err;
    run(settings, files, err);
    return err.str();
}

// The column of the statement's first token on the report's line; of the quote left open; of
// the first column dropped; of the call in an expansion; none where it is not known.
TEST(ReportPlace, ColumnOfTheOffendingToken) {
    // 5 characters and 75 blanks make 80, so a letter appended to it stands in column 81.
    const std::string col80 = "x = 1" + std::string(75, ' ');
    const PlaceCase cases[] = {
        {"a statement after another on the line",
         "x = 1; }\n",
         {},
         lines({"main.r:1:8: error: ILLEGAL RIGHT BRACE."})},
        {"blanks before the statement",
         "   }\n",
         {},
         lines({"main.r:1:4: error: ILLEGAL RIGHT BRACE."})},
        {"a tab is one column", "\t}\n", {}, lines({"main.r:1:2: error: ILLEGAL RIGHT BRACE."})},
        {"a byte-order mark is none",
         "\xEF\xBB\xBF}\n",
         {},
         lines({"main.r:1:1: error: ILLEGAL RIGHT BRACE."})},
        {"a label not in column 1",
         "  23000 x = 1\n",
         {},
         lines({"main.r:1:3: warning: POSSIBLE LABEL CONFLICT."})},
        {"the opening quote of a text left open",
         "y = 1; z = 'abc\n",
         {},
         lines({"main.r:1:12: error: MISSING QUOTE."})},
        {"the first column dropped",
         col80 + "y\n",
         {},
         lines({"main.r:1:81: warning: characters after column 80 are ignored"})},
        {"a later line of the statement: no column",
         "x = 1\nif (a == 1\nx = 2\n",
         {},
         lines({"main.r:3: error: MISSING PARENTHESIS IN CONDITION.",
                "main.r:3: error: UNEXPECTED EOF.",
                "main.r:2:1: note: 'if' opened here is not closed"})},
        {"inside an expansion: the call",
         "define(B,})\nx = 1;  B\n",
         {},
         lines({"main.r:2:9: error: ILLEGAL RIGHT BRACE.",
                "main.r:2:9: note: in expansion of macro 'B'"})},
        {"after the expansion: the token's own",
         "define(e,x = 1)\ne;  }\n",
         {},
         lines({"main.r:2:5: error: ILLEGAL RIGHT BRACE."})},
        {"after an included file ended",
         "include inc\n  }\n",
         {{"inc", "a = 1\n"}},
         lines({"main.r:2:3: error: ILLEGAL RIGHT BRACE."})},
        {"an include after an included file ended",
         "include inc\n  include 'nosuch'\n",
         {{"inc", "a = 1\n}\n"}},
         lines({"In file included from main.r:1:", "inc:2:1: error: ILLEGAL RIGHT BRACE.",
                "main.r:2:3: error: CAN'T OPEN INCLUDE.",
                "main.r:2:3: note: not found as 'nosuch' (as written)"})},
    };
    // With the caret off, the expected text holds only reports, notes and include lines. EXPECT_EQ
    // lets the remaining rows run after a mismatch, and what tells which row failed.
    for (const PlaceCase& c : cases) EXPECT_EQ(console(c, false), c.err) << c.what;
}

// The line after its number, right-aligned in five columns at least, and the caret under the
// column; a tab widened to the next multiple of 8 in both lines.
TEST(ReportPlace, SourceLineAndCaret) {
    // The reported column and the caret's place differ once a tab is widened. In "\tx = 1; }" the
    // brace is column 9 of the source, but the tab fills 8 columns, so the caret stands in the
    // 16th. In "x = 1;\t}" the tab fills columns 7 and 8: reported column 8, caret in the 9th. A
    // six-digit line number widens the margin of both lines by one. In the last row the report has
    // no column and so no source line, and its note shows none either, though it has a column.
    const PlaceCase cases[] = {
        {"under the column",
         "x = 1;  }\n",
         {},
         lines({"main.r:1:9: error: ILLEGAL RIGHT BRACE.", "    1 | x = 1;  }",
                "      |         ^"})},
        {"a tab first: eight columns",
         "\tx = 1; }\n",
         {},
         lines({"main.r:1:9: error: ILLEGAL RIGHT BRACE.", "    1 |         x = 1; }",
                "      |                ^"})},
        {"a tab after six columns: two",
         "x = 1;\t}\n",
         {},
         lines({"main.r:1:8: error: ILLEGAL RIGHT BRACE.", "    1 | x = 1;  }",
                "      |         ^"})},
        {"a five-digit line number",
         std::string(12344, '\n') + "}\n",
         {},
         lines({"main.r:12345:1: error: ILLEGAL RIGHT BRACE.", "12345 | }", "      | ^"})},
        {"a six-digit line number",
         std::string(123455, '\n') + "}\n",
         {},
         lines({"main.r:123456:1: error: ILLEGAL RIGHT BRACE.", "123456 | }", "       | ^"})},
        {"no column: no line",
         "{\n",
         {},
         lines({"main.r:1: error: UNEXPECTED EOF.",
                "main.r:1:1: note: '{' opened here is not closed"})},
    };
    for (const PlaceCase& c : cases) EXPECT_EQ(console(c, true), c.err) << c.what;
}

// Runs without carets, so that each note directly follows its report or the note before it.
TEST(ReportPlace, NotesAfterTheReport) {
    // Over the limit of 20, so the name is tried whole and then as its first 20 characters,
    // a-name-of-many-chara.
    const std::string long_name = "a-name-of-many-characters.inc";  // 29 characters
    // The order of the notes is the order of the search. A main file without a folder in its name
    // gives no second place, and a name starting with a slash skips the folders. two.inc is found
    // as a/two.inc because the file that includes it lies in a. A "while" and its brace are two
    // open constructs with a note each, whereas "switch" has one note for both. For nested macros
    // the note names out, the call that stands in the file, not in.
    const PlaceCase cases[] = {
        {"each place an include was looked for, in order",
         "x = 1\ninclude x.inc\n",
         {},
         lines({"src/main.r:2:1: error: CAN'T OPEN INCLUDE.",
                "src/main.r:2:1: note: not found as 'x.inc' (as written)",
                "src/main.r:2:1: note: not found as 'src/x.inc' (the including file's folder)",
                "src/main.r:2:1: note: not found as 'a/x.inc' (an -I folder)",
                "src/main.r:2:1: note: not found as 'b/x.inc' (an -I folder)"}),
         "src/main.r",
         {"a", "b/"}},
        {"a long name is looked for cut as well",
         "include '" + long_name + "'\n",
         {},
         lines({"main.r:1:1: error: CAN'T OPEN INCLUDE.",
                "main.r:1:1: note: not found as '" + long_name + "' (as written)",
                "main.r:1:1: note: not found as 'a-name-of-many-chara' (the name cut to 20 "
                "characters)"})},
        {"a name from the root only as written",
         "include '/no/such.inc'\n",
         {},
         lines({"main.r:1:1: error: CAN'T OPEN INCLUDE.",
                "main.r:1:1: note: not found as '/no/such.inc' (as written)"})},
        {"the include lines that lead to a file, innermost first",
         "x = 1\ninclude 'a/one.inc'\n",
         {{"a/one.inc", "y = 1\ninclude two.inc\n"}, {"a/two.inc", "}\n"}},
         lines({"In file included from a/one.inc:2,",
                "                 from main.r:2:", "a/two.inc:1:1: error: ILLEGAL RIGHT BRACE."})},
        {"each construct left open, innermost first",
         "do i = 1, 2\n  switch (k) {\n  case 1:\n    repeat\n",
         {},
         lines({"main.r:4: error: UNEXPECTED EOF.",
                "main.r:4:5: note: 'repeat' opened here is not closed",
                "main.r:2:3: note: 'switch' opened here is not closed",
                "main.r:1:1: note: 'do' opened here is not closed"})},
        {"a construct left open in an included file that has ended",
         "include inc\nx = 1\n",
         {{"inc", "while (a) {\n"}},
         lines({"main.r:2: error: UNEXPECTED EOF.", "inc:1:11: note: '{' opened here is not closed",
                "inc:1:1: note: 'while' opened here is not closed"})},
        {"a macro called by a macro: the call in the file",
         "define(in,})\ndefine(out,in)\nout\n",
         {},
         lines({"main.r:3:1: error: ILLEGAL RIGHT BRACE.",
                "main.r:3:1: note: in expansion of macro 'out'"})},
    };
    for (const PlaceCase& c : cases) EXPECT_EQ(console(c, false), c.err) << c.what;
}

// The notes and include lines are part of the report that every sink gets.
TEST(ReportPlace, NotesGoIntoTheReport) {
    MemoryFileSlots files;
    files.files["main.r"] = "include 'a/one.inc'\n";
    files.files["a/one.inc"] = "  include two\n";
    Settings settings;
    settings.input = "main.r";
    settings.output = "out.f";
    auto t = std::make_unique<Translator>(files, "");
    test::RecordingSink sink;
    // Set before the run, so that the sink receives its reports from the start.
    t->set_report_sink(&sink);
    std::ostringstream err;
    EXPECT_EQ(t->run(settings, err), 1);
    const std::vector<test::RecordedReport> expected = {
        {"error",
         "cant-open-include",
         {"a/one.inc", 1, 3},
         "CAN'T OPEN INCLUDE.",
         "  include two",
         {{"main.r", 1, 0}},
         {{{"a/one.inc", 1, 3}, "not found as 'two' (as written)"},
          {{"a/one.inc", 1, 3}, "not found as 'a/two' (the including file's folder)"}}}};
    // Compares the whole list, so an extra report fails the test just as a wrong field does.
    EXPECT_EQ(sink.reports, expected);
}

}  // namespace
}  // namespace pp
