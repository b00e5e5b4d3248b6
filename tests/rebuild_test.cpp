// Rebuilds that are never stale and never more than needed. The project in tests/build_project
// (five sources in three folders, includes found through -I and beside the including file) is
// built with the GNU Make rule of the guide (as it stands, and with --keep-unchanged), through
// the CMake package with Ninja and with Unix Makefiles, and with the Meson generator of the guide.
// After each change the test counts the sources the build translated and compiled: nothing for
// nothing changed, exactly the users of an include that changed, and a deleted include stops no
// build. A translation that failed fails the next build again.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/build_support.h"

namespace pp {
namespace {

namespace fs = std::filesystem;

// The number of lines of `log` that contain `text`.
int lines_with(const std::string& log, const std::string& text) {
    int count = 0;
    for (std::size_t at = 0; at < log.size();) {
        std::size_t end = log.find('\n', at);
        if (end == std::string::npos) end = log.size();
        if (log.substr(at, end - at).find(text) != std::string::npos) ++count;
        at = end + 1;
    }
    return count;
}

// Waits until the clock is past the newest file below `dir`, so that a file written next is
// newer than every output, also where time stamps are coarse.
void wait_past_newest(const fs::path& dir) {
    fs::file_time_type newest = fs::file_time_type::min();
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) newest = std::max(newest, entry.last_write_time());
    while (fs::file_time_type::clock::now() < newest + std::chrono::milliseconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

struct Counts {
    int translated, compiled;
    bool operator==(const Counts&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Counts& c) {
    return os << "(translated " << c.translated << ", compiled " << c.compiled << ")";
}

// The changes, in order; after each the project is built and its counts compared.
enum Step {
    FIRST_BUILD,
    NOTHING_CHANGED,
    COMMENT_OF_AN_INCLUDE,  // include/units.inc, used by geometry/area.r and geometry/volume.r
    NOTHING_AFTER_THE_COMMENT,
    VALUE_OF_AN_INCLUDE,  // SCALE in include/units.inc
    INCLUDE_DELETED,      // include/old.inc, and its line in geometry/volume.r
    NOTHING_AT_THE_END,
    STEP_COUNT
};
const char* const STEP_NAMES[STEP_COUNT] = {"first build",
                                            "nothing changed",
                                            "a comment of an include",
                                            "nothing after the comment",
                                            "an include's value",
                                            "an include deleted",
                                            "nothing at the end"};

struct RebuildCase {
    const char* name;
    std::vector<const char*> tools;  // the programs the build needs
    Counts expected[STEP_COUNT];
};
void PrintTo(const RebuildCase& c, std::ostream* os) {
    *os << c.name;
}

// A build of the project in one folder: set up once, then run after each change.
struct Build {
    fs::path src;                      // the project's sources
    std::string command;               // builds it
    std::string translated, compiled;  // a line of the log that says so
};

Build set_up(const RebuildCase& c, const fs::path& dir) {
    const std::string program = test::quoted(PREPROCESSOR_BINARY);
    const std::string name = c.name;
    Build b{dir / "src", "", "", ""};
    fs::copy(BUILD_PROJECT_DIR, b.src, fs::copy_options::recursive);
    if (name.rfind("Make", 0) == 0) {
        write(b.src / "preprocessor.mk", test::code_block(test::read_file(GUIDE_FILE), "make"));
        b.command = "make -C " + test::quoted(b.src.string()) + " PREPROCESSOR=" + program;
        if (name == "MakeKeepUnchanged")
            b.command += " 'PPFLAGS=--line-markers -I include --keep-unchanged'";
        b.translated = " --depfile ";
        b.compiled = " -c -o ";
        return b;
    }
    const fs::path build = dir / "build";
    if (name == "Meson") {
        std::string meson = test::read_file(b.src / "meson.build.in");
        meson.replace(meson.find("@GENERATOR@\n"), 12,
                      test::code_block(test::read_file(GUIDE_FILE), "meson"));
        write(b.src / "meson.build", meson);
        // The generator finds the program on the PATH, as a user's would.
        const std::string path =
            "PATH=" + test::quoted(fs::path(PREPROCESSOR_BINARY).parent_path().string()) +
            ":\"$PATH\" ";
        EXPECT_EQ(test::run_logged(path + "meson setup " + test::quoted(build.string()) + " " +
                                       test::quoted(b.src.string()),
                                   dir / "setup.log"),
                  0)
            << test::read_file(dir / "setup.log");
        b.command = path + "ninja -C " + test::quoted(build.string());
        b.translated = "Generating '";
        b.compiled = "Compiling Fortran object";
        return b;
    }
    const std::string cmake = test::quoted(CMAKE_COMMAND_PATH);
    const std::string generator = name == "CMakeNinja" ? "Ninja" : "Unix Makefiles";
    EXPECT_EQ(test::run_logged(cmake + " -S " + test::quoted(b.src.string()) + " -B " +
                                   test::quoted(build.string()) + " -G " + test::quoted(generator) +
                                   " -Dpreprocessor_DIR=" + test::quoted(PROJECT_BUILD_DIR) +
                                   " -DCMAKE_Fortran_COMPILER=gfortran",
                               dir / "setup.log"),
              0)
        << test::read_file(dir / "setup.log");
    b.command = cmake + " --build " + test::quoted(build.string());
    b.translated = "Translating ";
    b.compiled = "Building Fortran object";
    return b;
}

// Where the program of each build lies.
fs::path app_of(const RebuildCase& c, const fs::path& dir) {
    return std::string(c.name).rfind("Make", 0) == 0 ? dir / "src/app" : dir / "build/app";
}

const std::string TABLE_SCALE_2 =
    test::lines({"shapes", "  1     2.0     2.0", "  2     8.0    16.0", "  3    18.0    54.0",
                 "  4    32.0   128.0"});
const std::string TABLE_SCALE_3 =
    test::lines({"shapes", "  1     3.0     3.0", "  2    12.0    24.0", "  3    27.0    81.0",
                 "  4    48.0   192.0"});

class Rebuild : public ::testing::TestWithParam<RebuildCase> {};

TEST_P(Rebuild, TranslatesAndCompilesWhatAChangeTouches) {
    const RebuildCase& c = GetParam();
    PP_NEED_FORTRAN_COMPILER("gfortran");
    for (const char* tool : c.tools) PP_NEED_TOOL(tool);
    const fs::path dir = fs::path(PACKAGE_TEST_DIR) / "Rebuild" / c.name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    const Build b = set_up(c, dir);
    ASSERT_FALSE(HasFailure());
    const std::string app = test::quoted(app_of(c, dir).string());

    for (int step = 0; step < STEP_COUNT; ++step) {
        SCOPED_TRACE(STEP_NAMES[step]);
        wait_past_newest(dir);
        switch (step) {
            case COMMENT_OF_AN_INCLUDE:
                write(b.src / "include/units.inc",
                      "# units: each length counts half units\ndefine(SCALE,2)\n");
                break;
            case VALUE_OF_AN_INCLUDE:
                write(b.src / "include/units.inc",
                      "# units: each length counts half units\ndefine(SCALE,3)\n");
                break;
            case INCLUDE_DELETED:
                fs::remove(b.src / "include/old.inc");
                write(b.src / "geometry/volume.r",
                      test::lines({"      real function volume(i)", "      include units.inc",
                                   "      integer i", "      volume = SCALE * i * i * i",
                                   "      end"}));
                break;
            default:
                break;
        }
        const fs::path log = dir / ("build" + std::to_string(step) + ".log");
        ASSERT_EQ(test::run_logged(b.command, log), 0) << test::read_file(log);
        const std::string text = test::read_file(log);
        EXPECT_EQ((Counts{lines_with(text, b.translated), lines_with(text, b.compiled)}),
                  c.expected[step])
            << text;
        if (step == FIRST_BUILD && std::string(c.name).rfind("CMake", 0) == 0) {
            // The sources of io/ were added with NO_LINE_MARKERS, the others with markers.
            const fs::path out = dir / "build/app.preprocessor";
            EXPECT_EQ(test::read_file(out / "io/report.f"),
                      test::lines({"      SUBROUTINE REPORT(I, A, V)", "      INTEGER I",
                                   "      REAL A, V", "      WRITE(6, 100) I, A, V",
                                   "100   format(i3, 2f8.1)", "      END"}));
            EXPECT_EQ(test::read_file(out / "main.f")
                          .rfind("# 2 \"" + (b.src / "main.r").string() + "\"\n", 0),
                      0u);
        }
        if (step == FIRST_BUILD || step == VALUE_OF_AN_INCLUDE || step == NOTHING_AT_THE_END) {
            const fs::path out = dir / ("run" + std::to_string(step) + ".log");
            ASSERT_EQ(test::run_logged(app, out), 0);
            EXPECT_EQ(test::read_file(out), step == FIRST_BUILD ? TABLE_SCALE_2 : TABLE_SCALE_3);
        }
    }

    // A translation that failed fails the next build as well: its output is not taken for a
    // good one. Put right, the source is translated and compiled again.
    wait_past_newest(dir);
    const std::string banner = test::read_file(b.src / "io/banner.r");
    write(b.src / "io/banner.r", banner + "}\n");
    for (int attempt = 1; attempt <= 2; ++attempt) {
        const fs::path log = dir / ("failed" + std::to_string(attempt) + ".log");
        EXPECT_NE(test::run_logged(b.command, log), 0) << "attempt " << attempt << "\n"
                                                       << test::read_file(log);
        EXPECT_NE(test::read_file(log).find("banner.r:6:1: error: ILLEGAL RIGHT BRACE."),
                  std::string::npos)
            << test::read_file(log);
    }
    wait_past_newest(dir);
    write(b.src / "io/banner.r", banner);
    const fs::path log = dir / "repaired.log";
    ASSERT_EQ(test::run_logged(b.command, log), 0) << test::read_file(log);
    const std::string text = test::read_file(log);
    EXPECT_EQ(lines_with(text, b.compiled), 1) << text;
}

// Each row: first build, nothing changed, a comment of an include (two users), nothing after
// it, an include's value (two users), an include deleted (one user), nothing at the end.
// With --keep-unchanged an output whose text stayed keeps its time stamp: nothing is compiled
// for the comment. Make, and CMake's Makefiles, then translate those sources at every later build
// (the outputs stay older than the include; CMake's Makefiles look twice in one build), which the
// next real change ends. CMake's Makefiles (3.25) also keep a deleted include among the
// dependencies of its users, which are then translated at every build, compiling nothing.
INSTANTIATE_TEST_SUITE_P(
    Tools, Rebuild,
    ::testing::Values(
        RebuildCase{"MakeRule", {"make"}, {{5, 5}, {0, 0}, {2, 2}, {0, 0}, {2, 2}, {1, 1}, {0, 0}}},
        RebuildCase{"MakeKeepUnchanged",
                    {"make"},
                    {{5, 5}, {0, 0}, {2, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 0}}},
        RebuildCase{
            "CMakeNinja", {"ninja"}, {{5, 5}, {0, 0}, {2, 0}, {0, 0}, {2, 2}, {1, 1}, {0, 0}}},
        RebuildCase{
            "CMakeMakefiles", {"make"}, {{5, 5}, {0, 0}, {4, 0}, {4, 0}, {2, 2}, {2, 1}, {2, 0}}},
        RebuildCase{
            "Meson", {"meson", "ninja"}, {{5, 5}, {0, 0}, {2, 0}, {0, 0}, {2, 2}, {1, 1}, {0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pp
