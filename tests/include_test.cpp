// Token source: include (nesting, slots, file names, line counts, error lines naming the file)
// and the remembered function name.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/token_kinds.h"
#include "files/slot_numbers.h"
#include "tests/support/test_support.h"

namespace pp::test {
namespace {

using Opened = std::vector<std::pair<int, std::string>>;

struct IncludeRun {
    std::string output;
    int status = -1;
    Opened opened;  // files opened by the translation, with their slots
};

// A whole translation of "in.r" that keeps its files for a look afterwards.
IncludeRun run(const std::string& source, const std::map<std::string, std::string>& others = {}) {
    MemoryFileSlots files;
    files.files = others;
    files.files["in.r"] = source;
    auto tp = std::make_unique<Translator>(files, "");
    Translator& t = *tp;
    std::ostringstream err;
    IncludeRun r;
    r.status = t.run("in.r", "out.f", err);
    r.output = files.files["out.f"];
    r.opened = files.opened;
    EXPECT_EQ(err.str(), "");
    return r;
}

// The files opened for reading on slots from 20 up: the included files.
Opened included(const IncludeRun& r) {
    Opened out;
    for (const auto& o : r.opened)
        if (o.first >= FIRST_NESTED_SLOT) out.push_back(o);
    return out;
}

TEST(Include, FileIsReadInPlaceOfTheIncludeLine) {
    IncludeRun r = run("x = 1\ninclude inc\ny = 2", {{"inc", "a = 1\nb = 2"}});
    EXPECT_EQ(r.output, lines({"      X = 1", "      A = 1", "      B = 2", "      Y = 2"}));
    EXPECT_EQ(included(r), (Opened{{20, "inc"}}));
    EXPECT_EQ(r.status, 0);
}

TEST(Include, WordNamesAreLowerCasedQuotedNamesKeepTheirCase) {
    const std::map<std::string, std::string> files = {
        {"common.inc", "a = 1"}, {"Common.Inc", "b = 2"}, {"x.r", "c = 3"}};
    struct Row {
        const char* line;
        const char* opened;
        const char* output;
    };
    const Row rows[] = {
        {"include \"common.inc\"", "common.inc", "      A = 1"},
        {"include common.inc", "common.inc", "      A = 1"},
        {"INCLUDE common.inc", "common.inc", "      A = 1"},
        {"Include COMMON.INC", "common.inc", "      A = 1"},
        {"include Common.Inc", "common.inc", "      A = 1"},
        {"include \"Common.Inc\"", "Common.Inc", "      B = 2"},
        {"include 'x.r'", "x.r", "      C = 3"},
        {"  include   x.r", "x.r", "      C = 3"},
    };
    for (const Row& row : rows) {
        IncludeRun r = run(row.line, files);
        EXPECT_EQ(r.output, lines({row.output})) << row.line;
        EXPECT_EQ(included(r), (Opened{{20, row.opened}})) << row.line;
    }
}

TEST(Include, NameCanComeFromAMacro) {
    IncludeRun r = run("define(common,'Defs.r')\ninclude common\nx = 1", {{"Defs.r", "a = 1"}});
    EXPECT_EQ(r.output, lines({"      A = 1", "      X = 1"}));
    EXPECT_EQ(included(r), (Opened{{20, "Defs.r"}}));
}

// An error on line n of any file is reported as line n: the line end of an include line counts
// for the file that holds the include, at every depth.
TEST(Include, ErrorsNameTheirOwnLineAroundIncludes) {
    struct Row {
        const char* what;
        std::string source;
        std::map<std::string, std::string> files;
        std::string output;
    };
    const Row rows[] = {
        {"first line of an included file",
         "include inc\nx = 1",
         {{"inc", "'abc\ny = 2"}},
         lines({"error at line 1 in inc: MISSING QUOTE.", "      3Habc", "      Y = 2",
                "      X = 1"})},
        {"later line of an included file",
         "x = 1\ninclude inc",
         {{"inc", "a = 1\nb = 2\n'abc"}},
         lines({"      X = 1", "      A = 1", "      B = 2",
                "error at line 3 in inc: MISSING QUOTE.", "      3Habc"})},
        {"including file after one include",
         "include inc\nx = 1\n'y",
         {{"inc", "a = 1"}},
         lines({"      A = 1", "      X = 1", "error at line 3: MISSING QUOTE.", "      1Hy"})},
        {"including file after two includes",
         "include inc\nx = 1\ninclude inc\n'y\n}",
         {{"inc", "a = 1\nb = 2"}},
         lines({"      A = 1", "      B = 2", "      X = 1", "      A = 1", "      B = 2",
                "error at line 4: MISSING QUOTE.", "      1Hy",
                "error at line 5: ILLEGAL RIGHT BRACE."})},
        {"nested include",
         "x = 1\ninclude a\n'm",
         {{"a", "a = 1\ninclude b\n'a"}, {"b", "b = 1\n'b"}},
         lines({"      X = 1", "      A = 1", "      B = 1", "error at line 2 in b: MISSING QUOTE.",
                "      1Hb", "error at line 3 in a: MISSING QUOTE.", "      1Ha",
                "error at line 3: MISSING QUOTE.", "      1Hm"})},
        // Comment and blank lines, at the top of an included file and after its end, are
        // counted.
        {"comment lines around an included file",
         "include inc\n# after\n\nx = 1\n'y",
         {{"inc", "# one\n\n   # two\n\t\n'abc\nb = 2  # tail\n# last"}},
         lines({"error at line 5 in inc: MISSING QUOTE.", "      3Habc", "      B = 2",
                "      X = 1", "error at line 5: MISSING QUOTE.", "      1Hy"})},
        // What is left of the include line is read in the included file, but is still that line.
        {"rest of the include line",
         "include inc; 'q\n'r",
         {{"inc", "'i"}},
         lines({"error at line 1: MISSING QUOTE.", "      1Hq",
                "error at line 1 in inc: MISSING QUOTE.", "      1Hi",
                "error at line 2: MISSING QUOTE.", "      1Hr"})},
        {"two includes on one line",
         "include a; include b; 'q\n'r",
         {{"a", "'a"}, {"b", "'b"}},
         lines({"error at line 1: MISSING QUOTE.", "      1Hq",
                "error at line 1 in b: MISSING QUOTE.", "      1Hb",
                "error at line 1 in a: MISSING QUOTE.", "      1Ha",
                "error at line 2: MISSING QUOTE.", "      1Hr"})},
    };
    for (const Row& row : rows) {
        IncludeRun r = run(row.source, row.files);
        EXPECT_EQ(r.output, row.output) << row.what;
    }
}

// An include name as long as a file path may be, 4096 characters, is read whole, quoted or as a
// word, and opened under it; so is one in a folder path. The lines are read at the longest line
// length, so that the names fit on them.
IncludeRun run_long_lines(const std::string& source,
                          const std::map<std::string, std::string>& others) {
    MemoryFileSlots files;
    files.files = others;
    files.files["in.r"] = source;
    Settings settings = dialogue_settings("in.r", "out.f", "");
    settings.line_columns = MAX_LINE_COLUMNS;
    auto t = std::make_unique<Translator>(files);
    std::ostringstream err;
    IncludeRun r;
    r.status = t->run(settings, err);
    r.output = files.files["out.f"];
    r.opened = files.opened;
    return r;
}

TEST(Include, NamesOfAWholeFilePathAreReadWhole) {
    const std::string word(PATH_CAPACITY, 'w');
    const std::string quoted = std::string(PATH_CAPACITY - 13, 'p') + "/common/x.inc";
    ASSERT_EQ(quoted.size(), static_cast<std::size_t>(PATH_CAPACITY));
    IncludeRun r = run_long_lines("include \"" + quoted + "\"\ninclude " + word + "\nz = 3\n",
                                  {{quoted, "a = 1\n"}, {word, "b = 2\n"}});
    EXPECT_EQ(r.output, lines({"      A = 1", "      B = 2", "      Z = 3"}));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(included(r), (Opened{{20, quoted}, {20, word}}));
}

// A quoted name one character longer names no file the system could open: it draws one
// "CAN'T OPEN INCLUDE." and is not opened.
TEST(Include, AQuotedNameLongerThanAFilePathIsNotOpened) {
    const std::string name(PATH_CAPACITY + 1, 'q');
    IncludeRun r = run_long_lines("include \"" + name + "\"\nz = 3\n", {{name, "a = 1\n"}});
    EXPECT_EQ(r.output, lines({"error at line 1: CAN'T OPEN INCLUDE.", "      Z = 3"}));
    for (const auto& [slot, opened] : included(r)) EXPECT_NE(opened, name);
}

// The cut to the first 20 characters stays the second try of a long name.
TEST(Include, ALongNameStillOpensUnderItsFirst20Characters) {
    const std::string name = std::string(20, 'c') + std::string(PATH_CAPACITY - 20, 'd');
    IncludeRun r =
        run_long_lines("include \"" + name + "\"\n", {{std::string(20, 'c'), "a = 1\n"}});
    EXPECT_EQ(r.output, lines({"      A = 1"}));
    EXPECT_EQ(included(r), (Opened{{20, name}, {20, std::string(20, 'c')}}));
}

// A quoted name of 25 characters is tried whole, then under its first 20 characters; error lines
// print all 25.
TEST(Include, LongQuotedNameOpensUnderItsFirst20Characters) {
    const std::string name = "Include_file_name_25.abcd";
    ASSERT_EQ(name.size(), 25u);
    IncludeRun r = run("include \"" + name + "\"\n'y", {{"Include_file_name_25", "'x"}});
    EXPECT_EQ(r.output, lines({"error at line 1 in Include_file_name_25.abcd: MISSING QUOTE.",
                               "      1Hx", "error at line 2: MISSING QUOTE.", "      1Hy"}));
    EXPECT_EQ(included(r), (Opened{{20, name}, {20, "Include_file_name_25"}}));
}

// MAX_INCLUDE_DEPTH levels below the main input are allowed (f1 includes f2 and so on); an
// include in the deepest one is refused and the file is not read. Error lines name the file they
// stand in.
// One level past the deepest stops the run at the include, with what was written before it kept.
TEST(Include, OneLevelPastTheDepthStopsTheRun) {
    std::map<std::string, std::string> files;
    const int deepest = MAX_INCLUDE_DEPTH;
    for (int k = 1; k < deepest; ++k)
        files["f" + std::to_string(k)] = "include f" + std::to_string(k + 1) + "\n";
    files["f1"] = "a = 1\ninclude f2\n'q";
    files["f" + std::to_string(deepest)] = "include f" + std::to_string(deepest + 1) + "\nb = 1";
    files["f" + std::to_string(deepest + 1)] = "c = 1";
    IncludeRun r = run("include f1\nz = 9", files);
    EXPECT_EQ(r.output, lines({"      A = 1", "error at line 1 in f" + std::to_string(deepest) +
                                                  ": INCLUDES NESTED TOO DEEPLY."}));
    Opened expected;
    for (int k = 1; k <= deepest; ++k)
        expected.push_back({FIRST_NESTED_SLOT + k - 1, "f" + std::to_string(k)});
    EXPECT_EQ(included(r), expected);
}

// A file that includes itself twice would be read a number of times that doubles with each level if
// the run went on past the deepest level: it stops there, with one message.
TEST(Include, AFileIncludingItselfTwiceStopsAtTheDeepestLevel) {
    IncludeRun r = run("include b\nz = 9", {{"b", "include b\ninclude b\n"}});
    EXPECT_EQ(r.output, lines({"error at line 1 in b: INCLUDES NESTED TOO DEEPLY."}));
    EXPECT_EQ(included(r).size(), static_cast<std::size_t>(MAX_INCLUDE_DEPTH));
}

// --- finding the file ---

struct SearchRun {
    std::string output;
    Opened attempts;  // every open tried for an include, in order
};

// Translates the input `input_name` with the include folders given.
SearchRun search(const std::string& input_name, const std::vector<std::string>& folders,
                 const std::map<std::string, std::string>& files_on_disk) {
    MemoryFileSlots files;
    files.files = files_on_disk;
    Settings settings = dialogue_settings(input_name, "out.f", "");
    settings.include_folders = folders;
    std::ostringstream err;
    run(settings, files, err);
    SearchRun r;
    r.output = files.files["out.f"];
    for (const auto& o : files.opened)
        if (o.first >= FIRST_NESTED_SLOT) r.attempts.push_back(o);
    EXPECT_EQ(err.str(), "");
    return r;
}

TEST(IncludeSearch, CandidatesAreTriedInOrderUntilOneOpens) {
    const std::string long_name = "a_name_of_25_characters.r";
    ASSERT_EQ(long_name.size(), 25u);
    struct Row {
        const char* what;
        std::string input;
        std::vector<std::string> folders;
        std::map<std::string, std::string> files;
        std::string output;
        Opened attempts;
    };
    const Row rows[] = {
        {"the whole name first",
         "in.r",
         {},
         {{"in.r", "include \"" + long_name + "\""},
          {long_name, "a = 1"},
          {long_name.substr(0, 20), "b = 1"}},
         lines({"      A = 1"}),
         {{20, long_name}}},
        {"the folder of the input",
         "src/main.r",
         {"lib"},
         {{"src/main.r", "include defs"}, {"src/defs", "a = 1"}, {"lib/defs", "b = 1"}},
         lines({"      A = 1"}),
         {{20, "defs"}, {20, "src/defs"}}},
        {"include folders in the order given",
         "in.r",
         {"one", "two/"},
         {{"in.r", "include defs"}, {"two/defs", "a = 1"}},
         lines({"      A = 1"}),
         {{20, "defs"}, {20, "one/defs"}, {20, "two/defs"}}},
        // A file found in a folder searches that folder for its own includes.
        {"the folder of an included file",
         "src/main.r",
         {"lib"},
         {{"src/main.r", "include 'inc/defs'"},
          {"src/inc/defs", "include more\nb = 1"},
          {"src/inc/more", "a = 1"}},
         lines({"      A = 1", "      B = 1"}),
         {{20, "inc/defs"}, {20, "src/inc/defs"}, {21, "more"}, {21, "src/inc/more"}}},
        {"an absolute name is only tried as written",
         "src/main.r",
         {"lib"},
         {{"src/main.r", "include '/abs/defs'\nx = 1"}},
         lines({"error at line 1: CAN'T OPEN INCLUDE.", "      X = 1"}),
         {{20, "/abs/defs"}}},
        {"every candidate fails",
         "src/main.r",
         {"lib"},
         {{"src/main.r", "include \"" + long_name + "\"\nx = 1"}},
         lines({"error at line 1: CAN'T OPEN INCLUDE.", "      X = 1"}),
         {{20, long_name},
          {20, long_name.substr(0, 20)},
          {20, "src/" + long_name},
          {20, "lib/" + long_name}}},
    };
    for (const Row& row : rows) {
        SearchRun r = search(row.input, row.folders, row.files);
        EXPECT_EQ(r.output, row.output) << row.what;
        EXPECT_EQ(r.attempts, row.attempts) << row.what;
    }
}

TEST(Include, SlotsFrom20AreGivenBackWhenAFileEnds) {
    IncludeRun r =
        run("include a\ninclude c", {{"a", "include b"}, {"b", "b = 1"}, {"c", "c = 1"}});
    EXPECT_EQ(r.output, lines({"      B = 1", "      C = 1"}));
    EXPECT_EQ(included(r), (Opened{{20, "a"}, {21, "b"}, {20, "c"}}));
}

TEST(Include, MissingFileIsReportedAndReadingGoesOn) {
    IncludeRun r =
        run("x = 1\ninclude nofile\ny = 2\ninclude a", {{"a", "a = 1\ninclude none\na = 2"}});
    EXPECT_EQ(r.output,
              lines({"      X = 1", "error at line 2: CAN'T OPEN INCLUDE.", "      Y = 2",
                     "      A = 1", "error at line 2 in a: CAN'T OPEN INCLUDE.", "      A = 2"}));
    // Every attempt is on the next slot; a failed one gives it back, so "a" reads from 20 too.
    EXPECT_EQ(included(r), (Opened{{20, "nofile"}, {20, "a"}, {21, "none"}}));
    EXPECT_EQ(r.status, 1);
}

// That the output file cannot be included is the file layers' refusal to read a file being
// written: tested for both layers in char_input_test.cpp, and for the program on disk in
// program_test.cpp.

// Only the word "my" is the name; "-file" is read after the switch, before the file's first line.
TEST(Include, WordNameEndsAtTheFirstNonWordCharacter) {
    IncludeRun r = run("include my-file", {{"my", "a = 1"}});
    EXPECT_EQ(r.output, lines({"      -FILE", "      A = 1"}));
    EXPECT_EQ(included(r), (Opened{{20, "my"}}));
}

TEST(Include, RestOfTheIncludeLineIsTranslatedFirst) {
    IncludeRun r = run("include inc; x = 1\ny = 2", {{"inc", "a = 1"}});
    EXPECT_EQ(r.output, lines({"      X = 1", "      A = 1", "      Y = 2"}));
}

// When an included file ends where a statement begins (it holds only definitions, nothing at
// all, a last line without a line end, or its last statement is done), the blanks that indent
// the including file's next line are what the statement reader meets first: they are passed over
// like the blanks of any line, so the statement is told by its first word and written from
// column 7.
TEST(Include, IndentedStatementAfterTheEndOfAFile) {
    const std::map<std::string, std::string> files = {{"defs", "define(x,1)\n"},
                                                      {"empty", ""},
                                                      {"open", "define(x,1)"},
                                                      {"if", "if (x) y = 1\n"},
                                                      {"wdef", "define(w, z = 1)\n"}};
    struct Row {
        const char* source;
        std::string output;
    };
    const std::string keyword_x =
        lines({"      IF(.NOT.(X))GOTO 23000", "      Y = 1", "23000 CONTINUE", "      Z = 2"});
    const std::string keyword_1 =
        lines({"      IF(.NOT.(1))GOTO 23000", "      Y = 1", "23000 CONTINUE", "      Z = 2"});
    const Row rows[] = {
        {"include defs\n   if (x) y = 1\n   z = 2\n", keyword_1},
        {"include empty\n   if (x) y = 1\n   z = 2\n", keyword_x},
        {"include open\n   if (x) y = 1\n   z = 2\n", keyword_1},
        {"include defs\n\tif (x) y = 1\n   z = 2\n", keyword_1},
        {"include defs\n   z = x\n", lines({"      Z = 1"})},
        {"include empty\n   z = x\n", lines({"      Z = X"})},
        {"include open\n   z = x\n", lines({"      Z = 1"})},
        {"include empty\n  \n   z = x\n", lines({"      Z = X"})},
        // Blanks that a macro's text begins with are the statement's, after a file as anywhere.
        {"include wdef\nw\n", lines({"       Z = 1"})},
        // The first word after the file's last statement decides whether its if has an else.
        {"include if\n   else z = 2\n",
         lines({"      IF(.NOT.(X))GOTO 23000", "      Y = 1", "      GOTO 23001", "23000 CONTINUE",
                "      Z = 2", "23001 CONTINUE"})},
    };
    for (const Row& row : rows) {
        IncludeRun r = run(row.source, files);
        EXPECT_EQ(r.output, row.output) << row.source;
        EXPECT_EQ(r.status, 0) << row.source;
    }
}

TEST(TokenSource, EofForEverAfterTheMainInputEnds) {
    Rig rig("x");
    Code buf[TOKEN_CAPACITY];
    EXPECT_EQ(rig.t->tokens().next_token(buf, TOKEN_CAPACITY), WORD_TOKEN);
    EXPECT_EQ(rig.t->tokens().next_token(buf, TOKEN_CAPACITY), NEWLINE);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rig.t->tokens().next_token(buf, TOKEN_CAPACITY), EOF_CODE);
        EXPECT_EQ(buf[0], EOF_CODE);
        EXPECT_EQ(buf[1], EOS);
    }
    EXPECT_EQ(rig.t->src().file_level(), 0);
}

