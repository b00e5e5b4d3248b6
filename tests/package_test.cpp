// The CMake package: the project in tests/downstream is configured and built with gfortran against
// a real install of this build (into a folder under the build tree) and against the build tree
// itself, with Ninja and with Unix Makefiles; its program's output is compared, then an included
// file is changed and the new output after the rebuild shows that the source was translated again.
// The project in tests/realistic, of the size and shape real code has, is built as it stands and
// its program's output compared.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/build_support.h"

namespace pp {
namespace {

namespace fs = std::filesystem;

struct PackageCase {
    const char* name;       // test name
    const char* generator;  // CMake generator of the downstream project
    const char* tool;       // the program that generator needs
    bool installed;         // package from an install (true) or from this build tree
};
void PrintTo(const PackageCase& c, std::ostream* os) {
    *os << c.name;
}

class Package : public ::testing::TestWithParam<PackageCase> {};

TEST_P(Package, BuildsAndTranslatesAgainWhenAnIncludeChanges) {
    const PackageCase& c = GetParam();
    PP_NEED_FORTRAN_COMPILER("gfortran");
    PP_NEED_FORTRAN_COMPILER(c.tool);

    // A clean folder under the build tree for this case: install, sources, build.
    const fs::path dir = fs::path(PACKAGE_TEST_DIR) / c.name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path prefix = dir / "install", src = dir / "src", build = dir / "build";
    fs::copy(DOWNSTREAM_DIR, src, fs::copy_options::recursive);
    const std::string cmake = test::quoted(CMAKE_COMMAND_PATH);

    std::string package_option;
    if (c.installed) {
        ASSERT_EQ(test::run_logged(cmake + " --install " + test::quoted(PROJECT_BUILD_DIR) +
                                       " --prefix " + test::quoted(prefix.string()),
                                   dir / "install.log"),
                  0)
            << test::read_file(dir / "install.log");
        ASSERT_TRUE(fs::exists(prefix / "share/man/man1/preprocessor.1"));
        package_option = "-DCMAKE_PREFIX_PATH=" + test::quoted(prefix.string());
    } else {
        package_option = "-Dpreprocessor_DIR=" + test::quoted(PROJECT_BUILD_DIR);
    }
    ASSERT_EQ(
        test::run_logged(cmake + " -S " + test::quoted(src.string()) + " -B " +
                             test::quoted(build.string()) + " -G " + test::quoted(c.generator) +
                             " " + package_option + " -DCMAKE_Fortran_COMPILER=gfortran",
                         dir / "configure.log"),
        0)
        << test::read_file(dir / "configure.log");

    // The program of the package meant, not of another copy on the machine.
    const std::string program =
        c.installed ? (prefix / "bin/preprocessor").string() : std::string(PREPROCESSOR_BINARY);
    EXPECT_NE(
        test::read_file(dir / "configure.log").find("preprocessor program: " + program + "\n"),
        std::string::npos)
        << test::read_file(dir / "configure.log");

    const std::string build_command = cmake + " --build " + test::quoted(build.string());
    const std::string run_app = test::quoted((build / "app").string());

    ASSERT_EQ(test::run_logged(build_command, dir / "build1.log"), 0)
        << test::read_file(dir / "build1.log");
    ASSERT_EQ(test::run_logged(run_app, dir / "run1.log"), 0);
    EXPECT_EQ(test::read_file(dir / "run1.log"),
              test::lines({"multiples", "     3", "     6", "     9", "    12"}));

    // The Fortran file of each source lies in the build tree, where the function puts it.
    const fs::path multiple_f = build / "app.preprocessor/src/multiple.f";
    ASSERT_TRUE(fs::exists(multiple_f));
    ASSERT_TRUE(fs::exists(build / "app.preprocessor/main.f"));

    // Change the included file; it is made newer than the translation so that file systems with
    // coarse time stamps see the change as well.
    const fs::path factor = src / "include/factor.inc";
    std::ofstream(factor, std::ios::binary | std::ios::trunc) << "define(FACTOR,5)\n";
    fs::last_write_time(factor, fs::last_write_time(multiple_f) + std::chrono::seconds(1));

    ASSERT_EQ(test::run_logged(build_command, dir / "build2.log"), 0)
        << test::read_file(dir / "build2.log");
    ASSERT_EQ(test::run_logged(run_app, dir / "run2.log"), 0);
    EXPECT_EQ(test::read_file(dir / "run2.log"),
              test::lines({"multiples", "     5", "    10", "    15", "    20"}));
}

INSTANTIATE_TEST_SUITE_P(
    Generators, Package,
    ::testing::Values(PackageCase{"InstalledNinja", "Ninja", "ninja", true},
                      PackageCase{"InstalledMakefiles", "Unix Makefiles", "make", true},
                      PackageCase{"BuildTreeNinja", "Ninja", "ninja", false},
                      PackageCase{"BuildTreeMakefiles", "Unix Makefiles", "make", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Seven sources in subfolders and five included files: includes nested four deep through folder
// paths, lines of 132 columns, a FORMAT text of 101 characters, a table of 216 constants and a
// macro of 449 characters. It translates and builds with no change, and its program prints what
// the sources compute.
TEST(Package, BuildsTheRealisticProjectAsItStands) {
    PP_NEED_FORTRAN_COMPILER("gfortran");
    PP_NEED_FORTRAN_COMPILER("ninja");
    const fs::path dir = fs::path(PACKAGE_TEST_DIR) / "Realistic";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path build = dir / "build";
    const std::string cmake = test::quoted(CMAKE_COMMAND_PATH);
    ASSERT_EQ(
        test::run_logged(cmake + " -S " + test::quoted(REALISTIC_PROJECT_DIR) + " -B " +
                             test::quoted(build.string()) + " -G Ninja -Dpreprocessor_DIR=" +
                             test::quoted(PROJECT_BUILD_DIR) + " -DCMAKE_Fortran_COMPILER=gfortran",
                         dir / "configure.log"),
        0)
        << test::read_file(dir / "configure.log");
    ASSERT_EQ(
        test::run_logged(cmake + " --build " + test::quoted(build.string()), dir / "build.log"), 0)
        << test::read_file(dir / "build.log");
    // Translated without a warning either: no line is cut, no message is written.
    EXPECT_EQ(test::read_file(dir / "build.log").find("warning"), std::string::npos)
        << test::read_file(dir / "build.log");
    ASSERT_EQ(test::run_logged(test::quoted((build / "realistic").string()), dir / "run.log"), 0);
    EXPECT_EQ(test::read_file(dir / "run.log"),
              test::lines({" Realistic project: energies, correction tables and range checks, "
                           "translated from structured Fortran",
                           " energy =        9.0", " table sum =    23436.0",
                           " quantity  4 out of range:   1200 not in    0 to  1000",
                           " quantity  5 out of range:   1500 not in    0 to  1000",
                           "   2 of   5 values out of range, the worst   1500", " excess    700",
                           " decay steps   9 from  1000, light  299 km/ms"}));
}

}  // namespace
}  // namespace pp
