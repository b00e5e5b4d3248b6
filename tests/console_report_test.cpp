// Reports on standard error: each diagnostic of the output also goes to the console sink, at the
// same moment, as FILE:LINE:COLUMN: SEVERITY: TEXT (FILE:LINE: where no column is known), with
// the file and line of the output's error line, after the include lines that lead to the file.
// The source line and caret under a report have tests of their own (report_place_test.cpp):
// they are off here.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "files/disk_file_slots.h"
#include "tests/support/test_support.h"

namespace pp {
namespace {

using test::lines;

using test::Reported;

// Translates `source` as main.r into out.f with reports on standard error (unless quiet).
Reported report(const std::string& source, const std::map<std::string, std::string>& others = {},
                const std::string& std_defs = "", bool quiet = false) {
    Settings settings;
    settings.std_defs = std_defs;
    settings.quiet = quiet;
    settings.line_columns = 80;  // as --line-length=80: the cases' long lines stay short
    return test::report_run(source, others, settings);
}

struct ReportCase {
    // Shown only when an expectation fails, to tell which row of the table it was.
    const char* what;
    std::string source;
    std::map<std::string, std::string> others;
    std::string std_defs;
    std::string output;
    // Compared whole, so an additional or repeated console line fails the case just as a missing
    // one does.
    std::string err;
};

TEST(ConsoleReport, EachDiagnosticAlsoGoesToStandardError) {
    const ReportCase cases[] = {
        {"errors in the main file and in an include",
         "x = 1\ninclude defs.inc\n}\n",
         {{"defs.inc", "y = 2\n'abc\n"}},
         "",
         lines({"      X = 1", "      Y = 2", "error at line 2 in defs.inc: MISSING QUOTE.",
                "      3Habc", "error at line 3: ILLEGAL RIGHT BRACE."}),
         lines({"In file included from main.r:2:", "defs.inc:2:1: error: MISSING QUOTE.",
                "main.r:3:1: error: ILLEGAL RIGHT BRACE."})},
        {"the label warning without its prefix",
         "23000 x = 1\n",
         {},
         "",
         lines({"C error at line 1: WARNING: POSSIBLE LABEL CONFLICT.", "23000 X = 1"}),
         lines({"main.r:1:1: warning: POSSIBLE LABEL CONFLICT."})},
        {"a fatal error",
         "x = 1\ndefine(1,y)\nz = 2\n",
         {},
         "",
         lines({"      X = 1", "error at line 2: NON-ALPHANUMERIC NAME."}),
         lines({"main.r:2:1: fatal error: NON-ALPHANUMERIC NAME."})},
        {"a plain message",
         "arith(2,%,3)\n",
         {},
         "",
         lines({"ARITH ERROR"}),
         lines({"preprocessor: ARITH ERROR"})},
        {"a plain message and stop",
         "switch (k) {\ndefault x = 1\n}\n",
         {},
         "",
         lines({"      I23000=(K)", "      GOTO 23000", "MISSING COLON IN CASE OR DEFAULT LABEL."}),
         lines({"preprocessor: MISSING COLON IN CASE OR DEFAULT LABEL."})},
        {"the standard definitions file by its name",
         "y = 1\n",
         {{"lib/std.r", "x = 1\n}\n"}},
         "lib/std.r",
         lines({"      X = 1", "error at line 2: ILLEGAL RIGHT BRACE.", "      Y = 1"}),
         lines({"lib/std.r:2:1: error: ILLEGAL RIGHT BRACE."})},
        {"a missing standard definitions file",
         "y = 1\n",
         {},
         "std.r",
         lines({"CAN'T OPEN STANDARD DEFINITIONS FILE.", "      Y = 1"}),
         lines({"preprocessor: CAN'T OPEN STANDARD DEFINITIONS FILE."})},
        {"the rest of an include line",
         "include defs.inc; }\n",
         {{"defs.inc", "}\n"}},
         "",
         lines({"error at line 1: ILLEGAL RIGHT BRACE.",
                "error at line 1 in defs.inc: ILLEGAL RIGHT BRACE."}),
         lines({"main.r:1:19: error: ILLEGAL RIGHT BRACE.",
                "In file included from main.r:1:", "defs.inc:1:1: error: ILLEGAL RIGHT BRACE."})},
        {"a nested include by the name it was included as",
         "include a\n",
         {{"a", "include 'sub dir/b'\n"}, {"sub dir/b", "x = 1\n}\n"}},
         "",
         lines({"      X = 1", "error at line 2 in sub dir/b: ILLEGAL RIGHT BRACE."}),
         lines({"In file included from a:1,",
                "                 from main.r:1:", "sub dir/b:2:1: error: ILLEGAL RIGHT BRACE."})},
    };
    for (const ReportCase& c : cases) {
        Reported r = report(c.source, c.others, c.std_defs);
        EXPECT_EQ(r.output, c.output) << c.what;
        EXPECT_EQ(r.err, c.err) << c.what;
        // Quiet: the same output, nothing on standard error.
        Reported quiet = report(c.source, c.others, c.std_defs, true);
        EXPECT_EQ(quiet.output, c.output) << c.what;
        EXPECT_EQ(quiet.err, "") << c.what;
        EXPECT_EQ(quiet.status, r.status) << c.what;
    }
}

// Standard input is named <stdin>; its includes are searched from the working directory.
TEST(ConsoleReport, StandardStreams) {
    MemoryFileSlots files;
    files.standard_input = "x = 1\ninclude inc\n}\n";
    files.files["inc"] = "y = 2\n";
    Settings settings;
    settings.input_is_stdin = settings.output_is_stdout = true;
    std::ostringstream err;
    EXPECT_EQ(run(settings, files, err), 1);
    EXPECT_EQ(files.standard_output,
              lines({"      X = 1", "      Y = 2", "error at line 3: ILLEGAL RIGHT BRACE."}));
    // The source line and the caret under column 1, as they are shown by default.
    EXPECT_EQ(err.str(),
              lines({"<stdin>:3:1: error: ILLEGAL RIGHT BRACE.", "    3 | }", "      | ^"}));
    const std::vector<std::pair<int, std::string>> opened{
        {15, "<stdin>"}, {16, "<stdout>"}, {20, "inc"}};
    EXPECT_EQ(files.opened, opened);
}

// The name in front of " : TOO MANY DEFINITIONS." belongs to the message on the console too.
TEST(ConsoleReport, PlainMessageKeepsWhatStandsBeforeIt) {
    // 16 entries hold the built-ins; the user definitions fill the rest of the table.
    const int over = DEF_ENTRY_CAPACITY - 16 + 1;
    std::string source;
    for (int i = 1; i <= over; ++i) source += "define(d" + std::to_string(i) + ",1)\n";
    Reported r = report(source);
    const std::string name = "d" + std::to_string(over);
    EXPECT_EQ(r.output, lines({name + " : TOO MANY DEFINITIONS."}));
    EXPECT_EQ(r.err, lines({"preprocessor: " + name + " : TOO MANY DEFINITIONS."}));
}

// A name longer than an output record goes on two records there, and whole on the console.
TEST(ConsoleReport, PlainMessageKeepsANameLongerThanARecord) {
    test::Rig rig("");
    std::ostringstream err;
    TextSink sink(err);
    rig.t->diag().set_sink(&sink);
    const std::string name = "n" + std::string(89, 'x');
    rig.t->diag().report_message(test::codes(name).data(), " : TOO MANY DEFINITIONS.");
    EXPECT_EQ(rig.output(),
              lines({name.substr(0, 80), name.substr(80) + " : TOO MANY DEFINITIONS."}));
    EXPECT_EQ(err.str(), lines({"preprocessor: " + name + " : TOO MANY DEFINITIONS."}));
}

// A source line of more than 80 columns: the output is unchanged, and a warning names the line
// when a dropped character is not a blank.
TEST(ConsoleReport, CharactersAfterColumn80) {
    const std::string col80 = "x = 1" + std::string(75, ' ');  // 80 columns
    ASSERT_EQ(col80.size(), 80u);
    const ReportCase cases[] = {
        {"text dropped",
         col80 + "y\nz = 2\n" + col80 + "   #c\n",
         {},
         "",
         lines({"      X = 1", "      Z = 2", "      X = 1"}),
         lines({"main.r:1:81: warning: characters after column 80 are ignored",
                "main.r:3:81: warning: characters after column 80 are ignored"})},
        {"only blanks dropped",
         col80 + "     \r\n" + col80 + "\r\n",
         {},
         "",
         lines({"      X = 1", "      X = 1"}),
         ""},
        {"a carriage return after column 80 is the line end",
         col80 + "\r\n",
         {},
         "",
         lines({"      X = 1"}),
         ""},
        {"in an included file",
         "include inc\n",
         {{"inc", "a = 1\n" + col80 + "!\n"}},
         "",
         lines({"      A = 1", "      X = 1"}),
         lines({"In file included from main.r:1:",
                "inc:2:81: warning: characters after column 80 are ignored"})},
        // A comment that runs past the last column loses only comment: no warning, on a line
        // of its own or after a statement, also in an included file and read by any path (a
        // comment after a condition, after an if's statement, between statements).
        {"a comment past the last column",
         "# " + std::string(100, 'c') + "\nx = 1  # " + std::string(90, 'c') + "\nif (a) # " +
             std::string(90, 'c') + "\n  y = 2 # " + std::string(90, 'c') + "\ninclude inc\n",
         {{"inc", "   # " + std::string(90, 'c') + "\nz = 3\n"}},
         "",
         lines({"      X = 1", "      IF(.NOT.(A))GOTO 23000", "      Y = 2", "23000 CONTINUE",
                "      Z = 3"}),
         ""},
    };
    for (const ReportCase& c : cases) {
        Reported r = report(c.source, c.others, c.std_defs);
        EXPECT_EQ(r.output, c.output) << c.what;
        EXPECT_EQ(r.err, c.err) << c.what;
        EXPECT_EQ(r.status, 0) << c.what;
        EXPECT_EQ(report(c.source, c.others, c.std_defs, true).err, "") << c.what;
    }
}

// A "#" inside quotes starts no comment: the characters dropped are text, and warned about.
TEST(ConsoleReport, AQuotedHashBeforeTheLastColumnIsNoComment) {
    Reported r = report("x = '#" + std::string(80, 'q') + "'\n");
    // Columns 6 to 80 hold "#" and 74 q, the quote left open.
    EXPECT_EQ(r.output,
              lines({"error at line 1: MISSING QUOTE.", "      X = 75H#" + std::string(58, 'q'),
                     "     *" + std::string(16, 'q')}));
    EXPECT_EQ(r.err, lines({"main.r:1:5: error: MISSING QUOTE.",
                            "main.r:1:81: warning: characters after column 80 are ignored"}));
}

// The same through the disk layer, which reads records in pieces of its own.
TEST(ConsoleReport, CharactersAfterColumn80FromDisk) {
    test::TempDir dir;
    const std::string col80 = "x = 1" + std::string(75, ' ');
    const std::string path =
        dir.write("long.r", col80 + "     \r\n" + col80 + "\r\n" + col80 + std::string(70000, ' ') +
                                "y\n" + col80 + "  \n");
    auto files = std::make_unique<DiskFileSlots>();
    Settings settings;
    settings.input = path;
    settings.output = dir.path + "/out.f";
    settings.line_columns = 80;
    std::ostringstream err;
    EXPECT_EQ(run(settings, *files, err), 0);
    // The caret stands after the 80 columns read, under the first one dropped (the line's
    // trailing blanks are not shown).
    EXPECT_EQ(err.str(), lines({path + ":3:81: warning: characters after column 80 are ignored",
                                "    3 | x = 1", "      | " + std::string(80, ' ') + "^"}));
    EXPECT_EQ(dir.read("out.f"),
              lines({"      X = 1", "      X = 1", "      X = 1", "      X = 1"}));
}

}  // namespace
}  // namespace pp