// --- function names ---

struct Tok {
    Code kind;
    std::string text;
    bool operator==(const Tok&) const = default;
};

void PrintTo(const Tok& t, std::ostream* os) {
    *os << "{" << t.kind << ", \"" << (t.text == "\n" ? "\\n" : t.text) << "\"}";
}

std::vector<Tok> tokens_to_eof(Rig& rig) {
    std::vector<Tok> out;
    Code buf[TOKEN_CAPACITY];
    for (int guard = 0; guard < 200; ++guard) {
        Code k = rig.t->tokens().next_token(buf, TOKEN_CAPACITY);
        if (k == EOF_CODE) return out;
        out.push_back({k, text(buf)});
    }
    ADD_FAILURE() << "no end of input";
    return out;
}

constexpr Code W = WORD_TOKEN;
constexpr Code B = BLANK_TOKEN;

TEST(FunctionName, NameAfterFunctionIsRemembered) {
    struct Row {
        const char* source;
        const char* name;
        std::vector<Tok> tokens;
    };
    const std::vector<Row> rows = {
        {"integer function sum(a, b)",
         "sum",
         {{W, "integer"},
          {B, " "},
          {W, "function"},
          {B, " "},
          {W, "sum"},
          {'(', "("},
          {W, "a"},
          {',', ","},
          {B, " "},
          {W, "b"},
          {')', ")"},
          {NEWLINE, "\n"}}},
        // Words arrive in lower case, so every spelling of function counts.
        {"FUNCTION   Sum(x)",
         "sum",
         {{W, "function"},
          {B, " "},
          {W, "sum"},
          {'(', "("},
          {W, "x"},
          {')', ")"},
          {NEWLINE, "\n"}}},
        // A macro is expanded before the name is taken.
        {"define(fn,myfun)\nreal function fn",
         "myfun",
         {{NEWLINE, "\n"},
          {W, "real"},
          {B, " "},
          {W, "function"},
          {B, " "},
          {W, "myfun"},
          {NEWLINE, "\n"}}},
    };
    for (const Row& r : rows) {
        Rig rig(r.source);
        EXPECT_EQ(tokens_to_eof(rig), r.tokens) << r.source;
        EXPECT_EQ(text(rig.t->tokens().function_name()), r.name) << r.source;
        EXPECT_EQ(rig.output(), "") << r.source;
    }
}

