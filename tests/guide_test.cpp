// The examples of docs/guide.md: every source block and the Fortran block after it form a pair,
// and the source must translate into exactly that Fortran, so the guide cannot drift.
//
// In the guide, a block opened with ```source holds a structured source and the next block opened
// with ```fortran holds its translation; ```fortran status=N also gives the exit status. A block
// opened with ```source NAME is a further file (an include) that the next pair can read. A source
// opened with ```source -ARGUMENT... is translated by the program with those arguments, as
// `preprocessor ARGUMENT... -o out.f in.r`, and so is a pair whose Fortran block is followed by a
// ```stderr block: what the program writes to standard error. The others are translated through
// the library, with the input named in.r.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/build_support.h"
#include "tests/support/test_support.h"

namespace pp {
namespace {

struct GuidePair {
    std::string name;  // test name: the section heading and the pair's number in it
    int line = 0;      // line of the guide where the source block starts
    std::string source;
    std::map<std::string, std::string> files;
    std::vector<std::string> arguments;  // command-line arguments before -o out.f in.r
    bool through_program = false;        // run the program instead of the library
    std::string fortran;
    int status = -1;  // expected exit status, -1 when the guide gives none
    std::string standard_error;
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
    bool after_fortran = false;  // the block before was a pair's Fortran block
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
        const bool follows_fortran = after_fortran;
        after_fortran = false;
        if (info.rfind("source ", 0) == 0 && info.rfind("source -", 0) != 0) {
            pending.files[info.substr(7)] = body;
        } else if (info.rfind("source", 0) == 0) {
            if (have_source) {
                g.faults.push_back("source at line " + std::to_string(pending.line) +
                                   " has no Fortran block");
            }
            pending.source = body;
            pending.line = start;
            have_source = true;
            std::istringstream words(info.substr(6));
            for (std::string w; words >> w;) pending.arguments.push_back(w);
            pending.through_program = !pending.arguments.empty();
        } else if (info == "stderr") {
            if (!follows_fortran) {
                g.faults.push_back("stderr at line " + std::to_string(start) +
                                   " follows no Fortran block");
                continue;
            }
            g.pairs.back().standard_error = body;
            g.pairs.back().through_program = true;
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
            after_fortran = true;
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

// The output, exit status and standard error of the program run on the pair in a scratch folder.
struct PairRun {
    std::string output, standard_error;
    int status = -1;
};

PairRun run_program(const GuidePair& p) {
    test::TempDir dir;
    for (const auto& [name, content] : p.files) {
        std::filesystem::create_directories((std::filesystem::path(dir.path) / name).parent_path());
        dir.write(name, content);
    }
    dir.write("in.r", p.source);
    std::string command =
        "cd " + test::quoted(dir.path) + " && " + test::quoted(PREPROCESSOR_BINARY);
    for (const std::string& a : p.arguments) command += " " + test::quoted(a);
    command += " -o out.f in.r 2>stderr.txt";
    const int raw = std::system(command.c_str());
    return {dir.read("out.f"), dir.read("stderr.txt"), WIFEXITED(raw) ? WEXITSTATUS(raw) : -1};
}

PairRun run_library(const GuidePair& p) {
    MemoryFileSlots files;
    for (const auto& [name, content] : p.files) files.files[name] = content;
    files.files["in.r"] = p.source;
    const test::Translation t = test::translate_with(test::run_settings(), files);
    return {t.output, "", t.status};
}

TEST_P(GuideExample, TranslatesAsShown) {
    const GuidePair& p = GetParam();
    const PairRun r = p.through_program ? run_program(p) : run_library(p);
    EXPECT_EQ(r.output, p.fortran) << "source at guide line " << p.line << ":\n" << p.source;
    if (p.status >= 0) {
        EXPECT_EQ(r.status, p.status);
    }
    if (p.through_program) {
        EXPECT_EQ(r.standard_error, p.standard_error);
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, GuideExample, ::testing::ValuesIn(guide().pairs),
                         [](const auto& info) { return info.param.name; });

// Every whole program of the guide (a source that begins with "program"), translated in the
// classic and the structured form and compiled with gfortran (the structured form with
// -std=f2008 -Wall -Werror) and flang where it is installed, prints the same both ways.
TEST(Guide, ProgramsRunTheSameInBothForms) {
    PP_NEED_FORTRAN_COMPILER("gfortran");
    int programs = 0;
    for (const GuidePair& p : guide().pairs) {
        std::string first = p.source.substr(p.source.find_first_not_of(" \n"));
        if (first.rfind("program", 0) != 0) continue;
        ++programs;
        test::TempDir dir;
        dir.write("in.r", p.source);
        // The classic form's switch variable has no declaration: implicit none is left out.
        std::string classic = p.source;
        for (std::size_t at; (at = classic.find("implicit none")) != std::string::npos;)
            classic.erase(at, 13);
        dir.write("classic.r", classic);
        std::string outputs[3];
        struct Build {
            const char* options;
            const char* compiler;
        };
        const bool flang = test::have_command("flang-new-19");
        const Build builds[3] = {
            {"--character-constants -o out.f classic.r", "gfortran -std=legacy"},
            {"--structured -o out.f in.r", "gfortran -std=f2008 -Wall -Werror"},
            {"--structured -o out.f in.r",
             flang ? "flang-new-19" : "gfortran -std=f2008 -Wall -Werror"}};
        for (int k = 0; k < 3; ++k) {
            const std::string command = "cd " + test::quoted(dir.path) + " && " +
                                        test::quoted(PREPROCESSOR_BINARY) + " " +
                                        builds[k].options + " && " + builds[k].compiler +
                                        " -o prog out.f && ./prog >run.txt";
            ASSERT_EQ(std::system(command.c_str()), 0)
                << "guide line " << p.line << ": " << command << "\n"
                << dir.read("out.f");
            outputs[k] = dir.read("run.txt");
        }
        // The compilers space list-directed output each in its own way: the numbers count.
        auto words = [](const std::string& s) {
            std::istringstream in(s);
            std::string w, all;
            while (in >> w) all += w + " ";
            return all;
        };
        EXPECT_EQ(words(outputs[1]), words(outputs[0])) << "guide line " << p.line;
        EXPECT_EQ(words(outputs[2]), words(outputs[0])) << "guide line " << p.line;
        EXPECT_FALSE(words(outputs[0]).empty());
    }
    EXPECT_GT(programs, 0);
}

}  // namespace
}  // namespace pp
