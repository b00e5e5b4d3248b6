// The manual page and the program agree: every option that --help lists is described in
// docs/preprocessor.1.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "tests/build_support.h"
#include "tests/test_support.h"

namespace pp {
namespace {

// An option as roff writes it: each hyphen escaped.
std::string roff(const std::string& option) {
    std::string r;
    for (char c : option) r += c == '-' ? std::string("\\-") : std::string(1, c);
    return r;
}

TEST(ManualPage, DescribesEveryOptionOfTheHelp) {
    test::TempDir dir;
    ASSERT_EQ(
        test::run_logged(test::quoted(PREPROCESSOR_BINARY) + " --help", dir.path + "/help.txt"), 0);
    const std::string help = test::read_file(dir.path + "/help.txt");
    const std::string page = test::read_file(MANUAL_PAGE_FILE);
    for (const char* section : {".SH OPTIONS", ".SH DIAGNOSTICS", ".SH \"EXIT STATUS\""})
        EXPECT_NE(page.find(section), std::string::npos) << section;

    std::set<std::string> options;
    const std::regex option(R"((^|[\s,\[])(--?[a-zA-Z][a-zA-Z-]*))");
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option);
         it != std::sregex_iterator(); ++it)
        options.insert((*it)[2]);
    EXPECT_TRUE(options.count("--output") == 1 && options.count("-o") == 1) << help;
    for (const std::string& o : options) {
        EXPECT_NE(page.find(roff(o)), std::string::npos) << o << " is not in the manual page";
    }
}

}  // namespace
}  // namespace pp
