// Whole translations with quoted text as character constants: in conditions and FORMAT statements,
// never in string declarations (they keep their character codes) or literal lines. The constants
// themselves are written by the statement writer (statement_writer_test.cpp).
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "tests/support/test_support.h"

namespace pp {
namespace {

using test::lines;

// A whole translation of `source` as "in.r" with character constants on.
test::Translation translate(const std::string& source) {
    MemoryFileSlots files;
    files.files["in.r"] = source;
    Settings settings = test::run_settings();
    settings.character_constants = true;
    return test::translate_with(settings, files);
}

TEST(CharacterConstant, FormatStatementsAndConditionsCarryConstants) {
    auto r = translate(lines({"if (c == 'y') write(6, 100)", "100 format('It''s', i4)"}));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, lines({"      IF(.NOT.(C .EQ. 'y'))GOTO 23000", "      WRITE(6, 100)",
                               "23000 CONTINUE", "100   FORMAT('It''s', I4)"}));
}

TEST(CharacterConstant, StringDeclarationsKeepTheirCharacterCodes) {
    auto r = translate(lines({"string s \"a'\"", "x = 'b'"}));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, lines({"      CHARACTER S(3)", "      DATA S(1)/97/,S(2)/39/,S(3)/EOS/",
                               "      X = 'b'"}));
}

TEST(CharacterConstant, LiteralLinesAreCopiedUnchanged) {
    auto r = translate(lines({"%      print *, \"x\"", "y = \"x\""}));
    EXPECT_EQ(r.output, lines({"      print *, \"x\"", "      Y = 'x'"}));
}

}  // namespace
}  // namespace pp