TEST(FunctionName, NonWordAfterFunctionIsMissingFunctionName) {
    struct Row {
        const char* source;
        const char* name;
        std::vector<Tok> tokens;
    };
    const std::vector<Row> rows = {
        {"function (x)",
         "(",
         {{W, "function"}, {B, " "}, {'(', "("}, {W, "x"}, {')', ")"}, {NEWLINE, "\n"}}},
        {"function 12", "12", {{W, "function"}, {B, " "}, {NUMBER_TOKEN, "12"}, {NEWLINE, "\n"}}},
        // The blank put back before a line end reads as part of the line end.
        {"function\nx", "\n", {{W, "function"}, {NEWLINE, "\n"}, {W, "x"}, {NEWLINE, "\n"}}},
    };
    for (const Row& r : rows) {
        Rig rig(r.source);
        EXPECT_EQ(tokens_to_eof(rig), r.tokens) << r.source;
        EXPECT_EQ(text(rig.t->tokens().function_name()), r.name) << r.source;
        EXPECT_EQ(rig.output(), "error at line 1: MISSING FUNCTION NAME.\n") << r.source;
    }
}

TEST(FunctionName, ReturnAssignsToTheRememberedName) {
    IncludeRun r = run("integer function sum(a, b)\nreturn(a+b)\nend");
    EXPECT_EQ(r.output, lines({"      INTEGER FUNCTION SUM(A, B)", "      SUM=(A+B)",
                               "      RETURN", "      END"}));
}

TEST(FunctionName, MissingNameInAnIncludedFileNamesTheFile) {
    IncludeRun r = run("include f.r", {{"f.r", "function (x)"}});
    EXPECT_EQ(r.output,
              lines({"error at line 1 in f.r: MISSING FUNCTION NAME.", "      FUNCTION (X)"}));
}

}  // namespace
}  // namespace pp::test
