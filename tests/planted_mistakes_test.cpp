// A small project of several files, written the natural way, with one mistake planted at a time:
// each is reported at its own line and file by the program, by gfortran through the line markers,
// and a breakpoint set at a source line stops there in gdb.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/build_support.h"
#include "tests/support/test_support.h"

namespace pp {
namespace {

using test::lines;

// src/main.r, line by line; the mistakes are planted in lines 12 and 18.
std::string main_source(const std::string& line12, const std::string& line18) {
    return lines({"program main",           // 1
                  "include 'consts.inc'",   // 2 (found in the -I folder inc)
                  "integer k, x, y",        // 3
                  "k = ST_OK",              // 4
                  "x = 0",                  // 5
                  "switch (k) {",           // 6
                  "case ST_OK:",            // 7 (a label from a macro)
                  "   x = 1",               // 8
                  "case 2:",                // 9
                  "   x = 2",               // 10
                  "}",                      // 11
                  line12,                   // 12
                  "call done(x, y)",        // 13
                  "end",                    // 14
                  "subroutine done(a, b)",  // 15
                  "implicit none",          // 16
                  "integer a, b",           // 17
                  line18,                   // 18
                  "end"});                  // 19
}

struct Project {
    test::TempDir dir;
    explicit Project(const std::string& line12, const std::string& line18 = "print *, a, b") {
        std::filesystem::create_directories(dir.path + "/inc");
        std::filesystem::create_directories(dir.path + "/src");
        dir.write("inc/consts.inc", "define(ST_OK, 0)\n");
        dir.write("src/main.r", main_source(line12, line18));
    }
    // Translates src/main.r from the project's folder; standard error in `err`.
    int translate(std::string& err) {
        const int status = test::run_logged("cd " + test::quoted(dir.path) + " && " +
                                                test::quoted(PREPROCESSOR_BINARY) +
                                                " --line-markers -I inc -o main.f src/main.r",
                                            dir.path + "/pp.log");
        err = dir.read("pp.log");
        return status;
    }
    int compile(std::string& err, const std::string& flags = "") {
        const int status =
            test::run_logged("cd " + test::quoted(dir.path) + " && gfortran -std=legacy " + flags +
                                 " -o main main.f",
                             dir.path + "/gf.log");
        err = dir.read("gf.log");
        return status;
    }
};

TEST(PlantedMistakes, TheProgramNamesTheirLinesAndFiles) {
    struct Row {
        const char* what;
        std::string line12;
        std::string err;
        int status;
    };
    const Row rows[] = {
        {"none: the case label from a macro is a label", "y = x", "", 0},
        // The column of the statement, its line and a caret under it.
        {"a missing )", "y = abs(x",
         lines(
             {"src/main.r:12:1: error: UNBALANCED PARENTHESES.", "   12 | y = abs(x", "      | ^"}),
         1},
        // The end of the file has no column; a note names each construct still open.
        {"an unclosed {", "if (x > 0) {",
         lines({"src/main.r:19: error: UNEXPECTED EOF.",
                "src/main.r:12:12: note: '{' opened here is not closed",
                "src/main.r:12:1: note: 'if' opened here is not closed"}),
         1},
        // A note for each place searched: as written, the including file's folder, -I inc.
        {"a bad include", "include 'nosuch.inc'",
         lines({"src/main.r:12:1: error: CAN'T OPEN INCLUDE.", "   12 | include 'nosuch.inc'",
                "      | ^", "src/main.r:12:1: note: not found as 'nosuch.inc' (as written)",
                "src/main.r:12:1: note: not found as 'src/nosuch.inc' (the including file's "
                "folder)",
                "src/main.r:12:1: note: not found as 'inc/nosuch.inc' (an -I folder)"}),
         1},
        {"a brace too many in the included file", "include 'more.inc'",
         lines({"In file included from src/main.r:12:",
                "inc/more.inc:2:1: error: ILLEGAL RIGHT BRACE.", "    2 | }", "      | ^"}),
         1},
        // A report inside a macro's expansion names the call, DONE in column 17.
        {"a brace from a macro", "define(DONE,[}])DONE",
         lines({"src/main.r:12:17: error: ILLEGAL RIGHT BRACE.", "   12 | define(DONE,[}])DONE",
                "      |                 ^",
                "src/main.r:12:17: note: in expansion of macro 'DONE'"}),
         1},
    };
    for (const Row& r : rows) {
        Project p(r.line12);
        p.dir.write("inc/more.inc", "y = 1\n}\n");
        std::string err;
        EXPECT_EQ(p.translate(err), r.status) << r.what;
        EXPECT_EQ(err, r.err) << r.what;
    }
}

// Mistakes only the compiler finds: it names the structured source's line through the markers.
TEST(PlantedMistakes, GfortranNamesTheirLinesThroughTheMarkers) {
    PP_NEED_FORTRAN_COMPILER("gfortran");
    // An unknown macro is left as a word, which the subroutine's implicit none refuses.
    for (const char* line18 : {"print *, a, UNKNOWN_N", "a = sqrt(b)"}) {
        Project p("y = x", line18);
        std::string err;
        ASSERT_EQ(p.translate(err), 0) << line18;
        EXPECT_NE(p.compile(err, "-c"), 0) << line18;
        EXPECT_NE(err.find("src/main.r:18:"), std::string::npos) << line18 << "\n" << err;
    }
}

// A breakpoint at a source line stops there, and the stop names that line of that file.
TEST(PlantedMistakes, GdbStopsAtTheSourceLine) {
    PP_NEED_FORTRAN_COMPILER("gfortran");
    if (!test::have_command("gdb")) GTEST_SKIP() << "gdb is not installed";
    Project p("y = x");
    std::string err;
    ASSERT_EQ(p.translate(err), 0);
    ASSERT_EQ(p.compile(err, "-g -O0"), 0) << err;
    test::run_logged("cd " + test::quoted(p.dir.path) +
                         " && gdb -batch -ex 'break main.r:8' -ex run -ex 'info line' ./main",
                     p.dir.path + "/gdb.log");
    const std::string log = p.dir.read("gdb.log");
    EXPECT_NE(log.find("main.r:8"), std::string::npos) << log;
    EXPECT_NE(log.find("Line 8 of \"src/main.r\""), std::string::npos) << log;
}

}  // namespace
}  // namespace pp
