// Inputs found by fuzzing the whole translation, each with its expected output and exit status.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/settings.h"
#include "tests/support/test_support.h"

namespace pp::test {
namespace {

// An expected output file: `block` written `count` times, then `tail`.
struct Case {
    const char* what;
    std::string source;
    std::vector<std::string> block;
    int count;
    std::vector<std::string> tail;
    int status;
};

std::string expected_output(const Case& c) {
    std::string one;
    for (const std::string& l : c.block) one += l + '\n';
    std::string all;
    all.reserve(one.size() * static_cast<std::size_t>(c.count) + 100);
    for (int i = 0; i < c.count; ++i) all += one;
    for (const std::string& l : c.tail) all += l + '\n';
    return all;
}

// Macros that write a statement on every round of an endless expansion. Such runs took seconds
// and tens of megabytes of output under the fuzzer; they must end at the expansion limit, having
// written exactly what the expansions before it produced.
TEST(FuzzRegression, EndlessExpansionThatWritesStatementsStopsAtTheLimit) {
    const Case cases[] = {
        // x gives the line "e a" and then x again. The define reads line 2, which resets the
        // count; each of the MAX_EXPANSIONS expansions allowed writes one statement. The line end
        // after
        // the call is read and put back on every round, so the count stays at line 2.
        {"a body ending in its own call on the next line",
         "define(x,e a\nx)x",
         {"      E A"},
         MAX_EXPANSIONS,
         {"error at line 2: TOO MANY MACRO EXPANSIONS."},
         2},
        // sq gives "()" followed by its own name. The "(" begins a statement whose ")" has no
        // partner; the define on the same line counts too, so MAX_EXPANSIONS - 1 expansions of
        // sq are made.
        {"a body that reproduces its call through $0",
         "define(sq,()$0)sq",
         {"error at line 1: UNBALANCED PARENTHESES.", "      ()"},
         MAX_EXPANSIONS - 1,
         {"error at line 1: TOO MANY MACRO EXPANSIONS."},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Translation r = translate(c.source);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(r.output == expected_output(c))
            << "output differs; its last 200 characters:\n"
            << r.output.substr(r.output.size() > 200 ? r.output.size() - 200 : 0);
    }
}

// An include tried without a folder, and a main source without one (standard input), once handed
// memcpy a null pointer for the empty folder. The include is still found by its name alone.
TEST(FuzzRegression, IncludeFromASourceOnStandardInput) {
    MemoryFileSlots files;
    files.standard_input = "include a\nx = 1\n";
    files.files["a"] = "y = 2\n";
    Settings settings;
    settings.input_is_stdin = true;
    settings.output = "out.f";
    settings.quiet = true;
    auto t = std::make_unique<Translator>(files, "");
    std::ostringstream err;
    EXPECT_EQ(t->run(settings, err), 0);
    EXPECT_EQ(files.files["out.f"], lines({"      Y = 2", "      X = 1"}));
    EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace pp::test
