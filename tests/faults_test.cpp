// Faults met when the program was tried as a new user would, each run through the built program:
// label and level limits, folders and devices where a source is expected, output files that must
// never be left half-written.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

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
// stdout.txt, standard error is returned. `shell` runs first in the same shell.
ProgramRun run_dialogue(const TempDir& dir, const std::string& input, const std::string& output,
                        const std::string& shell = "") {
    dir.write("dialogue.txt", "'" + input + "'\n'" + output + "'\n");
    const std::string command = "cd '" + dir.path + "' || exit 9; " + shell +
                                "'" PREPROCESSOR_BINARY "' <dialogue.txt >stdout.txt 2>stderr.txt";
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

// ---- what a source may be ----

// A folder or a device is no source: an include of one is an include that cannot be opened, and
// translation goes on. A FIFO is read like a file.
TEST(Faults, IncludeOfAFolderOrADeviceCannotBeOpened) {
    TempDir dir;
    std::filesystem::create_directory(dir.path + "/d");
    ASSERT_EQ(::mkfifo((dir.path + "/fifo").c_str(), 0600), 0);
    dir.write("in.r",
              "x = 1\ninclude d\ninclude \"/dev/zero\"\ninclude \"/dev/null\"\n"
              "include fifo\nz = 3\n");
    ProgramRun r = run_dialogue(dir, "in.r", "out.f", "printf 'y = 2\\n' >fifo & ");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(dir.read("out.f"),
              lines({"      X = 1", "error at line 2: CAN'T OPEN INCLUDE.",
                     "error at line 3: CAN'T OPEN INCLUDE.", "error at line 4: CAN'T OPEN INCLUDE.",
                     "      Y = 2", "      Z = 3"}));
}

TEST(Faults, InputThatIsAFolderOrADeviceIsNamedOnStandardError) {
    const struct {
        const char* input;
        const char* err;
    } cases[] = {
        {"d", "preprocessor: cannot open input file 'd': Is a directory\n"},
        {"/dev/zero", "preprocessor: cannot open input file '/dev/zero': Not a regular file\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        TempDir dir;
        std::filesystem::create_directory(dir.path + "/d");
        ProgramRun r = run_dialogue(dir, c.input, "out.f");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.err);
        EXPECT_FALSE(dir.exists("out.f"));
    }
}

// ---- output that is never half-written ----

// The names in a folder besides the run's own files, sorted: a temporary file left behind shows.
std::string entries(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path)) {
        std::string name = e.path().filename().string();
        if (name != "dialogue.txt" && name != "stdout.txt" && name != "stderr.txt")
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    std::string all;
    for (const std::string& n : names) all += n + " ";
    return all;
}

// The output replaces the old file in one step: a second name for the old file still shows the
// old text, the new file has the old one's permissions, and nothing else is left in the folder.
TEST(Faults, OutputReplacesTheOldFileInOneStep) {
    TempDir dir;
    dir.write("in.r", "x = 1\n");
    dir.write("out.f", "old\n");
    ASSERT_EQ(::chmod((dir.path + "/out.f").c_str(), 0640), 0);
    ASSERT_EQ(::link((dir.path + "/out.f").c_str(), (dir.path + "/old.f").c_str()), 0);
    ProgramRun r = run_dialogue(dir, "in.r", "out.f");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.read("out.f"), lines({"      X = 1"}));
    EXPECT_EQ(dir.read("old.f"), "old\n");
    struct stat st {};
    ASSERT_EQ(::stat((dir.path + "/out.f").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(entries(dir), "in.r old.f out.f ");
}

// A link named as the output stays a link; the file it points to gets the output, also through a
// chain of links, a relative one among them, and when that file does not exist yet.
TEST(Faults, OutputThroughASymbolicLinkReplacesTheFileItPointsTo) {
    TempDir dir;
    dir.write("in.r", "x = 1\n");
    std::filesystem::create_directory(dir.path + "/sub");
    dir.write("sub/real.f", "old\n");
    std::filesystem::create_symlink("sub/real.f", dir.path + "/link.f");
    std::filesystem::create_symlink(dir.path + "/link.f", dir.path + "/chain.f");
    std::filesystem::create_symlink("new.f", dir.path + "/sub/dangling.f");
    for (const char* name : {"link.f", "chain.f", "sub/dangling.f"}) {
        SCOPED_TRACE(name);
        dir.write("sub/real.f", "old\n");
        ProgramRun r = run_dialogue(dir, "in.r", name);
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(std::filesystem::is_symlink(dir.path + "/" + name));
        EXPECT_EQ(dir.read(name), lines({"      X = 1"}));
    }
    EXPECT_EQ(dir.read("sub/new.f"), lines({"      X = 1"}));
    EXPECT_EQ(entries(dir), "chain.f in.r link.f sub ");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path + "/sub"),
                            std::filesystem::directory_iterator()),
              3);
}

// A device or a FIFO is written directly and stays what it is.
TEST(Faults, OutputToADeviceOrAFifoIsWrittenDirectly) {
    TempDir dir;
    dir.write("in.r", "x = 1\n");
    ASSERT_EQ(::mkfifo((dir.path + "/fifo").c_str(), 0600), 0);
    ProgramRun r = run_dialogue(dir, "in.r", "/dev/null");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    r = run_dialogue(dir, "in.r", "fifo", "(cat fifo >got.f; touch done) & ");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(std::filesystem::is_fifo(dir.path + "/fifo"));
    // The reader has the whole output once the writer closed its end.
    for (int i = 0; i < 1000 && !dir.exists("done"); ++i) ::usleep(10000);
    EXPECT_EQ(dir.read("got.f"), lines({"      X = 1"}));
}

// A write that fails (a full device; a file size limit, which fails as a full disk does) ends the
// run with one line on standard error and status 2; a replaced file is left as it was, and no
// temporary file stays behind.
TEST(Faults, OutputThatCannotBeWrittenLeavesTheOldFile) {
    TempDir dir;
    std::string source;
    for (int i = 0; i < 20000; ++i) source += "x = 1\n";
    dir.write("in.r", source);
    ProgramRun r = run_dialogue(dir, "in.r", "/dev/full");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "preprocessor: cannot write /dev/full: No space left on device\n");

    dir.write("out.f", "old\n");
    r = run_dialogue(dir, "in.r", "out.f", "ulimit -f 64; trap '' XFSZ; ");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "preprocessor: cannot write out.f: File too large\n");
    EXPECT_EQ(dir.read("out.f"), "old\n");
    EXPECT_EQ(entries(dir), "in.r out.f ");
}

}  // namespace
}  // namespace pp
