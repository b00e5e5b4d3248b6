// The GNU Make pattern rule of the user's guide and the README: the rule shown is the rule
// tested. The project in tests/make_project is built with it, its include changed, and built
// again; the program's new output shows that the source was translated again.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/build_support.h"

namespace pp {
namespace {

namespace fs = std::filesystem;

// The body of the first block opened with ```make in a Markdown file ("" when there is none).
std::string make_block(const std::string& markdown) {
    const std::string open = "```make\n";
    const std::size_t start = markdown.find(open);
    if (start == std::string::npos) return "";
    const std::size_t body = start + open.size();
    const std::size_t end = markdown.find("```\n", body);
    return end == std::string::npos ? "" : markdown.substr(body, end - body);
}

TEST(MakeRule, TheReadmeShowsTheRuleOfTheGuide) {
    const std::string rule = make_block(test::read_file(GUIDE_FILE));
    ASSERT_NE(rule.find("--depfile"), std::string::npos) << rule;
    EXPECT_EQ(make_block(test::read_file(README_FILE)), rule);
}

TEST(MakeRule, TranslatesAgainWhenAnIncludeChanges) {
    PP_NEED_FORTRAN_COMPILER("gfortran");
    PP_NEED_FORTRAN_COMPILER("make");
    const fs::path dir = fs::path(PACKAGE_TEST_DIR) / "MakeRule";
    fs::remove_all(dir);
    fs::create_directories(dir.parent_path());
    fs::copy(MAKE_PROJECT_DIR, dir, fs::copy_options::recursive);
    std::ofstream(dir / "preprocessor.mk", std::ios::binary)
        << make_block(test::read_file(GUIDE_FILE));

    const std::string make = "make -C " + test::quoted(dir.string()) +
                             " PREPROCESSOR=" + test::quoted(PREPROCESSOR_BINARY);
    const std::string run_app = test::quoted((dir / "app").string());

    ASSERT_EQ(test::run_logged(make, dir / "make1.log"), 0) << test::read_file(dir / "make1.log");
    EXPECT_EQ(test::read_file(dir / "main.d"), "main.f: main.r defs.inc\n\ndefs.inc:\n");
    ASSERT_EQ(test::run_logged(run_app, dir / "run1.log"), 0);
    EXPECT_EQ(test::read_file(dir / "run1.log"), "   7\n");

    // Newer than the translation, also on file systems with coarse time stamps.
    std::ofstream(dir / "defs.inc", std::ios::binary | std::ios::trunc) << "define(VALUE,8)\n";
    fs::last_write_time(dir / "defs.inc",
                        fs::last_write_time(dir / "main.f") + std::chrono::seconds(1));

    ASSERT_EQ(test::run_logged(make, dir / "make2.log"), 0) << test::read_file(dir / "make2.log");
    ASSERT_EQ(test::run_logged(run_app, dir / "run2.log"), 0);
    EXPECT_EQ(test::read_file(dir / "run2.log"), "   8\n");
}

}  // namespace
}  // namespace pp
