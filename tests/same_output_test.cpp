// The command line translates as the dialogue does: for the same input, the output is the same
// byte for byte, whether written by the dialogue, by the command line into a file or onto
// standard output, and whether the source came from a file or from standard input. Checked on
// the example programs and on sources with errors; then the standard streams in a pipe into
// the compiler.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/test_support.h"

namespace pp {
namespace {

namespace fs = std::filesystem;

struct Folder : test::TempDir {
    // A copy of examples/ without earlier translations.
    void copy_examples() const {
        for (const auto& entry : fs::directory_iterator(EXAMPLES_DIR))
            if (entry.is_regular_file() && entry.path().extension() != ".f")
                fs::copy_file(entry.path(), fs::path(path) / entry.path().filename());
    }
    // Runs a shell command in the folder (with bash, for pipefail); its exit status.
    int run(const std::string& command) const {
        const std::string full = "cd '" + path + "' && bash -o pipefail -c \"" + command + "\"";
        const int raw = std::system(full.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
};

const std::string PROGRAM = "'" PREPROCESSOR_BINARY "'";

// Translates name.r the four ways and checks that the outputs and statuses agree; returns the
// dialogue's output.
std::string check_four_ways(const Folder& dir, const std::string& name, int status) {
    dir.write("replies.txt", name + ".r\n" + name + ".dialogue.f\n");
    EXPECT_EQ(dir.run(PROGRAM + " <replies.txt >prompts.txt 2>dialogue.err"), status) << name;
    EXPECT_EQ(dir.read("dialogue.err"), "") << name;
    EXPECT_EQ(dir.run(PROGRAM + " " + name + ".r -o " + name + ".file.f 2>file.err"), status)
        << name;
    EXPECT_EQ(dir.run(PROGRAM + " " + name + ".r >" + name + ".stdout.f 2>stdout.err"), status)
        << name;
    EXPECT_EQ(dir.run(PROGRAM + " - <" + name + ".r >" + name + ".stdin.f 2>stdin.err"), status)
        << name;
    const std::string dialogue = dir.read(name + ".dialogue.f");
    EXPECT_EQ(dir.read(name + ".file.f"), dialogue) << name;
    EXPECT_EQ(dir.read(name + ".stdout.f"), dialogue) << name;
    EXPECT_EQ(dir.read(name + ".stdin.f"), dialogue) << name;
    return dialogue;
}

class SameOutput : public ::testing::TestWithParam<const char*> {};

TEST_P(SameOutput, DialogueFileStandardOutputAndStandardInputAgree) {
    Folder dir;
    dir.copy_examples();
    std::string output = check_four_ways(dir, GetParam(), 0);
    EXPECT_NE(output, "");
}

INSTANTIATE_TEST_SUITE_P(Examples, SameOutput,
                         ::testing::Values("primes", "control", "cases", "funcs", "strings",
                                           "sort"));

// Sources with errors in the main file and in an include, a fatal stop, a long line.
TEST(SameOutput, SourcesWithErrorsAgreeToo) {
    Folder dir;
    dir.write("defs.inc", "define(limit,10)\n'unclosed\nelse\n");
    dir.write("errors.r",
              test::lines({"x = limit", "include defs.inc", "}", "23000 y = 2", "arith(1,%,2)",
                           "z = 1" + std::string(132, ' ') + "w", "x = limit"}));
    dir.write("fatal.r", test::lines({"include defs.inc", "x = 1", "define(1,y)", "z = 2"}));
    // limit is defined only in the include; the stray else in it opens nothing.
    EXPECT_EQ(check_four_ways(dir, "errors", 1),
              test::lines({"      X = LIMIT", "error at line 2 in defs.inc: MISSING QUOTE.",
                           "      8Hunclosed", "error at line 3 in defs.inc: ILLEGAL ELSE.",
                           "error at line 3: ILLEGAL RIGHT BRACE.",
                           "C error at line 4: WARNING: POSSIBLE LABEL CONFLICT.", "23000 Y = 2",
                           "ARITH ERROR", "      Z = 1", "      X = 10"}));
    EXPECT_EQ(check_four_ways(dir, "fatal", 2),
              test::lines({"error at line 2 in defs.inc: MISSING QUOTE.", "      8Hunclosed",
                           "error at line 3 in defs.inc: ILLEGAL ELSE.", "      X = 1",
                           "error at line 3: NON-ALPHANUMERIC NAME."}));
}

// Standard error holds the output's error lines in the compilers' form, in the same order.
TEST(SameOutput, StandardErrorMatchesTheErrorLines) {
    Folder dir;
    dir.write("defs.inc", "y = 1\n'unclosed\n");
    dir.write("main.r", test::lines({"x = 1", "include defs.inc", "}", "23000 y = 2"}));
    EXPECT_EQ(dir.run(PROGRAM + " main.r -o main.f 2>main.err"), 1);
    EXPECT_EQ(
        dir.read("main.f"),
        test::lines({"      X = 1", "      Y = 1", "error at line 2 in defs.inc: MISSING QUOTE.",
                     "      8Hunclosed", "error at line 3: ILLEGAL RIGHT BRACE.",
                     "C error at line 4: WARNING: POSSIBLE LABEL CONFLICT.", "23000 Y = 2"}));
    // Each report at the column of its statement's first token (the quote's, for the missing
    // quote), with the source line and a caret under the column; the include line before a
    // report in the included file.
    EXPECT_EQ(
        dir.read("main.err"),
        test::lines({"In file included from main.r:2:", "defs.inc:2:1: error: MISSING QUOTE.",
                     "    2 | 'unclosed", "      | ^", "main.r:3:1: error: ILLEGAL RIGHT BRACE.",
                     "    3 | }", "      | ^", "main.r:4:1: warning: POSSIBLE LABEL CONFLICT.",
                     "    4 | 23000 y = 2", "      | ^"}));
    EXPECT_EQ(dir.run(PROGRAM + " -fno-diagnostics-show-caret - <main.r 2>stdin.err >/dev/null"),
              1);
    EXPECT_EQ(
        dir.read("stdin.err"),
        test::lines({"In file included from <stdin>:2:", "defs.inc:2:1: error: MISSING QUOTE.",
                     "<stdin>:3:1: error: ILLEGAL RIGHT BRACE.",
                     "<stdin>:4:1: warning: POSSIBLE LABEL CONFLICT."}));
}

// cat a.r | preprocessor - | gfortran -x f77 -c - -o a.o, then the program runs as expected.
TEST(Pipe, StandardInputAndOutputFeedTheCompiler) {
    PP_NEED_FORTRAN_COMPILER("gfortran");
    Folder dir;
    dir.copy_examples();
    ASSERT_EQ(dir.run("cat primes.r | " + PROGRAM +
                      " - | gfortran -x f77 -c - -o primes.o 2>compile.txt"),
              0)
        << dir.read("compile.txt");
    ASSERT_EQ(dir.run("gfortran primes.o -o primes.bin && ./primes.bin >run.txt"), 0);
    std::ifstream expected(std::string(EXAMPLES_DIR) + "/primes.expected", std::ios::binary);
    EXPECT_EQ(dir.read("run.txt"), std::string(std::istreambuf_iterator<char>(expected), {}));
}

}  // namespace
}  // namespace pp
