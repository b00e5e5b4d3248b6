// System calls that fail where no file or folder can make them fail: the program, run with a
// preloaded library that fails them (support/failing_calls.cpp), must refuse what it cannot check
// instead of going on as if the call had worked, and leave the old output as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "tests/support/test_support.h"

namespace pp {
namespace {

using test::lines;
using test::TempDir;

struct FailingCall {
    std::string name;
    std::string environment;  // the PP_FAIL_... settings of the run
    int status;
    std::string console;  // standard error
    std::string output;   // out.f after the run
};

void PrintTo(const FailingCall& c, std::ostream* os) {
    *os << c.name;
}

const std::string OLD_OUTPUT = "old\n";

class FailingCallRun : public ::testing::TestWithParam<FailingCall> {};

// in.r includes a.inc; out.f exists with its own permissions, which a replacement keeps.
TEST_P(FailingCallRun, RefusesWhatItCannotCheck) {
    const FailingCall& c = GetParam();
    TempDir dir;
    dir.write("in.r", "include a.inc\nx = 1\n");
    dir.write("a.inc", "y = 2\n");
    dir.write("out.f", OLD_OUTPUT);
    ASSERT_EQ(::chmod((dir.path + "/out.f").c_str(), 0640), 0);
    const std::string command = "cd '" + dir.path + "' || exit 9; " + c.environment +
                                " LD_PRELOAD='" FAILING_CALLS_LIBRARY
                                "' ASAN_OPTIONS=verify_asan_link_order=0 '" PREPROCESSOR_BINARY
                                "' in.r -o out.f 2>stderr.txt";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << command;
    EXPECT_EQ(WEXITSTATUS(raw), c.status);
    EXPECT_EQ(dir.read("stderr.txt"), c.console);
    EXPECT_EQ(dir.read("out.f"), c.output);
    struct stat st {};
    ASSERT_EQ(::stat((dir.path + "/out.f").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // No temporary file left beside the output.
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path))
        names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"a.inc", "in.r", "out.f", "stderr.txt"}));
}

INSTANTIATE_TEST_SUITE_P(
    Calls, FailingCallRun,
    ::testing::Values(
        // The library itself changes nothing when no call is to fail.
        FailingCall{"NoneFails", "", 0, "", lines({"      Y = 2", "      X = 1"})},
        // Without its permissions the new file would replace the old with the temporary file's
        // owner-only ones.
        FailingCall{"PermissionsOfTheNewOutput", "PP_FAIL_FCHMOD=1", 2,
                    "preprocessor: cannot create output file 'out.f': Operation not permitted\n",
                    OLD_OUTPUT},
        // What file a source is tells whether it is the output being written: a source whose
        // identity is unknown is not read.
        FailingCall{"IdentityOfTheInput", "PP_FAIL_FSTAT=in.r", 2,
                    "preprocessor: cannot open input file 'in.r': Input/output error\n",
                    OLD_OUTPUT},
        FailingCall{"IdentityOfAnInclude", "PP_FAIL_FSTAT=a.inc", 1,
                    lines({"in.r:1:1: error: CAN'T OPEN INCLUDE.", "    1 | include a.inc",
                           "      | ^", "in.r:1:1: note: not found as 'a.inc' (as written)"}),
                    lines({"error at line 1: CAN'T OPEN INCLUDE.", "      X = 1"})},
        // The output's own identity is what keeps a later include from reading it.
        FailingCall{"IdentityOfTheOutput", "PP_FAIL_FSTAT=out.f.", 2,
                    "preprocessor: cannot create output file 'out.f': Input/output error\n",
                    OLD_OUTPUT}),
    [](const ::testing::TestParamInfo<FailingCall>& info) { return info.param.name; });

}  // namespace
}  // namespace pp
