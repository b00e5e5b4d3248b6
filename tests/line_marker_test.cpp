// Line markers: a `# LINE "FILE"` line before each statement whose source line the compiler would
// not count on its own, never between the lines of one statement, and nothing else changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "tests/support/test_support.h"

namespace pp {
namespace {

using test::lines;

// One source text with the files it includes and the exact output wanted. The cases feed the
// parameterized test below, and a new case needs only a new entry in its list.
struct MarkerCase {
    // Also becomes the test's name in the suite, so it must be unique there and hold only letters,
    // digits and underscores, as googletest requires.
    const char* what;
    std::string source;                         // the input, "in.r"
    // Keyed by the name the include statement gives, capitals included, as in 'Outer.inc'. A key
    // "in.r" would be overwritten by the source itself.
    std::map<std::string, std::string> others;  // included files
    std::string expected;
};
// googletest finds this by argument lookup and shows the case's name when a test fails; without it
// the struct would be printed as raw bytes.
void PrintTo(const MarkerCase& c, std::ostream* os) {
    *os << c.what;
}

// Translates `source` as `input_name` with line markers on.
test::Translation translate(const std::string& source, MemoryFileSlots files = {},
                            const std::string& input_name = "in.r",
                            std::string_view std_defs_name = "") {
    // The set of files comes in by value, so the input is added to this call's own set. An entry
    // already standing under the same name is replaced.
    files.files[input_name] = source;
    Settings settings = dialogue_settings(input_name, "out.f", std_defs_name);
    settings.line_markers = true;
    return test::translate_with(settings, files);
}

class LineMarker : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(LineMarker, StandsWhereTheCompilersCountWouldDrift) {
    MemoryFileSlots files;
    for (const auto& [name, text] : GetParam().others) files.files[name] = text;
    // The whole output is compared, so a marker too many fails the case just as a missing one
    // does.
    EXPECT_EQ(translate(GetParam().source, files).output, GetParam().expected);
}

// 72 columns of source, 66 of them fill the first output line.
const std::string LONG_CALL = "call f(" + std::string(25, 'a') + ", " + std::string(25, 'b') +
                              ", " + std::string(10, 'c') + ")";

INSTANTIATE_TEST_SUITE_P(
    Sources, LineMarker,
    ::testing::Values(
        MarkerCase{"OneAtTheStartThenTheCountHolds",
                   lines({"x = 1", "y = 2"}),
                   {},
                   lines({"# 1 \"in.r\"", "      X = 1", "      Y = 2"})},
        MarkerCase{"BlankAndCommentLinesGiveNoOutput",
                   lines({"x = 1", "", "# a note", "y = 2"}),
                   {},
                   lines({"# 1 \"in.r\"", "      X = 1", "# 4 \"in.r\"", "      Y = 2"})},
        MarkerCase{"LeadingBlankLines",
                   lines({"", "", "x = 1"}),
                   {},
                   lines({"# 3 \"in.r\"", "      X = 1"})},
        MarkerCase{
            "SeveralStatementsOnOneLine",
            lines({"x = 1; y = 2", "z = 3"}),
            {},
            lines({"# 1 \"in.r\"", "      X = 1", "# 1 \"in.r\"", "      Y = 2", "      Z = 3"})},
        MarkerCase{"OneLineGivingSeveralStatements",
                   lines({"if (a) b = 1", "c = 2"}),
                   {},
                   lines({"# 1 \"in.r\"", "      IF(.NOT.(A))GOTO 23000", "# 1 \"in.r\"",
                          "      B = 1", "23000 CONTINUE", "# 2 \"in.r\"", "      C = 2"})},
        MarkerCase{"JumpsAndLabelsOfTheTranslatorGoOnTheCount",
                   lines({"while (i > 0)", "  i = i - 1", "x = 1"}),
                   {},
                   lines({"# 1 \"in.r\"", "23000 IF(.NOT.(I .GT. 0))GOTO 23001", "      I = I - 1",
                          "      GOTO 23000", "23001 CONTINUE", "# 3 \"in.r\"", "      X = 1"})},
        MarkerCase{"SourceStatementOverTwoLines",
                   lines({"call f(a,", "  b)", "x = 1"}),
                   {},
                   lines({"# 1 \"in.r\"", "      CALL F(A, B)", "# 3 \"in.r\"", "      X = 1"})},
        MarkerCase{
            "NeverBetweenTheLinesOfAContinuedStatement",
            lines({LONG_CALL, "x = 1"}),
            {},
            lines({"# 1 \"in.r\"",
                   "      CALL F(" + std::string(25, 'A') + ", " + std::string(25, 'B') + ", CCCCC",
                   "     *CCCCC)", "# 2 \"in.r\"", "      X = 1"})},
        MarkerCase{"ErrorLinesAreLinesOfTheOutputToo",
                   lines({"x = 1", "}", "y = 2"}),
                   {},
                   lines({"# 1 \"in.r\"", "      X = 1", "error at line 2: ILLEGAL RIGHT BRACE.",
                          "      Y = 2"})},
        MarkerCase{"LiteralContinuationLineGetsNone",
                   lines({"%      call f(a,", "", "%     *  b)", "x = 1"}),
                   {},
                   lines({"# 1 \"in.r\"", "      call f(a,", "     *  b)", "# 4 \"in.r\"",
                          "      X = 1"})},
        MarkerCase{"LiteralCommentLineGetsOne",
                   lines({"x = 1", "", "%c     note"}),
                   {},
                   lines({"# 1 \"in.r\"", "      X = 1", "# 3 \"in.r\"", "c     note"})},
        MarkerCase{"IncludeStartsAndEnds",
                   lines({"x = 1", "include inc", "y = 2"}),
                   {{"inc", lines({"a = 1", "b = 2"})}},
                   lines({"# 1 \"in.r\"", "      X = 1", "# 1 \"inc\"", "      A = 1",
                          "      B = 2", "# 3 \"in.r\"", "      Y = 2"})},
        MarkerCase{"NestedIncludesAndQuotedNames",
                   lines({"include 'Outer.inc'", "z = 3"}),
                   {{"Outer.inc", lines({"include inner", "b = 2"})}, {"inner", lines({"a = 1"})}},
                   lines({"# 1 \"inner\"", "      A = 1", "# 2 \"Outer.inc\"", "      B = 2",
                          "# 2 \"in.r\"", "      Z = 3"})},
        MarkerCase{"UntilOnALineOfItsOwn",
                   lines({"repeat {", "  x = x + 1", "}", "until (x > 5)", "y = 1"}),
                   {},
                   lines({"23000 CONTINUE", "# 2 \"in.r\"", "      X = X + 1", "# 4 \"in.r\"",
                          "23001 IF(.NOT.(X .GT. 5))GOTO 23000", "23002 CONTINUE", "# 5 \"in.r\"",
                          "      Y = 1"})},
        MarkerCase{"IncrementClauseBelongsToTheForLine",
                   lines({"for (i = 1; i < 3; i = i + 1) {", "  y = i", "}", "z = 1"}),
                   {},
                   lines({"# 1 \"in.r\"", "      I = 1", "# 1 \"in.r\"",
                          "23000 IF(.NOT.(I .LT. 3))GOTO 23002", "      Y = I", "# 1 \"in.r\"",
                          "23001 I = I + 1", "      GOTO 23000", "23002 CONTINUE", "      Z = 1"})},
        MarkerCase{"IncrementClausesOfNestedFors",
                   lines({"for (i = 1; i < 3; i = i + 1)", "  for (j = 1; j < 3; j = j + 2)",
                          "    x = i", "y = 1"}),
                   {},
                   lines({"# 1 \"in.r\"", "      I = 1", "# 1 \"in.r\"",
                          "23000 IF(.NOT.(I .LT. 3))GOTO 23002", "      J = 1", "# 2 \"in.r\"",
                          "23003 IF(.NOT.(J .LT. 3))GOTO 23005", "      X = I", "# 2 \"in.r\"",
                          "23004 J = J + 2", "      GOTO 23003", "23005 CONTINUE", "# 1 \"in.r\"",
                          "23001 I = I + 1", "      GOTO 23000", "23002 CONTINUE", "      Y = 1"})},
        MarkerCase{"IncrementClauseOfAnIncludedFor",
                   lines({"include loop.inc", "y = i", "z = 1"}),
                   {{"loop.inc", lines({"for (i = 1; i < 3;", "     i = i + 1)"})}},
                   lines({"# 1 \"loop.inc\"", "      I = 1", "# 1 \"loop.inc\"",
                          "23000 IF(.NOT.(I .LT. 3))GOTO 23002", "# 2 \"in.r\"", "      Y = I",
                          "# 2 \"loop.inc\"", "23001  I = I + 1", "      GOTO 23000",
                          "23002 CONTINUE", "# 3 \"in.r\"", "      Z = 1"})}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(LineMarker, DefinitionsFileThenInputEachNamedAsGiven) {
    MemoryFileSlots files;
    files.files["defs.r"] = lines({"define(N,5)", "d = N"});
    auto r = translate(lines({"x = 1"}), files, "in.r", "defs.r");
    EXPECT_EQ(r.output, lines({"# 2 \"defs.r\"", "      D = 5", "# 1 \"in.r\"", "      X = 1"}));
}

// In the marker each quote of the name becomes \" and each backslash \\, so that the closing quote
// can still be told from those inside the name. The blank and the slash stay as they are.
TEST(LineMarker, QuotesAndBackslashesOfTheNameAreEscaped) {
    auto r = translate(lines({"x = 1"}), {}, "src/my \"b\\c\".r");
    EXPECT_EQ(r.output, lines({"# 1 \"src/my \\\"b\\\\c\\\".r\"", "      X = 1"}));
}

// The name has 104 characters, more than the 72 columns at which a long statement is continued. A
// marker has no continuation form, so it must not be split like one.
TEST(LineMarker, LongNameStaysOnOneLine) {
    const std::string name = std::string(100, 'd') + "/x.r";
    auto r = translate(lines({"x = 1"}), {}, name);
    EXPECT_EQ(r.output, lines({"# 1 \"" + name + "\"", "      X = 1"}));
}

// Markers go with statements, not with source lines read: a comment and a definition write
// nothing, so there is no line to number.
TEST(LineMarker, SourceWithoutStatementsHasNone) {
    EXPECT_EQ(translate(lines({"# only a comment", "define(A, 1)"})).output, "");
}

// Every file of examples/, in memory.
MemoryFileSlots example_files() {
    MemoryFileSlots files;
    for (const auto& entry : std::filesystem::directory_iterator(EXAMPLES_DIR)) {
        // Binary mode keeps the bytes as they are on disk, with no change of line ends on any
        // platform.
        std::ifstream f(entry.path(), std::ios::binary);
        // Only the last part of the path is the key, so an example is opened by its bare name,
        // such as "primes.r", wherever the folder lies.
        files.files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(f),
                                                         std::istreambuf_iterator<char>()};
    }
    return files;
}

std::string translate_example(const std::string& input, bool markers, bool constants) {
    // The folder is loaded afresh for each run, so the marked and the plain translation start from
    // the same files.
    MemoryFileSlots files = example_files();
    Settings settings = dialogue_settings(input, "out.f", "");
    settings.line_markers = markers;
    settings.character_constants = constants;
    test::Translation r = test::translate_with(settings, files);
    // An EXPECT rather than an ASSERT, which can't be used in a function that returns a value.
    // After a failure the output is still returned and compared.
    EXPECT_EQ(r.status, 0) << r.console;
    return r.output;
}

// Drops each line that starts with "# " and keeps the others in order: a marker followed by "
// X = 1" leaves just that statement. The search from position 0 matches at the line start only, so
// "# " further along a line does no harm. A last line without a line end would gain one.
std::string without_markers(const std::string& text) {
    std::istringstream in(text);
    std::string line, kept;
    while (std::getline(in, line))
        if (line.rfind("# ", 0) != 0) kept += line + "\n";
    return kept;
}

class MarkedExample : public ::testing::TestWithParam<const char*> {};

TEST_P(MarkedExample, DiffersOnlyByTheMarkerLines) {
    const std::string input = std::string(GetParam()) + ".r";
    // Both settings of character_constants are tried, since the markers must leave either form of
    // the output alone.
    for (bool constants : {false, true}) {
        const std::string marked = translate_example(input, true, constants);
        // Shows that there are markers to take out. If the option did nothing, the comparison
        // after this one would pass without testing anything.
        EXPECT_NE(marked, without_markers(marked));
        EXPECT_EQ(without_markers(marked), translate_example(input, false, constants));
    }
}

// File names in examples/ without their ".r", used as test names too. The list is written by hand:
// a new example is loaded with the folder but not tested until it is named here.
INSTANTIATE_TEST_SUITE_P(Examples, MarkedExample,
                         ::testing::Values("primes", "control", "cases", "funcs", "strings",
                                           "sort"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace pp
