// Faults met when the program was tried as a new user would, each run through the built program:
// label and level limits, folders and devices where a source is expected, output files that must
// never be left half-written.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <string>

#include "tests/test_support.h"

namespace pp {
namespace {

using test::lines;
using test::TempDir;

struct ProgramRun {
    int status = -1;
    std::string err;
};

// Runs the program in `dir` with `input` and `output` given to the dialogue; the prompts go to
// stdout.txt, standard error is returned.
ProgramRun run_dialogue(const TempDir& dir, const std::string& input, const std::string& output) {
    dir.write("dialogue.txt", "'" + input + "'\n'" + output + "'\n");
    const std::string command =
        "cd '" + dir.path + "' && '" PREPROCESSOR_BINARY "' <dialogue.txt >stdout.txt 2>stderr.txt";
    const int raw = std::system(command.c_str());
    ProgramRun r;
    EXPECT_TRUE(WIFEXITED(raw)) << command;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.err = dir.read("stderr.txt");
    return r;
}

// 39000 one-line ifs need labels up to 100999. The last one that fits takes 99998 and 99999; the
// next stops the run at its line.
TEST(Faults, LabelsPast99999StopTheRun) {
    TempDir dir;
    std::string source, expected;
    for (int i = 0; i < 39000; ++i) source += "if (x) y = 1\n";
    for (int label = 23000; label <= 99998; label += 2) {
        expected += "      IF(.NOT.(X))GOTO " + std::to_string(label) + "\n";
        expected += "      Y = 1\n";
        expected += std::to_string(label) + " CONTINUE\n";
    }
    expected += "error at line 38501: TOO MANY LABELS.\n";
    dir.write("in.r", source);
    ProgramRun r = run_dialogue(dir, "in.r", "out.f");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(dir.read("out.f") == expected) << "the output's last lines differ";
}

TEST(Faults, BreakAndNextLevelsWrapIn32Bits) {
    TempDir dir;
    dir.write("in.r", "while (a) {\nbreak 2147483648\nnext 2147483648\n}\n");
    ProgramRun r = run_dialogue(dir, "in.r", "out.f");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(dir.read("out.f"),
              lines({"23000 IF(.NOT.(A))GOTO 23001", "error at line 2: ILLEGAL BREAK.",
                     "error at line 3: ILLEGAL NEXT.", "      GOTO 23000", "23001 CONTINUE"}));
}

}  // namespace
}  // namespace pp
