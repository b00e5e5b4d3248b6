// The programs in examples/ translated by the built program, compiled with gfortran and run: each
// compiled program must print exactly what its hand-written .expected file holds.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "tests/test_support.h"

namespace pp {
namespace {

namespace fs = std::filesystem;

// A scratch folder holding a copy of examples/, removed at the end of the test.
struct ExampleCopy : test::TempDir {
    ExampleCopy() {
        // Earlier translations (*.f) stay behind, so that the output file is this run's own.
        for (const auto& entry : fs::directory_iterator(EXAMPLES_DIR)) {
            if (entry.is_regular_file() && entry.path().extension() != ".f") {
                fs::copy_file(entry.path(), fs::path(path) / entry.path().filename());
            }
        }
    }

    // Runs a shell command in the folder; returns its exit status, or -1 if it did not exit.
    int run(const std::string& command) const {
        const int raw = std::system(("cd '" + path + "' && " + command).c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
};

std::string read_example(const std::string& name) {
    std::ifstream f(std::string(EXAMPLES_DIR) + "/" + name, std::ios::binary);
    if (!f) throw std::runtime_error("missing example file " + name);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class CompiledExample : public ::testing::TestWithParam<const char*> {};

TEST_P(CompiledExample, PrintsTheExpectedOutput) {
    const std::string name = GetParam();
    const std::string expected = read_example(name + ".expected");
    ExampleCopy dir;
    ASSERT_TRUE(dir.exists(name + ".r"));

    // Translate with the dialogue on standard input; included files are opened relative to the
    // working directory, so the run happens inside the copy.
    dir.write("dialogue.txt", name + ".r\n" + name + ".f\n");
    const int translated =
        dir.run("timeout 60 '" PREPROCESSOR_BINARY "' <dialogue.txt >console.txt 2>&1");
    const std::string fortran = dir.read(name + ".f");
    ASSERT_EQ(translated, 0) << dir.read("console.txt") << "\n" << fortran;
    ASSERT_TRUE(dir.exists(name + ".f"));

    PP_NEED_FORTRAN_COMPILER("gfortran");

    const int compiled =
        dir.run("gfortran -std=legacy -o '" + name + ".bin' '" + name + ".f' >compile.txt 2>&1");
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
INSTANTIATE_TEST_SUITE_P(Examples, CompiledExample,
                         ::testing::Values("primes", "control", "cases", "funcs", "strings",
                                           "sort"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace pp
