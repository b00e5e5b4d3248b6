// The command line through the built program: every option, every usage error, the standard
// streams, and the reports on standard error.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/test_support.h"

namespace pp {
namespace {

using test::lines;
using test::TempDir;

// Carries the result of one run from run_in to the checks of a test. The tests below build a
// folder, run the built program there through the shell, and compare exit status and both streams
// as whole strings, so one extra or missing line anywhere fails a case. Option cases and usage
// errors are tables: one test body serves all rows of its table, and a new case is normally a new
// row.
struct Outcome {
    // Stays -1 unless the run ended by a normal exit. An exit status lies between 0 and 255, so -1
    // can match no expected status.
    int status = -1;
    std::string out, err;
};

// Runs the program in `dir` with the arguments (a shell word list), standard input from the
// file `stdin_name` (empty: /dev/null).
Outcome run_in(const TempDir& dir, const std::string& arguments,
               const std::string& stdin_name = "") {
    // A command line longer than one argument of the shell may be (thousands of definitions)
    // is read from a file and split into its words there.
    std::string words = arguments;
    // std::system hands the whole command to the shell as one argument, and Linux limits a single
    // argument to 128 KiB (131072 bytes). The threshold of 100000 leaves room for the folder, the
    // program path and the redirections added below.
    if (arguments.size() > 100000) {
        // The file lands in the same folder as the files of the case, as do stdout.txt and
        // stderr.txt, so a case must not use these three names for files of its own.
        dir.write("arguments.txt", arguments);
        // The shell splits the text that cat prints at blanks and line ends, but does not
        // interpret quotes in it. An argument list over the threshold must therefore need no
        // quoting: -D 'a b=2' would arrive as two words with the quote marks still in them. Each
        // resulting word is an argument of its own, so the limit on one argument then applies to
        // each word alone.
        words = "$(cat arguments.txt)";
    }
    // The redirections belong to the program and are opened after the cd, so the stream files and
    // the names in arguments are all relative to the test folder. That is why reports can be
    // expected to say in.r and not a path that changes from run to run. The folder and program
    // path stand in single quotes, while stdin_name is unquoted and must be a plain word.
    const std::string command = "cd '" + dir.path + "' && '" PREPROCESSOR_BINARY "' " + words +
                                " <" + (stdin_name.empty() ? "/dev/null" : stdin_name) +
                                " >stdout.txt 2>stderr.txt";
    // Waits for the shell to end, so both output files are complete when they are read below.
    const int raw = std::system(command.c_str());
    Outcome o;
    // The value from std::system is a wait status, not the exit status: on Linux an exit with 1
    // comes back as 256. WEXITSTATUS has a meaning only when WIFEXITED holds, hence the test in
    // front of it.
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    o.out = dir.read("stdout.txt");
    o.err = dir.read("stderr.txt");
    return o;
}

// One row of the option table. The rows are filled by position, and several neighbouring fields
// are strings, so a value in the wrong place still compiles; keep the order of the fields and of
// the rows in step.
struct OptionCase {
    // Also becomes the last part of the test's name, where GoogleTest takes only letters, digits
    // and underscores and wants no name twice in one suite.
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // created before the run
    // Goes to the shell as it stands, so a value with blanks or parentheses needs shell quotes:
    // 'm=f(a, (b))' reaches the program as one argument without the quote marks.
    std::string arguments;
    std::string stdin_name;  // a file of `files` for standard input, or none
    // In the rows below, 0 is a translation without errors, 1 one whose source had errors (its
    // output is still written), and 2 a run that was refused, for an unknown option or a file that
    // cannot be opened.
    int status;
    std::string out;       // standard output, whole
    std::string err;       // standard error, whole
    std::string out_file;  // a file whose content is checked afterwards (empty: none)
    // Compared only when out_file names a file; with an empty out_file this text is ignored.
    std::string out_file_content;
};
// GoogleTest finds this overload through the namespace of OptionCase and uses it to show the
// parameter of a failed case. It must stay in that namespace; otherwise the failure shows a dump
// of the struct's bytes instead of the case name.
void PrintTo(const OptionCase& c, std::ostream* os) {
    *os << c.what;
}

// Adds nothing to the GoogleTest base; it exists to bind the test body below to the table that is
// instantiated under the same name.
class Option : public ::testing::TestWithParam<OptionCase> {};

// Creates the files of the row, runs the program once, then checks status, both streams and, if
// named, one output file. The stream checks are EXPECTs, so one failing run shows all its
// differences together, and a wrong status appears next to the error text that explains it.
TEST_P(Option, DoesWhatItSays) {
    const OptionCase& c = GetParam();
    TempDir dir;
    for (const auto& [name, content] : c.files) {
        // Names such as one/defs need their folder before the file can be written. For a plain
        // name like in.r the parent is the test folder itself, which exists already, and the call
        // then changes nothing.
        std::filesystem::create_directories(
            std::filesystem::path(dir.path + "/" + name).parent_path());
        dir.write(name, content);
    }
    Outcome o = run_in(dir, c.arguments, c.stdin_name);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(o.err, c.err);
    if (!c.out_file.empty()) {
        // ASSERT ends the test here when the file was not made, so the next line does not read a
        // file that is not there.
        ASSERT_TRUE(dir.exists(c.out_file));
        EXPECT_EQ(dir.read(c.out_file), c.out_file_content);
    }
}

// A small program shared by the rows that test where input and output go rather than how a
// statement is translated.
const std::string SOURCE = "if (a == b) c = d\n";
// The whole expected output for SOURCE: the condition is negated to jump over the assignment, and
// the first generated label is 23000. A change in how an if is written breaks all rows that use
// this constant.
const std::string TRANSLATION =
    lines({"      IF(.NOT.(A .EQ. B))GOTO 23000", "      C = D", "23000 CONTINUE"});

// The lambda at the end names each test after its row, as in
// CommandLine/Option.DoesWhatItSays/DefineWithValue, which is the name to give a test filter to
// run one row alone.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, Option,
    ::testing::Values(
        OptionCase{
            "InputToStandardOutput", {{"in.r", SOURCE}}, "in.r", "", 0, TRANSLATION, "", "", ""},
        OptionCase{"DashReadsStandardInput",
                   {{"src.txt", SOURCE}},
                   "-",
                   "src.txt",
                   0,
                   TRANSLATION,
                   "",
                   "",
                   ""},
        // A line of 10000 columns is read whole with the longest line length, and without a
        // warning; the default reads 132 of them and says so; a short length cuts sooner.
        OptionCase{"LongestLineLengthReadsTheWholeLine",
                   {{"in.r", "x = " + std::string(9995, '1') + "2\n"}},
                   "--line-length=10000 in.r",
                   "",
                   0,
                   [] {
                       // The source line has 4 + 9995 + 1 = 10000 columns, exactly the length
                       // asked for. The closing 2 differs from the ones before it, so losing just
                       // the last column would be seen.
                       const std::string text = "X = " + std::string(9995, '1') + "2";
                       std::string out;
                       // A fixed-form Fortran record holds its statement in columns 7 to 72, which
                       // is 66 characters; a mark in column 6 makes it a continuation. The 10000
                       // characters need 152 records: 151 full ones take 9966 characters and the
                       // last holds the remaining 34.
                       for (std::size_t at = 0; at < text.size(); at += 66)
                           out += (at == 0 ? "      " : "     *") + text.substr(at, 66) + "\n";
                       return out;
                   }(),
                   "",
                   "",
                   ""},
        OptionCase{
            "DefaultLineLengthIs132",
            {{"in.r", "x = " + std::string(127, '1') + "2" + "3\n"}},
            "in.r",
            "",
            0,
            lines({"      X = " + std::string(62, '1'), "     *" + std::string(65, '1') + "2"}),
            // The 132 columns read, and the caret under the first one dropped.
            lines({"in.r:1:133: warning: characters after column 132 are ignored",
                   "    1 | x = " + std::string(127, '1') + "2",
                   "      | " + std::string(132, ' ') + "^"}),
            "",
            ""},
        OptionCase{"ShortLineLength",
                   {{"in.r", "x = 12345\n"}},
                   "--line-length 7 in.r",
                   "",
                   0,
                   lines({"      X = 123"}),
                   lines({"in.r:1:8: warning: characters after column 7 are ignored",
                          "    1 | x = 123", "      |        ^"}),
                   "",
                   ""},
        // Ten thousand definitions fit the table, and the last one given is in force.
        OptionCase{"TenThousandDefinitions",
                   {{"in.r", "x = d1 + d10000\n"}},
                   [] {
                       // The list comes to 137792 characters, so this row also takes the path
                       // through arguments.txt in run_in. It can do so because no definition here
                       // needs quotes.
                       std::string a;
                       // Each name gets its own number as value, so the expected 1 + 10000 shows
                       // that the first and the last definition both survived, and that d1 is not
                       // confused with the longer names that begin with it.
                       for (int i = 1; i <= 10000; ++i)
                           a += "-D d" + std::to_string(i) + "=" + std::to_string(i) + " ";
                       return a + "in.r";
                   }(),
                   "",
                   0,
                   lines({"      X = 1 + 10000"}),
                   "",
                   "",
                   ""},
        OptionCase{"OutputFileIsReplaced",
                   {{"in.r", SOURCE}, {"out.f", "an old output, longer than the new one\n"}},
                   "-o out.f in.r",
                   "",
                   0,
                   "",
                   "",
                   "out.f",
                   TRANSLATION},
        OptionCase{"LongOutputOption",
                   {{"in.r", SOURCE}},
                   "in.r --output=out.f",
                   "",
                   0,
                   "",
                   "",
                   "out.f",
                   TRANSLATION},
        OptionCase{"OutputDashIsStandardOutput",
                   {{"in.r", SOURCE}},
                   "-o - in.r",
                   "",
                   0,
                   TRANSLATION,
                   "",
                   "",
                   ""},
        OptionCase{"DefineWithValue",
                   {{"in.r", "x = n\n"}},
                   "-D n=10 in.r",
                   "",
                   0,
                   lines({"      X = 10"}),
                   "",
                   "",
                   ""},
        OptionCase{"DefineWithoutValueIsEmpty",
                   {{"in.r", "x = f(n)\nifdef(n,y = 2)\n"}},
                   "-Dn in.r",
                   "",
                   0,
                   lines({"      X = F()", "      Y = 2"}),
                   "",
                   "",
                   ""},
        OptionCase{"LaterDefineHidesEarlier",
                   {{"in.r", "x = n m\n"}},
                   "--define n=1 --define=n=2 -D 'm=f(a, (b))' in.r",
                   "",
                   0,
                   lines({"      X = 2 F(A, (B))"}),
                   "",
                   "",
                   ""},
        // A definition shifts no line: the error is still on line 1.
        // The source line and caret under a report, turned off as compilers spell it, or by
        // the long option; the last of -f's two values wins.
        OptionCase{"NoCaret",
                   {{"in.r", "x = 1;  }\n"}},
                   "-fno-diagnostics-show-caret in.r",
                   "",
                   1,
                   lines({"      X = 1", "error at line 1: ILLEGAL RIGHT BRACE."}),
                   "in.r:1:9: error: ILLEGAL RIGHT BRACE.\n",
                   "",
                   ""},
        OptionCase{"NoCaretLong",
                   {{"in.r", "x = 1;  }\n"}},
                   "--no-diagnostics-show-caret in.r",
                   "",
                   1,
                   lines({"      X = 1", "error at line 1: ILLEGAL RIGHT BRACE."}),
                   "in.r:1:9: error: ILLEGAL RIGHT BRACE.\n",
                   "",
                   ""},
        OptionCase{"CaretAgain",
                   {{"in.r", "x = 1;  }\n"}},
                   "-fno-diagnostics-show-caret -fdiagnostics-show-caret in.r",
                   "",
                   1,
                   lines({"      X = 1", "error at line 1: ILLEGAL RIGHT BRACE."}),
                   lines({"in.r:1:9: error: ILLEGAL RIGHT BRACE.", "    1 | x = 1;  }",
                          "      |         ^"}),
                   "",
                   ""},
        OptionCase{"UnknownF",
                   {{"in.r", "x = 1\n"}},
                   "-fcolor in.r",
                   "",
                   2,
                   "",
                   "preprocessor: unknown option '-fcolor' (see 'preprocessor --help')\n",
                   "",
                   ""},
        OptionCase{"DefineKeepsLineNumbers",
                   {{"in.r", "}\n"}},
                   "-D n=1 in.r",
                   "",
                   1,
                   lines({"error at line 1: ILLEGAL RIGHT BRACE."}),
                   lines({"in.r:1:1: error: ILLEGAL RIGHT BRACE.", "    1 | }", "      | ^"}),
                   "",
                   ""},
        OptionCase{"IncludeFoldersInOrder",
                   {{"in.r", "include defs\ninclude more\n"},
                    {"one/defs", "a = 1\n"},
                    {"two/defs", "b = 1\n"},
                    {"two/more", "c = 1\n"}},
                   "-I one --include-dir two in.r",
                   "",
                   0,
                   lines({"      A = 1", "      C = 1"}),
                   "",
                   "",
                   ""},
        OptionCase{"StandardDefinitionsFile",
                   {{"in.r", "x = n\n"}, {"defs/std.r", "define(n,5)\n"}},
                   "--std-defs defs/std.r in.r",
                   "",
                   0,
                   lines({"      X = 5"}),
                   "",
                   "",
                   ""},
        // A definitions file named here is a file the run needs: one that cannot be opened stops
        // the run before anything is written.
        OptionCase{"StandardDefinitionsFileMissing",
                   {{"in.r", "x = 1\n"}},
                   "--std-defs nothere.r in.r",
                   "",
                   2,
                   "",
                   "preprocessor: cannot open standard definitions file 'nothere.r': No such file "
                   "or directory\n",
                   "",
                   ""},
        OptionCase{"NoStandardDefinitions",
                   {{"in.r", "x = 1\n"}},
                   "--no-std-defs in.r",
                   "",
                   0,
                   lines({"      X = 1"}),
                   "",
                   "",
                   ""},
        OptionCase{"QuietShowsNoReports",
                   {{"in.r", "}\n"}},
                   "-q in.r",
                   "",
                   1,
                   lines({"error at line 1: ILLEGAL RIGHT BRACE."}),
                   "",
                   "",
                   ""},
        OptionCase{"LongQuiet",
                   {{"in.r", "}\n"}},
                   "in.r --quiet",
                   "",
                   1,
                   lines({"error at line 1: ILLEGAL RIGHT BRACE."}),
                   "",
                   "",
                   ""},
        OptionCase{"QuietStillNamesAMissingInput",
                   {},
                   "-q gone.r",
                   "",
                   2,
                   "",
                   "preprocessor: cannot open input file 'gone.r': No such file or directory\n",
                   "",
                   ""},
        OptionCase{"StandardInputIsNamedInReports",
                   {{"src.txt", "x = 1\n}\n"}},
                   "-",
                   "src.txt",
                   1,
                   lines({"      X = 1", "error at line 2: ILLEGAL RIGHT BRACE."}),
                   lines({"<stdin>:2:1: error: ILLEGAL RIGHT BRACE.", "    2 | }", "      | ^"}),
                   "",
                   ""},
        OptionCase{"VersionFromTheBuild",
                   {},
                   "--version",
                   "",
                   0,
                   "preprocessor " PROJECT_VERSION "\n",
                   "",
                   "",
                   ""},
        OptionCase{"CharacterConstants",
                   {{"in.r", "x = 'It''s' // \"q'\"\n"}},
                   "--character-constants in.r",
                   "",
                   0,
                   lines({"      X = 'It''s' // 'q'''"}),
                   "",
                   "",
                   ""},
        OptionCase{"LineMarkers",
                   {{"in.r", "\nx = 1; y = 2\n"}},
                   "--line-markers in.r",
                   "",
                   0,
                   lines({"# 2 \"in.r\"", "      X = 1", "# 2 \"in.r\"", "      Y = 2"}),
                   "",
                   "",
                   ""},
        OptionCase{"LineMarkersNameStandardInputAsReportsDo",
                   {{"src.txt", "x = 1\n"}},
                   "--line-markers -",
                   "src.txt",
                   0,
                   lines({"# 1 \"<stdin>\"", "      X = 1"}),
                   "",
                   "",
                   ""},
        OptionCase{"DepfileNamesTheIncludedFilesAsOpened",
                   {{"in.r", "include a.inc\n"}, {"inc/a.inc", "y = 2\n"}},
                   "--depfile out.d -I inc -o out.f in.r",
                   "",
                   0,
                   "",
                   "",
                   "out.d",
                   "out.f: in.r inc/a.inc\n\ninc/a.inc:\n"},
        OptionCase{"DepfileAlsoAfterErrors",
                   {{"in.r", "}\n"}},
                   "-o out.f --depfile=out.d in.r",
                   "",
                   1,
                   "",
                   lines({"in.r:1:1: error: ILLEGAL RIGHT BRACE.", "    1 | }", "      | ^"}),
                   "out.d",
                   "out.f: in.r\n"},
        OptionCase{"DepfileOfStandardInputListsOnlyIncludes",
                   {{"src.txt", "include a.inc\n"}, {"a.inc", "y = 2\n"}},
                   "--depfile out.d -o out.f -",
                   "src.txt",
                   0,
                   "",
                   "",
                   "out.d",
                   "out.f: a.inc\n\na.inc:\n"}),
    [](const auto& info) { return std::string(info.param.what); });

// Looks for each listed option at the start of a line, for both spellings of the help option. An
// option added to the program is not covered until its line is added to the list here.
TEST(Help, ListsEveryOptionOnALineOfItsOwn) {
    TempDir dir;
    for (const char* flag : {"-h", "--help"}) {
        Outcome o = run_in(dir, flag);
        EXPECT_EQ(o.status, 0) << flag;
        EXPECT_EQ(o.err, "") << flag;
        // Compares the first line alone; without any line end, find gives npos and substr then
        // yields the whole output, so the comparison still works and fails with the full text
        // shown.
        EXPECT_EQ(o.out.substr(0, o.out.find('\n')), "Usage: preprocessor [OPTION]... INPUT");
        // The leading line end in each string ties the option to the start of a line, and the
        // closing blank ties it to the end of its name or value word. Mentioning an option inside
        // another one's description therefore does not count, while changing the indentation of
        // the help text makes these searches fail.
        for (const char* option :
             {"\n  -o, --output FILE ", "\n  -D, --define NAME=VALUE ",
              "\n  -I, --include-dir DIR ", "\n      --std-defs FILE ", "\n      --no-std-defs ",
              "\n  -q, --quiet ", "\n      --depfile FILE ", "\n      --line-markers ",
              "\n      --character-constants ", "\n      --keep-unchanged ", "\n  -h, --help ",
              "\n      --version "})
            EXPECT_NE(o.out.find(option), std::string::npos) << option;
    }
}

// Help and version that cannot be written are no success: as for any output, status 2 and a line
// on standard error.
TEST(HelpAndVersion, ThatCannotBeWrittenFail) {
    TempDir dir;
    for (const char* flag : {"--help", "--version"}) {
        // The command is built here because run_in sends standard output to a file. Linux lets
        // /dev/full be opened like any file but fails each write with "no space left". With
        // buffered output that failure may appear only at the flush, so a program that does not
        // check the flush would end with 0.
        const std::string command = "cd '" + dir.path + "' && '" PREPROCESSOR_BINARY "' " + flag +
                                    " >/dev/full 2>stderr.txt";
        const int raw = std::system(command.c_str());
        // ASSERT, since the exit status read on the next line means nothing if the shell did not
        // end normally.
        ASSERT_TRUE(WIFEXITED(raw)) << flag;
        EXPECT_EQ(WEXITSTATUS(raw), 2) << flag;
        // The message names the stream and has no hint to --help, unlike the usage errors further
        // down, because the arguments were right.
        EXPECT_EQ(dir.read("stderr.txt"), "preprocessor: cannot write <stdout>\n") << flag;
    }
}

// A reader that left before the help or the version came (a closed pipe) wanted no more: status
// 2, as for a translation, and no message. The reader is gone before the program starts writing.
TEST(HelpAndVersion, ToAReaderThatLeftEndQuietly) {
    TempDir dir;
    for (const char* flag : {"--help", "--version"}) {
        // The pipe binds tighter than &&, so the shell changes folder first and then starts both
        // sides of the pipe there. The reader, ":", ends at once without reading, and the 0.3
        // seconds give it time to be gone. The status of a pipeline is that of its last command,
        // here always the 0 of ":", so the program's own status is saved to status.txt within the
        // braces.
        const std::string command = "cd '" + dir.path +
                                    "' && { sleep 0.3; '" PREPROCESSOR_BINARY "' " + flag +
                                    " 2>stderr.txt; echo $? >status.txt; } | :";
        const int raw = std::system(command.c_str());
        // Tells only that the shell itself ended normally; the program's result is in status.txt.
        ASSERT_TRUE(WIFEXITED(raw)) << flag;
        // A program killed by the broken-pipe signal would leave 141 here, which is 128 plus
        // signal 13. The expected 2 therefore shows that it noticed the failed write and ended by
        // itself.
        EXPECT_EQ(dir.read("status.txt"), "2\n") << flag;
        EXPECT_EQ(dir.read("stderr.txt"), "") << flag;
    }
}

// One row of the usage error table. Status, standard output and the untouched files are the same
// for all rows, so a row holds just the arguments and the message.
struct UsageCase {
    const char* what;
    // Should name new.f or out.f as the file to be written, as these are the two names the test
    // watches; another name would go unchecked.
    std::string arguments;
    // Holds the middle of the line only: the test adds "preprocessor: " in front and the hint to
    // --help behind. Shell quotes are gone by then, so -D 'a b=2' is reported as -D a b=2.
    std::string message;  // the one line on standard error
};
void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.what;
}

