// The whole program: dialogue, run sequence, definitions file, error lines, exit status, binary.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogue.h"
#include "app/translator.h"
#include "tests/support/test_support.h"

namespace pp {
namespace {

using test::case_name;
using test::lines;
using test::Rig;
using test::TempDir;
using test::translate;
using test::TranslationCase;
using test::TranslationTest;

// The two literals join into one string with no line feed between the prompts, since the replies
// are read from standard input and never echoed there. Both the in-memory dialogue tests and the
// tests of the built program compare standard output with it byte for byte, so a changed blank
// fails both groups.
const std::string BOTH_PROMPTS =
    " Enter name of INPUT file, with extension  > "
    " Enter name of OUTPUT file, with extension > ";

// ---- replies ----

struct ReplyCase {
    // Also becomes the last part of the test's name, so it must be unique in the table and hold
    // only characters that GoogleTest accepts in names.
    const char* what;
    std::string input;
    // The expected return value of read_reply: false when the input ends before any reply was
    // found.
    bool ok;
    // Compared only when ok is true; the empty string in the failing rows is a filler.
    std::string name;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReplyCase. Without it a failure would show the raw bytes of the struct instead of the case's
// name.
void PrintTo(const ReplyCase& c, std::ostream* os) {
    *os << c.what;
}

// Carries the table row to TEST_P. The plain TEST cases below use the same suite name but do not
// derive from this class.
class Reply : public ::testing::TestWithParam<ReplyCase> {};

// Each row is one call of read_reply on a fresh stream.
TEST_P(Reply, FreeFormatRules) {
    std::istringstream in(GetParam().input);
    // Starts with a text that no row expects, so a read_reply that returns true without setting
    // the name is caught.
    std::string name = "junk";
    EXPECT_EQ(read_reply(in, name), GetParam().ok);
    // After a failed read the content of name is left open: no row says what it must be.
    if (GetParam().ok) {
        EXPECT_EQ(name, GetParam().name);
    }
}

// The rows pair up to show what quoting changes: my file.r gives my, because a plain name ends at
// the blank, while the same text in apostrophes or quotation marks comes back whole. Blank lines
// are passed over, but if nothing else follows them the read fails, as OnlyBlankLines shows. The
// lambda at the end turns what into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Replies, Reply,
    ::testing::Values(ReplyCase{"PlainName", "in.r\n", true, "in.r"},
                      ReplyCase{"LeadingBlanksSkipped", "    in.r\n", true, "in.r"},
                      ReplyCase{"EndsAtBlank", "my file.r\n", true, "my"},
                      ReplyCase{"EndsAtComma", "in.r,out.f\n", true, "in.r"},
                      ReplyCase{"EndsAtSlash", "in.r/x\n", true, "in.r"},
                      ReplyCase{"ApostrophesKeepBlanks", "  'my file.r'\n", true, "my file.r"},
                      ReplyCase{"QuotationMarksKeepBlanks", "\"my file.r\"\n", true, "my file.r"},
                      ReplyCase{"QuotedCommaAndSlashKept", "'a,b/c'\n", true, "a,b/c"},
                      ReplyCase{"DoubledApostropheIsOne", "'it''s.r'\n", true, "it's.r"},
                      ReplyCase{"QuotedTrailingBlanksIgnored", "'in.r   '\n", true, "in.r"},
                      ReplyCase{"CarriageReturnDropped", "in.r\r\n", true, "in.r"},
                      ReplyCase{"LastLineWithoutLineFeed", "in.r", true, "in.r"},
                      ReplyCase{"BlankLinesPassedOver", "\n   \nin.r\n", true, "in.r"},
                      ReplyCase{"NothingAtAll", "", false, ""},
                      ReplyCase{"OnlyBlankLines", "\n  \n", false, ""}),
    [](const auto& info) { return std::string(info.param.what); });

// A long reply is read whole, so that the dialogue can refuse it rather than take a shorter name.
TEST(Reply, ReadWholeHoweverLong) {
    // Comparing all 300 characters fails if the reply is cut at any shorter length.
    std::istringstream in(std::string(300, 'n') + "\n");
    std::string name;
    ASSERT_TRUE(read_reply(in, name));
    EXPECT_EQ(name, std::string(300, 'n'));
}

// The rest of a line after the name must be thrown away with it. If " extra words" stayed in the
// stream, the second reply would be extra instead of out.f.
TEST(Reply, TwoRepliesComeFromTwoLines) {
    std::istringstream in("in.r extra words\nout.f\n");
    std::string a, b;
    ASSERT_TRUE(read_reply(in, a));
    ASSERT_TRUE(read_reply(in, b));
    EXPECT_EQ(a, "in.r");
    EXPECT_EQ(b, "out.f");
}

// ---- the dialogue over in-memory files ----

struct Dialogue {
    // What run_program returned: 0 or 2 in the tests that use this struct.
    int status;
    std::string out, err;
};

// Runs the whole dialogue with strings in place of the standard streams. The slots are passed by
// reference so that the caller can look afterwards at what was written and which files were
// opened. The empty last argument means that no definitions file is read.
Dialogue run_dialogue(const std::string& stdin_text, MemoryFileSlots& files) {
    std::istringstream in(stdin_text);
    std::ostringstream out, err;
    Dialogue d;
    d.status = run_program(in, out, err, files, "");
    d.out = out.str();
    d.err = err.str();
    return d;
}

// The list of opened files checks order as well as slots: the input on 15 first, then the output
// on 16. The statement comes out in capitals after six blanks, as fixed-form Fortran needs.
TEST(Dialogue, PromptsByteForByteThenTranslates) {
    MemoryFileSlots files;
    files.files["in.r"] = "x = 1\n";
    auto d = run_dialogue("in.r\nout.f\n", files);
    EXPECT_EQ(d.out, BOTH_PROMPTS);
    EXPECT_EQ(d.err, "");
    EXPECT_EQ(d.status, 0);
    EXPECT_EQ(files.files["out.f"], lines({"      X = 1"}));
    const std::vector<std::pair<int, std::string>> opened{{15, "in.r"}, {16, "out.f"}};
    EXPECT_EQ(files.opened, opened);
}

// Without the quotes the first name would end at its blank and the run would look for a file
// called my.
TEST(Dialogue, QuotedNamesKeepTheirBlanks) {
    MemoryFileSlots files;
    files.files["my in.r"] = "x = 1\n";
    auto d = run_dialogue("'my in.r'\n\"my out.f\"\n", files);
    EXPECT_EQ(d.status, 0);
    EXPECT_EQ(files.files["my out.f"], lines({"      X = 1"}));
}

// Only the first prompt appears, as the second question is never reached. The message starts with
// a line feed because the prompt before it ended without one.
TEST(Dialogue, InputEndingBeforeTheFirstNameStopsWithStatus2) {
    MemoryFileSlots files;
    auto d = run_dialogue("", files);
    EXPECT_EQ(d.out, " Enter name of INPUT file, with extension  > ");
    EXPECT_EQ(d.err, "\npreprocessor: standard input ended before the input file name\n");
    EXPECT_EQ(d.status, 2);
    EXPECT_TRUE(files.opened.empty());
}

// Both names are read before any file is opened, so even the existing in.r stays untouched when
// the second name is missing. An output file can therefore not be created by half a dialogue.
TEST(Dialogue, InputEndingBeforeTheSecondNameOpensNoFile) {
    MemoryFileSlots files;
    files.files["in.r"] = "x = 1\n";
    auto d = run_dialogue("in.r\n", files);
    EXPECT_EQ(d.out, BOTH_PROMPTS);
    EXPECT_EQ(d.err, "\npreprocessor: standard input ended before the output file name\n");
    EXPECT_EQ(d.status, 2);
    EXPECT_TRUE(files.opened.empty());
}

TEST(Dialogue, MissingInputFileIsNamedOnTheConsoleAndNothingIsWritten) {
    MemoryFileSlots files;
    auto d = run_dialogue("nothere.r\nout.f\n", files);
    EXPECT_EQ(d.status, 2);
    EXPECT_EQ(d.err,
              "preprocessor: cannot open input file 'nothere.r': No such file or directory\n");
    // Uses count because indexing the map would itself add an entry for out.f.
    EXPECT_EQ(files.files.count("out.f"), 0u);
}

// ---- exit status ----

class ExitStatus : public TranslationTest {};

// The expected output and status are both in the row; the inherited check does the comparing.
TEST_P(ExitStatus, FollowsWhatTheRunReported) {
    check();
}

// Status 0 covers clean runs and warnings, 1 means that something was reported but translation
// went on, and 2 that the run stopped. The rows show the difference in the output: after the stray
// brace Y = 2 still appears, but after define(1,y) the statement z = 2 does not. A warning line
// begins with C, which makes it a Fortran comment, and leaves the status at 0.
INSTANTIATE_TEST_SUITE_P(
    Runs, ExitStatus,
    ::testing::Values(
        TranslationCase{"CleanRun", "x = 1\n", lines({"      X = 1"}), 0},
        TranslationCase{"EmptyInput", "", "", 0},
        TranslationCase{
            "LabelWarningOnly", "23000 x = 1\n",
            lines({"C error at line 1: WARNING: POSSIBLE LABEL CONFLICT.", "23000 X = 1"}), 0},
        TranslationCase{
            "ErrorLine", "x = 1\n}\ny = 2\n",
            lines({"      X = 1", "error at line 2: ILLEGAL RIGHT BRACE.", "      Y = 2"}), 1},
        TranslationCase{"ArithError", "arith(2,%,3)\nx = 1\n",
                        lines({"ARITH ERROR", "      X = 1"}), 1},
        TranslationCase{"FatalStop", "x = 1\ndefine(1,y)\nz = 2\n",
                        lines({"      X = 1", "error at line 2: NON-ALPHANUMERIC NAME."}), 2},
        TranslationCase{"PlainMessageAndStop", "switch (k) {\ndefault x = 1\n}\n",
                        lines({"      I23000=(K)", "      GOTO 23000",
                               "MISSING COLON IN CASE OR DEFAULT LABEL."}),
                        2}),
    case_name);

// A read that fails is no answer: the old output stays, not the part translated before it.
TEST(ExitStatus, ReadErrorStopsTheRunAndNamesTheFile) {
    MemoryFileSlots files;
    files.files["out.f"] = "old\n";
    files.failing_reads["in.r"] = 1;  // the second record cannot be read
    auto r = translate("x = 1\ny = 2\n", files);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.output, "old\n");
    EXPECT_NE(r.console.find("in.r"), std::string::npos) << r.console;
    // The first line feed must also be the last character, which proves exactly one line. On an
    // empty console both sides would be npos and compare equal, so the check before this one is
    // needed too.
    EXPECT_EQ(r.console.find('\n'), r.console.size() - 1) << "one line: " << r.console;
}

TEST(ExitStatus, ReadErrorInAnIncludedFileNamesThatFile) {
    MemoryFileSlots files;
    files.files["inc"] = "y = 2\n";
    // The number counts the records read before the failure, so 0 makes the very first read of inc
    // fail.
    files.failing_reads["inc"] = 0;
    auto r = translate("x = 1\ninclude inc\nz = 3\n", files);
    EXPECT_EQ(r.status, 2);
    // X = 1 was translated before the include, yet none of it may be left in the output.
    EXPECT_EQ(r.output, "");
    EXPECT_NE(r.console.find("inc"), std::string::npos) << r.console;
    // The message must blame the included file alone, not the main input that was being read
    // around it.
    EXPECT_EQ(r.console.find("in.r"), std::string::npos) << r.console;
}

// An output that cannot be written completely is not kept: the file under its name stays as it
// was (or absent), and one console line says why, whether the failure came in the middle of the
// translation or at its last line, after a clean run or after a fatal report.
TEST(ExitStatus, OutputThatCannotBeWrittenLeavesTheOldFileAndOneConsoleLine) {
    // In LastRecord the line X = 1 is accepted and Y = 2 fails. In ErrorLineOfAFatalReport X = 1
    // is accepted and the error line itself is the second record, so the write failure strikes
    // while the run is already stopping. Each row must still end in the same status and console
    // line.
    const struct {
        const char* what;
        const char* source;
        int records_written;  // records that can be written before the failure
        bool old_file;        // an out.f stood there before the run
    } cases[] = {
        {"FirstRecord", "x = 1\ny = 2\n", 0, true},
        {"LastRecord", "x = 1\ny = 2\n", 1, true},
        {"NoOldFile", "x = 1\ny = 2\n", 1, false},
        {"ErrorLineOfAFatalReport", "x = 1\ndefine(1,y)\nz = 2\n", 1, true},
    };
    for (const auto& c : cases) {
        // Adds the row's name to every failure reported inside the loop, which otherwise would
        // show only the line of the check.
        SCOPED_TRACE(c.what);
        MemoryFileSlots files;
        if (c.old_file) files.files["out.f"] = "old\n";
        files.failing_writes["out.f"] = c.records_written;
        files.files["in.r"] = c.source;
        auto t = std::make_unique<Translator>(files, "");
        std::ostringstream err;
        EXPECT_EQ(t->run("in.r", "out.f", err), 2);
        // Comparing the whole text also rules out a second message, such as one for each later
        // record that cannot be written.
        EXPECT_EQ(err.str(), "preprocessor: cannot write out.f: No space left on device\n");
        EXPECT_EQ(files.files.count("out.f"), c.old_file ? 1u : 0u);
        if (c.old_file) {
            EXPECT_EQ(files.files["out.f"], "old\n");
        }
    }
}

// Calls run directly, without the dialogue, to show that the translator itself reports the missing
// file and returns 2.
TEST(ExitStatus, MissingInputFileGivesStatus2AndAConsoleLine) {
    MemoryFileSlots files;
    auto t = std::make_unique<Translator>(files, "");
    std::ostringstream err;
    EXPECT_EQ(t->run("gone.r", "out.f", err), 2);
    EXPECT_NE(err.str().find("gone.r"), std::string::npos) << err.str();
    EXPECT_EQ(files.files.count("out.f"), 0u);
}

// ---- error lines ----

TEST(Diagnostics, ErrorOnTheFirstLineIsLine1WithoutAName) {
    EXPECT_EQ(translate("}\n").output, lines({"error at line 1: ILLEGAL RIGHT BRACE."}));
}

TEST(Diagnostics, IncludedFileIsNamedUntilItEnds) {
    MemoryFileSlots files;
    files.files["defs"] = "x = 1\n}\n";
    auto r = translate("include defs\n}\ny = 2\n}\n", files);
    EXPECT_EQ(r.output, lines({"      X = 1", "error at line 2 in defs: ILLEGAL RIGHT BRACE.",
                               "error at line 2: ILLEGAL RIGHT BRACE.", "      Y = 2",
                               "error at line 4: ILLEGAL RIGHT BRACE."}));
    EXPECT_EQ(r.status, 1);
}

TEST(Diagnostics, ReportOperationsWriteTheExactLines) {
    Rig rig("");
    auto& d = rig.t->diag();
    for (int line = 1; line <= 12; ++line) rig.t->src().record_read();
    d.report_error("ILLEGAL ELSE.");
    d.report_warning("WARNING: POSSIBLE LABEL CONFLICT.");
    // The warning was written but not counted; only the error was.
    EXPECT_EQ(d.error_count(), 1);
    // After the main input has ended the line counter of level 1 is used.
    for (int line = 13; line <= 19; ++line) rig.t->src().record_read();
    // The result 0 says that no input level is left. The next report must still find a line
    // number: 12 and the 7 lines just counted make 19.
    EXPECT_EQ(rig.t->src().leave_level(), 0);
    d.report_error("UNEXPECTED EOF.");
    // A plain message after the name it concerns.
    d.report_message(test::codes("name").data(), " : TOO MANY DEFINITIONS.");
    // The three are ILLEGAL ELSE, UNEXPECTED EOF and the plain message, which counts as an error
    // although it carries no line number.
    EXPECT_EQ(d.error_count(), 3);
    // The report is written before RunStopped is thrown, so its line is in the output compared
    // below.
    EXPECT_THROW(d.report_fatal("SWITCH TABLE OVERFLOW."), RunStopped);
    EXPECT_EQ(rig.output(),
              lines({"error at line 12: ILLEGAL ELSE.",
                     "C error at line 12: WARNING: POSSIBLE LABEL CONFLICT.",
                     "error at line 19: UNEXPECTED EOF.", "name : TOO MANY DEFINITIONS.",
                     "error at line 19: SWITCH TABLE OVERFLOW."}));
}

TEST(Diagnostics, ErrorLineComesBeforeTheStatementBeingAssembled) {
    Rig rig("");
    rig.t->writer().emit_indent();
    rig.t->writer().emit_text(test::codes("x = 1").data());
    rig.t->diag().report_error("MISSING QUOTE.");
    rig.t->writer().end_statement();
    EXPECT_EQ(rig.output(), lines({"error at line 1: MISSING QUOTE.", "      X = 1"}));
}

// ---- standard definitions file ----

struct Run {
    // Status, output and console text of the run.
    test::Translation result;
    // The slots as the run left them, including the list of opened files.
    MemoryFileSlots files;
};

// Like translate(), but keeps the file slots so that the opened files can be inspected.
Run translate_keeping_files(std::string_view source, MemoryFileSlots files,
                            std::string_view std_defs_name) {
    Run run;
    // The files must be moved into the result before the translator is made, because it works on
    // run.files and the output is read from there afterwards.
    run.files = std::move(files);
    run.files.files["in.r"] = std::string(source);
    auto t = std::make_unique<Translator>(run.files, std_defs_name);
    std::ostringstream err;
    run.result.status = t->run("in.r", "out.f", err);
    // Gives an empty text if the run left no out.f.
    run.result.output = run.files.files["out.f"];
    run.result.console = err.str();
    return run;
}

// The if in defs.r uses label 23000 and the one in the input gets 23002, since each if takes two
// numbers and the count is not reset between the files. The definition of limit reaches the input
// as 10. Slot 20 appears twice because the definitions file has ended before inc is opened.
TEST(StandardDefinitions, ReadBeforeTheInputOnSlot20AndInForceForIt) {
    MemoryFileSlots files;
    files.files["defs.r"] = "define(limit,10)\nif (a) b = 1\n";
    files.files["inc"] = "z = 2\n";
    auto run = translate_keeping_files("if (c) d = limit\ninclude inc\n", files, "defs.r");
    // Labels go on counting from the definitions file into the input.
    EXPECT_EQ(run.result.output, lines({"      IF(.NOT.(A))GOTO 23000", "      B = 1",
                                        "23000 CONTINUE", "      IF(.NOT.(C))GOTO 23002",
                                        "      D = 10", "23002 CONTINUE", "      Z = 2"}));
    EXPECT_EQ(run.result.status, 0);
    const std::vector<std::pair<int, std::string>> opened{
        {15, "in.r"}, {16, "out.f"}, {20, "defs.r"}, {20, "inc"}};
    EXPECT_EQ(run.files.opened, opened);
}

// The include takes the same slot 20 as in the test above, and the empty name leads to no attempt
// to open anything.
TEST(StandardDefinitions, WithoutADefinitionsFileTheFirstIncludeIsOnSlot20) {
    MemoryFileSlots files;
    files.files["inc"] = "z = 2\n";
    auto run = translate_keeping_files("include inc\n", files, "");
    EXPECT_EQ(run.result.output, lines({"      Z = 2"}));
    const std::vector<std::pair<int, std::string>> opened{{15, "in.r"}, {16, "out.f"}, {20, "inc"}};
    EXPECT_EQ(run.files.opened, opened);
}

TEST(StandardDefinitions, ErrorsInTheDefinitionsFileCarryNoFileName) {
    MemoryFileSlots files;
    files.files["defs.r"] = "x = 1\n}\n";
    auto r = translate("y = 2\n", files, "defs.r");
    EXPECT_EQ(r.output,
              lines({"      X = 1", "error at line 2: ILLEGAL RIGHT BRACE.", "      Y = 2"}));
    EXPECT_EQ(r.status, 1);
}

// The message goes into the output file and the console stays empty. The status is 1, not the 2 of
// a missing main input, because the run goes on.
TEST(StandardDefinitions, MissingFileIsReportedAndTheInputStillTranslated) {
    auto r = translate("x = 1\n", {}, "defs.r");
    EXPECT_EQ(r.output, lines({"CAN'T OPEN STANDARD DEFINITIONS FILE.", "      X = 1"}));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.console, "");
}

