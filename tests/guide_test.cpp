// The examples of docs/guide.md: every source block and the Fortran block after it form a pair,
// and the source must translate into exactly that Fortran, so the guide cannot drift.
//
// In the guide, a block opened with ```source holds a structured source and the next block opened
// with ```fortran holds its translation; ```fortran status=N also gives the exit status. A block
// opened with ```source NAME is a further file (an include) that the next pair can read, and
// ```source --character-constants or --line-markers translates with that option.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace pp {
namespace {

struct GuidePair {
    std::string name;  // test name: the section heading and the pair's number in it
    int line = 0;      // line of the guide where the source block starts
    std::string source;
    std::map<std::string, std::string> files;
    bool character_constants = false;
    bool line_markers = false;
    std::string fortran;
    int status = -1;  // expected exit status, -1 when the guide gives none
};
void PrintTo(const GuidePair& p, std::ostream* os) {
    *os << "guide line " << p.line;
}

struct Guide {
    std::vector<GuidePair> pairs;
    std::vector<std::string> faults;  // blocks that do not form pairs
};

// Letters and digits of a heading, words joined by underscores.
std::string test_name(const std::string& heading) {
    std::string r;
    bool gap = false;
    for (char c : heading) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            if (gap && !r.empty()) r += '_';
            r += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return r.empty() ? "Start" : r;
}

Guide read_guide() {
    Guide g;
    std::ifstream in(GUIDE_FILE);
    if (!in) {
        g.faults.push_back("cannot read " GUIDE_FILE);
        return g;
    }
    std::string line, heading = "Start";
    std::map<std::string, int> numbers;  // pairs per heading so far
    GuidePair pending;
    bool have_source = false;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (line.rfind("#", 0) == 0) {
            heading = line.substr(line.find_first_not_of("# "));
            continue;
        }
        if (line.rfind("```", 0) != 0) continue;
        const std::string info = line.substr(3);
        const int start = n;
        std::string body;
        bool closed = false;
        while (std::getline(in, line)) {
            ++n;
            if (line == "```") {
                closed = true;
                break;
            }
            body += line + '\n';
        }
        if (!closed) {
            g.faults.push_back("block at line " + std::to_string(start) + " is not closed");
            break;
        }
        if (info.rfind("source ", 0) == 0 && info.rfind("source --", 0) != 0) {
            pending.files[info.substr(7)] = body;
        } else if (info.rfind("source", 0) == 0) {
            if (have_source) {
                g.faults.push_back("source at line " + std::to_string(pending.line) +
                                   " has no Fortran block");
            }
            pending.source = body;
            pending.line = start;
            have_source = true;
            if (info == "source --character-constants") {
                pending.character_constants = true;
            } else if (info == "source --line-markers") {
                pending.line_markers = true;
            } else if (info != "source") {
                g.faults.push_back("unknown source block at line " + std::to_string(start));
            }
        } else if (info.rfind("fortran", 0) == 0) {
            if (!have_source) {
                g.faults.push_back("Fortran at line " + std::to_string(start) +
                                   " follows no source block");
                continue;
            }
            pending.fortran = body;
            if (info.rfind("fortran status=", 0) == 0) pending.status = std::stoi(info.substr(15));
            pending.name = test_name(heading) + "_" + std::to_string(++numbers[heading]);
            g.pairs.push_back(pending);
            pending = GuidePair{};
            have_source = false;
        }
    }
    if (have_source) {
        g.faults.push_back("source at line " + std::to_string(pending.line) +
                           " has no Fortran block");
    }
    return g;
}

const Guide& guide() {
    static const Guide g = read_guide();
    return g;
}

TEST(Guide, EverySourceBlockHasItsFortran) {
    EXPECT_TRUE(guide().faults.empty()) << ::testing::PrintToString(guide().faults);
    EXPECT_FALSE(guide().pairs.empty()) << "no pairs found in " GUIDE_FILE;
}

class GuideExample : public ::testing::TestWithParam<GuidePair> {};

TEST_P(GuideExample, TranslatesAsShown) {
    const GuidePair& p = GetParam();
    MemoryFileSlots files;
    for (const auto& [name, content] : p.files) files.files[name] = content;
    files.files["in.r"] = p.source;
    Settings settings = test::run_settings();
    settings.character_constants = p.character_constants;
    settings.line_markers = p.line_markers;
    const int status = test::translate_with(settings, files).status;
    EXPECT_EQ(files.files["out.f"], p.fortran) << "source at guide line " << p.line << ":\n"
                                               << p.source;
    if (p.status >= 0) {
        EXPECT_EQ(status, p.status);
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, GuideExample, ::testing::ValuesIn(guide().pairs),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pp
