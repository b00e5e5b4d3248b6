// The programs in examples/ translated, compiled and run: each compiled program must print exactly
// what its hand-written .expected file holds, with Hollerith constants (gfortran -std=legacy),
// with character constants (gfortran -std=f95), with line markers too, and with flang where it is
// installed. A program with faults shows that with line markers the compiler names the structured
// source's files and lines.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>

#include "tests/support/test_support.h"

namespace pp {
namespace {

namespace fs = std::filesystem;

// A scratch folder where shell commands run, removed at the end of the test.
struct Folder : test::TempDir {
    // Runs a shell command in the folder; returns its exit status, or -1 if it did not exit.
    int run(const std::string& command) const {
        const int raw = std::system(("cd '" + path + "' && " + command).c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
};

// A scratch folder holding a copy of examples/.
struct ExampleCopy : Folder {
    ExampleCopy() {
        // Earlier translations (*.f) stay behind, so that the output file is this run's own.
        for (const auto& entry : fs::directory_iterator(EXAMPLES_DIR)) {
            if (entry.is_regular_file() && entry.path().extension() != ".f") {
                fs::copy_file(entry.path(), fs::path(path) / entry.path().filename());
            }
        }
    }
};

std::string read_example(const std::string& name) {
    std::ifstream f(std::string(EXAMPLES_DIR) + "/" + name, std::ios::binary);
    if (!f) throw std::runtime_error("missing example file " + name);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The output forms the examples are translated to, and the gfortran standard each must pass.
struct Form {
    const char* name;
    bool character_constants;
    bool line_markers;
    const char* gfortran_standard;
};
void PrintTo(const Form& f, std::ostream* os) {
    *os << f.name;
}

constexpr Form FORMS[] = {
    {"Hollerith", false, false, "-std=legacy"},
    {"CharacterConstants", true, false, "-std=f95"},
    {"CharacterConstantsAndLineMarkers", true, true, "-std=f95"},
};

// The command line of `compiler` with `arguments`; gfortran is held to the form's standard.
std::string compile_command(const std::string& compiler, const Form& form,
                            const std::string& arguments) {
    if (compiler == "gfortran")
        return "gfortran " + std::string(form.gfortran_standard) + " " + arguments;
    return compiler + " " + arguments;
}

// Translates `name`.r of the folder into `name`.f in the form with the built program, run in the
// folder as a build would; returns the exit status and puts what went to standard error into
// `console`.
int translate(const Folder& dir, const std::string& name, const Form& form, std::string& console) {
    std::string options;
    if (form.character_constants) options += " --character-constants";
    if (form.line_markers) options += " --line-markers";
    const int status = dir.run("timeout 60 '" PREPROCESSOR_BINARY "'" + options + " -o '" + name +
                               ".f' '" + name + ".r' 2>console.txt");
    console = dir.read("console.txt");
    return status;
}

const char* const COMPILERS[] = {"gfortran", "flang-new-19"};

// gfortran is needed (a missing one fails the test when the build or CI asks for it); flang is
// tried only where it is installed.
#define NEED_COMPILER(compiler)                                \
    do {                                                       \
        if ((compiler) == std::string("gfortran"))             \
            PP_NEED_FORTRAN_COMPILER("gfortran");              \
        else if (!test::have_command(compiler))                \
            GTEST_SKIP() << (compiler) << " is not installed"; \
    } while (0)

class CompiledExample
    : public ::testing::TestWithParam<std::tuple<const char*, Form, const char*>> {};

TEST_P(CompiledExample, PrintsTheExpectedOutput) {
    const auto& [example, form, compiler] = GetParam();
    const std::string name = example;
    const std::string expected = read_example(name + ".expected");
    ExampleCopy dir;
    ASSERT_TRUE(dir.exists(name + ".r"));

    std::string console;
    const int translated = translate(dir, name, form, console);
    const std::string fortran = dir.read(name + ".f");
    ASSERT_EQ(translated, 0) << console << "\n" << fortran;

    NEED_COMPILER(compiler);
    const int compiled = dir.run(compile_command(
        compiler, form, "-o '" + name + ".bin' '" + name + ".f' >compile.txt 2>&1"));
    ASSERT_EQ(compiled, 0) << dir.read("compile.txt") << "\n" << fortran;

    const int ran = dir.run("timeout 60 './" + name + ".bin' >run.txt 2>run_errors.txt");
    EXPECT_EQ(ran, 0) << dir.read("run_errors.txt");
    EXPECT_EQ(dir.read("run.txt"), expected) << fortran;
}

// primes: for, while, break and next, a define, FORMAT statements as literal lines.
// control: else-if chain, while, repeat with and without until, do, for, break 2.
// cases: switch in table form (with and without a shift), linear form, only a default, next and
//        break inside a switch inside a loop.
// funcs: functions returning values (one from an included file), define in both forms, mdefine,
//        incr, arith, ifelse, a FORMAT with a Hollerith constant made from quoted text.
// strings: string declarations with EOS and the element type from an included file, explicit and
//          computed sizes, an empty value, numbers in bases 2, 8, 16 and 36.
// sort: brackets, several statements on a line, continued statements and conditions, next 2.
INSTANTIATE_TEST_SUITE_P(
    Examples, CompiledExample,
    ::testing::Combine(::testing::Values("primes", "control", "cases", "funcs", "strings", "sort"),
                       ::testing::ValuesIn(FORMS), ::testing::ValuesIn(COMPILERS)),
    [](const auto& info) {
        std::string compiler = std::get<2>(info.param);
        return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name + "_" +
               (compiler == "gfortran" ? "gfortran" : "flang");
    });

// Faults on line 8 of main.r, after an include, and on line 2 of the included file. Fixed-form
// Fortran ignores blanks, so each fault is a misplaced operator.
const char MAIN_SOURCE[] =
    "# A program with two faults that only the compiler finds.\n"
    "      program bad\n"
    "      integer i, j, k\n"
    "      include sub.inc\n"
    "      i = 1\n"
    "\n"
    "      if (i > 0)\n"
    "         j = i * / 2\n"
    "      print *, i, j, k\n"
    "      end\n";
const char INCLUDED_SOURCE[] =
    "# included by main.r\n"
    "      k = 3 * / 4\n";

bool all_digits(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// FILE:LINE of a line of a compiler's report that places a fault, else empty: gfortran puts
// FILE:LINE:COLUMN: on a line of its own, flang begins its error lines with FILE:LINE:COLUMN:
// error:.
std::string fault_place(const std::string& line, bool gfortran) {
    std::size_t end = line.find(": error:");
    if (gfortran) end = !line.empty() && line.back() == ':' ? line.size() - 1 : std::string::npos;
    if (end == std::string::npos) return "";
    const std::string head = line.substr(0, end);  // FILE:LINE:COLUMN
    std::size_t column = head.rfind(':');
    if (column == std::string::npos || column == 0) return "";
    std::size_t number = head.rfind(':', column - 1);
    if (number == std::string::npos || number == 0 || head.find(' ') != std::string::npos)
        return "";
    if (!all_digits(head.substr(number + 1, column - number - 1)) ||
        !all_digits(head.substr(column + 1)))
        return "";
    return head.substr(0, column);
}

class CompileError : public ::testing::TestWithParam<const char*> {};

TEST_P(CompileError, WithLineMarkersTheCompilerNamesTheStructuredSourcesLines) {
    const std::string compiler = GetParam();
    Folder dir;
    dir.write("main.r", MAIN_SOURCE);
    dir.write("sub.inc", INCLUDED_SOURCE);
    std::string console;
    const Form& form = FORMS[2];
    ASSERT_EQ(translate(dir, "main", form, console), 0) << console;

    NEED_COMPILER(compiler);
    ASSERT_NE(dir.run(compile_command(compiler, form, "-c main.f >compile.txt 2>&1")), 0)
        << dir.read("main.f");
    std::istringstream report(dir.read("compile.txt"));
    std::set<std::string> places;
    for (std::string line; std::getline(report, line);) {
        std::string place = fault_place(line, compiler == "gfortran");
        if (!place.empty()) places.insert(place);
    }
    EXPECT_EQ(places, (std::set<std::string>{"main.r:8", "sub.inc:2"}))
        << dir.read("compile.txt") << "\n"
        << dir.read("main.f");
}

// A source whose name holds a line feed: the marker names it on one line (the line feed written
// \012), which the compiler takes as a marker, and it places the fault on the source's line 3.
TEST_P(CompileError, AMarkerOfANameWithALineFeedStaysOneLine) {
    const std::string compiler = GetParam();
    Folder dir;
    dir.write("two\nlines.r", "      program bad\n\n      i = 1 * / 2\n      end\n");
    std::string console;
    const Form& form = FORMS[2];
    ASSERT_EQ(translate(dir, "two\nlines", form, console), 0) << console;
    ASSERT_EQ(dir.read("two\nlines.f").substr(0, 21), "# 1 \"two\\012lines.r\"\n");

    NEED_COMPILER(compiler);
    ASSERT_NE(dir.run(compile_command(compiler, form, "-c 'two\nlines.f' >compile.txt 2>&1")), 0);
    std::istringstream report(dir.read("compile.txt"));
    std::set<std::string> lines_placed;
    for (std::string line; std::getline(report, line);) {
        const std::string place = fault_place(line, compiler == "gfortran");
        if (place.empty()) continue;
        // The compilers spell the escape each their own way; the name is one, and so is the line.
        EXPECT_EQ(place.substr(0, 3), "two") << line;
        lines_placed.insert(place.substr(place.rfind(':')));
    }
    EXPECT_EQ(lines_placed, (std::set<std::string>{":3"})) << dir.read("compile.txt");
}

INSTANTIATE_TEST_SUITE_P(Compilers, CompileError, ::testing::ValuesIn(COMPILERS),
                         [](const auto& info) {
                             return std::string(info.param) == "gfortran" ? "gfortran" : "flang";
                         });

}  // namespace
}  // namespace pp