// Binds the usage error test to its own table; like Option above, it holds no state.
class UsageError : public ::testing::TestWithParam<UsageCase> {};

// One line naming the problem, status 2, nothing on standard output, no file touched.
TEST_P(UsageError, OneLineStatus2AndNoFileTouched) {
    // Both inputs are valid sources, so a refusal can only come from the arguments. The second
    // one, b.r, serves the row that gives two inputs.
    TempDir dir;
    dir.write("in.r", "x = 1\n");
    dir.write("b.r", "y = 1\n");
    // Known old content shows whether a refused run opened this file for writing, since opening it
    // that way would already have emptied it.
    dir.write("out.f", "old\n");
    Outcome o = run_in(dir, GetParam().arguments);
    EXPECT_EQ(o.status, 2);
    // The whole of standard error is compared, so a second message, or a report from a translation
    // that had started after all, fails the row.
    EXPECT_EQ(o.err, "preprocessor: " + GetParam().message + " (see 'preprocessor --help')\n");
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(dir.read("out.f"), "old\n");
    // The file new.f is never created by the test, so its presence would mean that the program
    // opened its output or depfile before it had checked all arguments.
    EXPECT_FALSE(dir.exists("new.f"));
}

// The rows at a limit are built from the capacity constants and go one step past it: a name of
// TOKEN_CAPACITY - 1 characters where TOKEN_CAPACITY - 2 are allowed, or a value of
// DEFINITION_CAPACITY where one less is allowed. They follow when a constant changes, but the rows
// for a full table also spell out numbers in their messages, which must then be changed by hand.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, UsageError,
    ::testing::Values(
        UsageCase{"UnknownLongOption", "--fast -o new.f in.r", "unknown option '--fast'"},
        UsageCase{"UnknownShortOption", "-x -o new.f in.r", "unknown option '-x'"},
        UsageCase{"MissingOutputName", "in.r -o", "option --output needs a value"},
        UsageCase{"MissingDefinition", "-o new.f in.r -D", "option --define needs a value"},
        UsageCase{"MissingIncludeFolder", "-o new.f in.r --include-dir",
                  "option --include-dir needs a value"},
        UsageCase{"MissingStdDefsName", "-o new.f in.r --std-defs",
                  "option --std-defs needs a value"},
        UsageCase{"TwoOutputs", "-o new.f -o out.f in.r", "option --output given more than once"},
        UsageCase{"TwoInputs", "-o new.f in.r b.r", "more than one input: 'in.r' and 'b.r'"},
        UsageCase{"NoInput", "-q -o new.f", "no input file given"},
        UsageCase{"StdDefsAndNoStdDefs", "--std-defs in.r --no-std-defs -o new.f in.r",
                  "--std-defs excludes --no-std-defs"},
        UsageCase{"DefinitionNameNotAWord", "-D 1x=2 -o new.f in.r",
                  "-D 1x=2: '1x' is not a name (a letter, then letters, digits, '.' or '_')"},
        UsageCase{"DefinitionNameWithABlank", "-D 'a b=2' -o new.f in.r",
                  "-D a b=2: 'a b' is not a name (a letter, then letters, digits, '.' or '_')"},
        UsageCase{"DefinitionWithoutName", "-D =2 -o new.f in.r",
                  "-D =2: '' is not a name (a letter, then letters, digits, '.' or '_')"},
        UsageCase{"DefinitionNameTooLong",
                  "-D " + std::string(TOKEN_CAPACITY - 1, 'n') + " -o new.f in.r",
                  "-D " + std::string(TOKEN_CAPACITY - 1, 'n') + ": the name '" +
                      std::string(TOKEN_CAPACITY - 1, 'n') + "' is longer than " +
                      std::to_string(TOKEN_CAPACITY - 2) + " characters"},
        UsageCase{"DefinitionOpensAParenthesis", "-D 'f=g(x' -o new.f in.r",
                  "-D f=g(x: the value of 'f' has an unbalanced parenthesis"},
        UsageCase{"DefinitionClosesAParenthesis", "-D 'f=x)(' -o new.f in.r",
                  "-D f=x)(: the value of 'f' has an unbalanced parenthesis"},
        UsageCase{
            "DefinitionTooLong", "-D f=" + std::string(DEFINITION_CAPACITY, 'v') + " -o new.f in.r",
            "-D f=" + std::string(DEFINITION_CAPACITY, 'v') + ": the value of 'f' is longer than " +
                std::to_string(DEFINITION_CAPACITY - 1) + " characters"},
        UsageCase{"LineLengthZero", "--line-length=0 -o new.f in.r",
                  "option --line-length needs a number of columns from 1 to 10000, not '0'"},
        UsageCase{"LineLengthPastTheLongest", "--line-length 10001 -o new.f in.r",
                  "option --line-length needs a number of columns from 1 to 10000, not '10001'"},
        UsageCase{"LineLengthNotANumber", "--line-length=80c -o new.f in.r",
                  "option --line-length needs a number of columns from 1 to 10000, not '80c'"},
        // The 16 built-ins and 65520 given definitions fill the table's entries: the next one
        // finds no room, and the run does not start.
        UsageCase{"DefinitionsPastTheTable",
                  [] {
                      std::string a;
                      // With a table of 65536 entries the loop ends at 65536 - 16 + 1 = 65521, and
                      // the message must name exactly that definition, d65521. If the number of
                      // built-in macros changes, the 16 here and the name in the message both have
                      // to change.
                      for (int i = 1; i <= DEF_ENTRY_CAPACITY - 16 + 1; ++i)
                          a += "-D d" + std::to_string(i) + " ";
                      return a + "-o new.f in.r";
                  }(),
                  "-D d65521: the definition table is full (65536 definitions, 1048576 characters "
                  "of names and values, the built-in macros included)"},
        // With the built-ins' 142 places, fifteen of the longest values fit into the pool (65539
        // places each, with a name of two); a sixteenth does not.
        UsageCase{"DefinitionValuesPastThePool",
                  [] {
                      std::string a;
                      // The remainder keeps each name at two characters, v0 to v9 and then v0 to
                      // v5 again, so the sixteenth definition is the v5 of the message. The names
                      // repeat, yet the pool still fills up: a later definition of a name does not
                      // reuse the room of the earlier one. After fifteen, 142 + 15 * 65539 =
                      // 983227 places are taken and 65349 are left, 190 too few for another.
                      for (int i = 0; i < 16; ++i)
                          a += "-D v" + std::to_string(i % 10) + "=" +
                               std::string(DEFINITION_CAPACITY - 1, 'v') + " ";
                      return a + "-o new.f in.r";
                  }(),
                  "-D v5=" + std::string(DEFINITION_CAPACITY - 1, 'v') +
                      ": the definition table is full (65536 definitions, 1048576 characters "
                      "of names and values, the built-in macros included)"},
        UsageCase{"DepfileWithoutOutputFile", "--depfile new.f in.r",
                  "option --depfile needs an output file (-o FILE)"},
        UsageCase{"DepfileWithStandardOutput", "--depfile new.f -o - in.r",
                  "option --depfile needs an output file (-o FILE)"},
        UsageCase{"MissingDepfileName", "-o new.f in.r --depfile",
                  "option --depfile needs a value"},
        UsageCase{"DepfileDash", "--depfile - -o new.f in.r", "option --depfile needs a file name"},
        // An empty value after '=' is no value: the next argument is not taken in its place
        // (out.f here would be overwritten, in.r read as a folder, a definition or a name).
        UsageCase{"EmptyOutputAfterEquals", "--output= out.f in.r",
                  "option --output needs a value"},
        UsageCase{"EmptyDefinitionAfterEquals", "--define= in.r -o new.f",
                  "option --define needs a value"},
        UsageCase{"EmptyIncludeFolderAfterEquals", "--include-dir= in.r -o new.f",
                  "option --include-dir needs a value"},
        UsageCase{"EmptyDepfileAfterEquals", "in.r --depfile= -o new.f",
                  "option --depfile needs a value"},
        UsageCase{"EmptyOutputName", "in.r -o ''", "option --output needs a file name"}),
    [](const auto& info) { return std::string(info.param.what); });

// The longest definitions a define holds are taken.
TEST(Definition, LongestNameAndValueAreAccepted) {
    TempDir dir;
    // This makes a name of 98 characters, and the value below has 2499. Together they stay far
    // below the threshold in run_in, so they are passed on the command line directly.
    const std::string name = "n" + std::string(97, 'x');
    dir.write("in.r", "x = 1\n");
    // The source never uses the name, so the test shows that the definition is accepted and leaves
    // the translation alone; it does not show the value being put in.
    Outcome o = run_in(dir, "-D " + name + "=" + std::string(2499, '1') + " in.r");
    // Standard error is added to the failure text because a refused definition would give its
    // reason there.
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, lines({"      X = 1"}));
    EXPECT_EQ(o.err, "");
}

}  // namespace
}  // namespace pp
