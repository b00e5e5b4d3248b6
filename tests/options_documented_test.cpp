// The manual page and the guide agree with the program: every option that --help lists is
// described in docs/preprocessor.1 and in the table of options of docs/guide.md.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "tests/support/build_support.h"
#include "tests/support/test_support.h"

namespace pp {
namespace {

// An option as roff writes it: each hyphen escaped.
std::string roff(const std::string& option) {
    std::string r;
    for (char c : option) r += c == '-' ? std::string("\\-") : std::string(1, c);
    return r;
}

// Whether the page names the option whole: not only as the start of a longer one.
bool names(const std::string& page, const std::string& option) {
    const std::string r = roff(option);
    for (std::size_t at = page.find(r); at != std::string::npos; at = page.find(r, at + 1)) {
        const std::size_t end = at + r.size();
        if (end == page.size()) return true;
        if (!std::isalpha(static_cast<unsigned char>(page[end])) &&
            page.compare(end, 2, "\\-") != 0)
            return true;
    }
    return false;
}

// The options that --help lists: its words that begin with - or -- and a letter, after a blank,
// a comma or a bracket.
std::set<std::string> help_options() {
    test::TempDir dir;
    EXPECT_EQ(
        test::run_logged(test::quoted(PREPROCESSOR_BINARY) + " --help", dir.path + "/help.txt"), 0);
    const std::string help = test::read_file(dir.path + "/help.txt");
    std::set<std::string> options;
    for (std::size_t i = 0; i < help.size(); ++i) {
        if (help[i] != '-' || (i > 0 && help[i - 1] != ' ' && help[i - 1] != ',' &&
                               help[i - 1] != '\n' && help[i - 1] != '['))
            continue;
        std::size_t j = i + (help.compare(i, 2, "--") == 0 ? 2 : 1);
        if (j >= help.size() || !std::isalpha(static_cast<unsigned char>(help[j]))) continue;
        while (j < help.size() &&
               (std::isalpha(static_cast<unsigned char>(help[j])) || help[j] == '-'))
            ++j;
        options.insert(help.substr(i, j - i));
        i = j;
    }
    EXPECT_TRUE(options.count("--output") == 1 && options.count("-o") == 1) << help;
    return options;
}

TEST(ManualPage, DescribesEveryOptionOfTheHelp) {
    const std::string page = test::read_file(MANUAL_PAGE_FILE);
    for (const char* section : {".SH OPTIONS", ".SH DIAGNOSTICS", ".SH \"EXIT STATUS\""})
        EXPECT_NE(page.find(section), std::string::npos) << section;
    for (const std::string& o : help_options()) {
        EXPECT_TRUE(names(page, o)) << o << " is not in the manual page";
    }
}

// The guide's table of options names each as `-o FILE` or `--quiet`.
TEST(Guide, ListsEveryOptionOfTheHelp) {
    const std::string guide = test::read_file(GUIDE_FILE);
    for (const std::string& o : help_options()) {
        EXPECT_TRUE(guide.find("| `" + o + "`") != std::string::npos ||
                    guide.find("| `" + o + " ") != std::string::npos ||
                    guide.find(", `" + o + "`") != std::string::npos ||
                    guide.find(", `" + o + " ") != std::string::npos)
            << o << " is not in the guide's table of options";
    }
}

}  // namespace
}  // namespace pp
