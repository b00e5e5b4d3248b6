// The build snippets of the user's guide and the README: the GNU Make rule and the Meson
// generator shown are the ones tested (rebuild_test.cpp builds tests/build_project with both),
// and the Make rule hands no structured source to the Fortran compiler through GNU Make's own
// rules for .r files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/build_support.h"

namespace pp {
namespace {

namespace fs = std::filesystem;

TEST(BuildSnippets, TheReadmeShowsThoseOfTheGuide) {
    const std::string guide = test::read_file(GUIDE_FILE), readme = test::read_file(README_FILE);
    const std::string rule = test::code_block(guide, "make"),
                      generator = test::code_block(guide, "meson");
    ASSERT_NE(rule.find("--depfile"), std::string::npos) << rule;
    ASSERT_NE(generator.find("@DEPFILE@"), std::string::npos) << generator;
    EXPECT_EQ(test::code_block(readme, "make"), rule);
    EXPECT_EQ(test::code_block(readme, "meson"), generator);
}

// GNU Make's built-in rules would compile a .r file (%.o: %.r) or link it (%: %.r) with the
// Fortran compiler; they win over the chain through the .f file whenever that file is named
// nowhere in the makefile. Asked for an object and a program of a source that nothing names
// (no source list, no dependency file), the rule translates first.
TEST(MakeRule, CancelsTheBuiltInRulesForStructuredSources) {
    PP_NEED_TOOL("make");
    const fs::path dir = fs::path(PACKAGE_TEST_DIR) / "MakeRuleBuiltIns";
    fs::remove_all(dir);
    fs::create_directories(dir.parent_path());
    fs::copy(BUILD_PROJECT_DIR, dir, fs::copy_options::recursive);
    std::ofstream(dir / "preprocessor.mk", std::ios::binary)
        << test::code_block(test::read_file(GUIDE_FILE), "make");
    const std::string make =
        "make -n -C " + test::quoted(dir.string()) + " PP_SOURCES= PREPROCESSOR=pp ";

    ASSERT_EQ(test::run_logged(make + "--no-print-directory io/banner.o", dir / "object.log"), 0)
        << test::read_file(dir / "object.log");
    EXPECT_EQ(test::read_file(dir / "object.log"),
              test::lines({"pp --line-markers -I include --depfile io/banner.d -o io/banner.f "
                           "io/banner.r",
                           "gfortran -std=legacy -c -o io/banner.o io/banner.f"}));

    ASSERT_EQ(test::run_logged(make + "--no-print-directory io/banner", dir / "program.log"), 0)
        << test::read_file(dir / "program.log");
    const std::string program = test::read_file(dir / "program.log");
    EXPECT_EQ(program.find("pp --line-markers -I include --depfile io/banner.d -o io/banner.f "
                           "io/banner.r\n"),
              0u)
        << program;
    // The source is named by that line alone.
    EXPECT_EQ(program.find("io/banner.r", program.find('\n')), std::string::npos) << program;
}

}  // namespace
}  // namespace pp