// The name given has 26 letters and the file exists only under the first 20, a to t. That n
// becomes 5 proves that the shortened name was opened.
TEST(StandardDefinitions, NameIsCutTo20Characters) {
    MemoryFileSlots files;
    files.files["abcdefghijklmnopqrst"] = "define(n,5)\n";
    auto r = translate("x = n\n", files, "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(r.output, lines({"      X = 5"}));
    EXPECT_EQ(r.status, 0);
}

// ---- the built program ----

struct BinaryCase {
    // Serves as the test's name, under the same limits as in ReplyCase.
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // created before the run
    std::string dialogue;                                    // standard input
    int status;
    const char* output_name;  // the output file to look at
    // When false, the file must be absent and the output field is not looked at.
    bool output_exists;
    std::string output;
    std::string stderr_text;  // all of standard error; empty: nothing, and both prompts on stdout
};
void PrintTo(const BinaryCase& c, std::ostream* os) {
    *os << c.what;
}

// Runs the built program as a separate process, which covers what the in-memory slots cannot: real
// files, real streams and the exit status.
class Binary : public ::testing::TestWithParam<BinaryCase> {};

TEST_P(Binary, RunsWithTheDialogueOnStandardInput) {
    const BinaryCase& c = GetParam();
    TempDir dir;
    for (const auto& [name, content] : c.files) dir.write(name, content);
    dir.write("dialogue.txt", c.dialogue);
    // PREPROCESSOR_BINARY is a string literal that the compiler joins with its neighbours. The cd
    // comes first so that the relative names in the dialogue refer to the temporary folder, and
    // the apostrophes keep blanks in either path from splitting the command.
    const std::string command =
        "cd '" + dir.path + "' && '" PREPROCESSOR_BINARY "' <dialogue.txt >stdout.txt 2>stderr.txt";
    // std::system returns a wait status, not the exit status: on Linux an exit with 2 comes back
    // as 512, so it has to be unpacked with the macros below.
    const int raw = std::system(command.c_str());
    // Must be an ASSERT, since WEXITSTATUS means something only after a normal exit.
    ASSERT_TRUE(WIFEXITED(raw)) << command;
    EXPECT_EQ(WEXITSTATUS(raw), c.status);
    EXPECT_EQ(dir.exists(c.output_name), c.output_exists);
    if (c.output_exists) {
        EXPECT_EQ(dir.read(c.output_name), c.output);
    }
    const std::string err = dir.read("stderr.txt");
    EXPECT_EQ(err, c.stderr_text);
    // Rows that expect console text skip this check, because a run that stops early need not have
    // shown both prompts.
    if (c.stderr_text.empty()) {
        EXPECT_EQ(dir.read("stdout.txt"), BOTH_PROMPTS);
    }
}

// The old out.f in the first row is there to catch a file that is overwritten but not shortened: a
// leftover tail would fail the exact comparison. In that row label 23000 marks the loop's test and
// 23001 its exit. FatalStopKeepsTheEarlierOutput shows that a fatal error in the source keeps what
// was translated before it, although the status is 2.
INSTANTIATE_TEST_SUITE_P(
    Program, Binary,
    ::testing::Values(
        BinaryCase{"CleanRunReplacesTheOldOutput",
                   {{"in.r", "while (i > 0) i = i - 1\n"},
                    {"out.f", "old contents, longer than the new ones, to be replaced\n"}},
                   "in.r\nout.f\n",
                   0,
                   "out.f",
                   true,
                   lines({"23000 IF(.NOT.(I .GT. 0))GOTO 23001", "      I = I - 1",
                          "      GOTO 23000", "23001 CONTINUE"}),
                   ""},
        BinaryCase{"RunWithAnError",
                   {{"in.r", "x = 1\n}\n"}},
                   "in.r\nout.f\n",
                   1,
                   "out.f",
                   true,
                   lines({"      X = 1", "error at line 2: ILLEGAL RIGHT BRACE."}),
                   ""},
        BinaryCase{"FatalStopKeepsTheEarlierOutput",
                   {{"in.r", "x = 1\ndefine(1,y)\nz = 2\n"}},
                   "in.r\nout.f\n",
                   2,
                   "out.f",
                   true,
                   lines({"      X = 1", "error at line 2: NON-ALPHANUMERIC NAME."}),
                   ""},
        // Reading back the file being written would never end: the include is refused, also
        // when the output file is named another way.
        BinaryCase{"IncludeOfTheOutputFileIsRefused",
                   {{"in.r", "x = 1\ninclude out.f\ninclude \"./out.f\"\ny = 2\n"}},
                   "in.r\nout.f\n",
                   1,
                   "out.f",
                   true,
                   lines({"      X = 1", "error at line 2: CAN'T OPEN INCLUDE.",
                          "error at line 3: CAN'T OPEN INCLUDE.", "      Y = 2"}),
                   ""},
        BinaryCase{"QuotedNamesWithBlanks",
                   {{"my in.r", "x = 1\n"}},
                   "  'my in.r'\n\"my out.f\"\n",
                   0,
                   "my out.f",
                   true,
                   lines({"      X = 1"}),
                   ""},
        BinaryCase{"MissingInputFile",
                   {},
                   "nothere.r\nout.f\n",
                   2,
                   "out.f",
                   false,
                   "",
                   "preprocessor: cannot open input file 'nothere.r': No such file or directory\n"},
        BinaryCase{"OutputFileNotCreatable",
                   {{"in.r", "x = 1\n"}},
                   "in.r\n'no/such/dir/out.f'\n",  // quoted: a slash ends a plain name
                   2,
                   "no/such/dir/out.f",
                   false,
                   "",
                   "preprocessor: cannot create output file 'no/such/dir/out.f': No such file or "
                   "directory\n"},
        BinaryCase{"StandardInputEndsBeforeTheSecondName",
                   {{"in.r", "x = 1\n"}},
                   "in.r\n",
                   2,
                   "out.f",
                   false,
                   "",
                   "\npreprocessor: standard input ended before the output file name\n"}),
    [](const auto& info) { return std::string(info.param.what); });

// One Translator runs twice in one process: the second run translates as a fresh translator
// would. Nothing of the first (its error count, its definitions, its labels, its file slots)
// carries over.
TEST(Translator, SecondRunStartsAfresh) {
    MemoryFileSlots files;
    // Leaves something behind of each kind: a definition of X, a used label and an error count of
    // 1. The condition's small x is not replaced by 7, so macro names are matched by case before
    // the output is put in capitals.
    files.files["a.r"] = "define(X,7)\nif (x) y = X\n}\n";
    files.files["b.r"] = "if (x) y = X\n";
    auto t = std::make_unique<Translator>(files, "");
    std::ostringstream err;
    EXPECT_EQ(t->run("a.r", "a.f", err), 1);
    EXPECT_EQ(files.files["a.f"],
              lines({"      IF(.NOT.(X))GOTO 23000", "      Y = 7", "23000 CONTINUE",
                     "error at line 3: ILLEGAL RIGHT BRACE."}));
    // Status 0, Y = X and label 23000 show in turn that the error count, the definition and the
    // label counter were reset.
    EXPECT_EQ(t->run("b.r", "b.f", err), 0);
    EXPECT_EQ(files.files["b.f"],
              lines({"      IF(.NOT.(X))GOTO 23000", "      Y = X", "23000 CONTINUE"}));
    // Errors in the source go to the output file, so the console stays empty even for the first
    // run.
    EXPECT_EQ(err.str(), "");
}

// The names a run hands its stages stay valid after it, though the dialogue's settings were a
// temporary: a report made later still names the main input.
TEST(Translator, NamesOfARunOutliveItsSettings) {
    MemoryFileSlots files;
    // Long enough that common string classes keep the text on the heap and not inside the object.
    // A name that pointed to a freed string would then be likely to show up as damaged text.
    const std::string input = "a-main-input-with-a-long-name.r";
    files.files[input] = "x = 1\n";
    auto t = std::make_unique<Translator>(files, "");
    std::ostringstream err;
    EXPECT_EQ(t->run(input, "an-output-with-a-long-name.f", err), 0);
    // The new 64-character string may take over memory that the run released, which makes a stale
    // name visible in the report below.
    std::string(64, '-').swap(files.files["other"]);  // heap traffic after the run
    TextSink sink(err);
    // The report goes through the sink to err, in the form with file, line and column. The run
    // wrote nothing to err, so the comparison below sees this report alone.
    t->diag().set_sink(&sink);
    t->diag().console_warning("LATE.");
    // At the place of the last statement read, x on line 1, with its line and caret.
    EXPECT_EQ(err.str(), input + ":1:1: warning: LATE.\n    1 | x = 1\n      | ^\n");
}

}  // namespace
}  // namespace pp
