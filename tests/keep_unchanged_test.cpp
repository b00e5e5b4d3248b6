// --keep-unchanged: an output file (and the dependency file) whose new bytes equal those on disk
// is left untouched, the same file with its old time stamp; any difference, and every run without
// the option, puts the new file in place.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/settings.h"
#include "app/translator.h"
#include "files/disk_file_slots.h"
#include "tests/support/test_support.h"

namespace pp {
namespace {

namespace fs = std::filesystem;

// The identity of a file on disk: a file put in place by a rename is another one.
ino_t inode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// `count` copies of a line: more bytes than one comparison buffer holds.
std::string repeated(int count, const std::string& line) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line + "\n";
    return text;
}

// A file of the folder, made an hour older than any run.
struct OldFile {
    std::string path;
    fs::file_time_type time;
    ino_t id;
};
OldFile old_file(const test::TempDir& dir, const std::string& name, const std::string& text) {
    OldFile f{dir.write(name, text), {}, 0};
    f.time = fs::last_write_time(f.path) - std::chrono::hours(1);
    fs::last_write_time(f.path, f.time);
    f.id = inode(f.path);
    return f;
}
bool untouched(const OldFile& f) {
    return inode(f.path) == f.id && fs::last_write_time(f.path) == f.time;
}

// One run from dir/in.r into dir/out.f with the dependency file dir/out.d.
int translate(const test::TempDir& dir, bool keep_unchanged) {
    auto files = std::make_unique<DiskFileSlots>();  // large buffers: kept off the stack
    auto t = std::make_unique<Translator>(*files, "");
    Settings settings;
    settings.input = dir.path + "/in.r";
    settings.output = dir.path + "/out.f";
    settings.depfile = dir.path + "/out.d";
    settings.keep_unchanged = keep_unchanged;
    std::ostringstream err;
    return t->run(settings, err);
}

struct KeepCase {
    const char* what;
    std::string source;
    std::string old_output;  // on disk before the run
    std::string output;      // the translation of the source
    bool keep;               // --keep-unchanged
    bool kept;               // the old file stays, time stamp and all
};
void PrintTo(const KeepCase& c, std::ostream* os) {
    *os << c.what;
}

class KeepUnchanged : public ::testing::TestWithParam<KeepCase> {};

TEST_P(KeepUnchanged, OnlyAnOutputOfTheSameBytesStays) {
    const KeepCase& c = GetParam();
    test::TempDir dir;
    dir.write("in.r", c.source);
    const OldFile output = old_file(dir, "out.f", c.old_output);
    ASSERT_EQ(translate(dir, c.keep), 0);
    EXPECT_EQ(dir.read("out.f"), c.output);
    EXPECT_EQ(untouched(output), c.kept);
}

const std::string X1 = "      X = 1\n";
const std::string MANY = repeated(2000, "x = 1"), MANY_OUT = repeated(2000, "      X = 1");

INSTANTIATE_TEST_SUITE_P(
    Outputs, KeepUnchanged,
    ::testing::Values(
        KeepCase{"SameBytesKept", "x = 1\n", X1, X1, true, true},
        KeepCase{"SameBytesReplacedWithoutTheOption", "x = 1\n", X1, X1, false, false},
        KeepCase{"OtherBytesReplaced", "x = 1\n", "      X = 2\n", X1, true, false},
        KeepCase{"OldFileLongerReplaced", "x = 1\n", X1 + X1, X1, true, false},
        KeepCase{"OldFileShorterReplaced", "x = 1\n", "      X = 1", X1, true, false},
        KeepCase{"EmptyOutputOverAnEmptyFileKept", "", "", "", true, true},
        KeepCase{"LargeSameBytesKept", MANY, MANY_OUT, MANY_OUT, true, true},
        KeepCase{"LargeDifferingInTheLastByteReplaced", MANY,
                 MANY_OUT.substr(0, MANY_OUT.size() - 2) + "2\n", MANY_OUT, true, false}),
    [](const auto& info) { return std::string(info.param.what); });

// The dependency file follows the same rule, apart from the output: an unchanged rule stays even
// when the output changed, and a changed rule is written even when the output stayed.
TEST(KeepUnchanged, TheDependencyFileToo) {
    test::TempDir dir;
    dir.write("in.r", "include a.inc\n");
    dir.write("a.inc", "x = 1\n");
    ASSERT_EQ(translate(dir, true), 0);
    const std::string rule = dir.read("out.d");
    ASSERT_NE(rule.find("a.inc:"), std::string::npos) << rule;

    OldFile output = old_file(dir, "out.f", "old\n");
    OldFile depfile = old_file(dir, "out.d", rule);
    ASSERT_EQ(translate(dir, true), 0);
    EXPECT_EQ(dir.read("out.f"), X1);
    EXPECT_FALSE(untouched(output));
    EXPECT_TRUE(untouched(depfile));

    // An empty include more: the same Fortran, a longer rule.
    dir.write("a.inc", "include b.inc\nx = 1\n");
    dir.write("b.inc", "");
    output = old_file(dir, "out.f", X1);
    depfile = old_file(dir, "out.d", rule);
    ASSERT_EQ(translate(dir, true), 0);
    EXPECT_TRUE(untouched(output));
    EXPECT_FALSE(untouched(depfile));
    EXPECT_NE(dir.read("out.d").find("b.inc:"), std::string::npos);
}

}  // namespace
}  // namespace pp
