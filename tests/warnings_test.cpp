// Warnings never break the output: a warning's line is a comment line of the Fortran, so that a
// run with status 0 always gives an output that compiles; -Werror makes warnings errors, -w keeps
// them off standard error.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "tests/support/build_support.h"
#include "tests/support/test_support.h"

namespace pp {
namespace {

using test::lines;

struct WarningCase {
    const char* what;
    bool as_errors, silent;
    std::string output, err;
    int status;
};

TEST(Warnings, ACommentLineInTheOutputErrorsWithWerrorNoneOnTheConsoleWithW) {
    const std::string source =
        "x = 1\n23500 y = 2\n" + std::string("z = 3") + std::string(80, ' ') + "w\n";
    const WarningCase cases[] = {
        {"by default", false, false,
         lines({"      X = 1", "C error at line 2: WARNING: POSSIBLE LABEL CONFLICT.",
                "23500 Y = 2", "      Z = 3"}),
         lines({"main.r:2:1: warning: POSSIBLE LABEL CONFLICT.",
                "main.r:3:81: warning: characters after column 80 are ignored"}),
         0},
        {"-Werror", true, false,
         lines({"      X = 1", "error at line 2: WARNING: POSSIBLE LABEL CONFLICT.", "23500 Y = 2",
                "      Z = 3"}),
         lines({"main.r:2:1: error: POSSIBLE LABEL CONFLICT.",
                "main.r:3:81: error: characters after column 80 are ignored"}),
         1},
        {"-w", false, true,
         lines({"      X = 1", "C error at line 2: WARNING: POSSIBLE LABEL CONFLICT.",
                "23500 Y = 2", "      Z = 3"}),
         "", 0},
    };
    for (const WarningCase& c : cases) {
        MemoryFileSlots files;
        files.files["main.r"] = source;
        Settings settings;
        settings.input = "main.r";
        settings.output = "out.f";
        settings.line_columns = 80;
        settings.warnings_as_errors = c.as_errors;
        settings.no_warnings = c.silent;
        settings.show_caret = false;
        std::ostringstream err;
        EXPECT_EQ(run(settings, files, err), c.status) << c.what;
        EXPECT_EQ(files.files["out.f"], c.output) << c.what;
        EXPECT_EQ(err.str(), c.err) << c.what;
    }
}

// The options as written on the command line, and gfortran on the outputs: the one with the
// warning compiles, the one of -Werror does not.
TEST(Warnings, TheCompilerPassesOverAWarningAndStopsAtWerror) {
    PP_NEED_FORTRAN_COMPILER("gfortran");
    test::TempDir dir;
    const std::string source =
        dir.write("w.r", lines({"program w", "integer y", "23500 y = 2", "print *, y", "end"}));
    const std::string run = test::quoted(PREPROCESSOR_BINARY) + " " + test::quoted(source);
    EXPECT_EQ(test::run_logged(run + " -o " + dir.path + "/w.f", dir.path + "/w.log"), 0);
    EXPECT_EQ(test::run_logged("gfortran -c -o " + dir.path + "/w.o " + dir.path + "/w.f",
                               dir.path + "/gf.log"),
              0);
    EXPECT_EQ(test::run_logged(run + " -Werror -o " + dir.path + "/e.f", dir.path + "/e.log"), 1);
    EXPECT_NE(test::run_logged("gfortran -c -o " + dir.path + "/e.o " + dir.path + "/e.f",
                               dir.path + "/gf2.log"),
              0);
    EXPECT_EQ(test::run_logged(run + " -w -o " + dir.path + "/q.f", dir.path + "/q.log"), 0);
    EXPECT_EQ(dir.read("q.log"), "");
}

}  // namespace
}  // namespace pp
