// Quoted text as character constants: the text unchanged between apostrophes, apostrophes doubled,
// continued at column 72 like any other text; string declarations keep their character codes.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "tests/test_support.h"

namespace pp {
namespace {

using test::codes;
using test::lines;
using test::Rig;

// Writes `text` from column 7 as one statement with character constants on.
std::string statement(const std::string& text) {
    Rig rig("");
    auto& w = rig.t->writer();
    w.set_character_constants(true);
    w.emit_indent();
    w.emit_text(codes(text).data());
    w.end_statement();
    return rig.output();
}

struct TextCase {
    const char* what;
    std::string text;
    std::string expected;  // from column 7
};
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.what;
}

class CharacterConstant : public ::testing::TestWithParam<TextCase> {};

TEST_P(CharacterConstant, QuotedTextStandsBetweenApostrophesWithApostrophesDoubled) {
    EXPECT_EQ(statement(GetParam().text), "      " + GetParam().expected + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CharacterConstant,
    ::testing::Values(
        TextCase{"DoubledApostropheStays", "x = 'It''s'", "X = 'It''s'"},
        TextCase{"ApostropheInQuotationMarksIsDoubled", "z = \"q'\"", "Z = 'q'''"},
        TextCase{"EmptyApostrophes", "s = ''", "S = ''"},
        TextCase{"EmptyQuotationMarks", "s = \"\"", "S = ''"},
        TextCase{"CaseKeptInsideUpperCaseOutside", "y = \"Mixed Case\"", "Y = 'Mixed Case'"},
        TextCase{"SeveralConstants", "call f('abc', \"d\", x)", "CALL F('abc', 'd', X)"},
        TextCase{"QuotationMarkInApostrophesIsKept", "w = 'say \"hi\"'", "W = 'say \"hi\"'"},
        TextCase{"QuoteWithoutPartnerIsAnOrdinaryCharacter", "v = 'abc", "V = 'ABC"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(CharacterConstant, ContinuesAtColumn72InsideTheConstant) {
    // Columns 7 to 67 hold 60 letters and a blank; the apostrophe and abcd fill 68 to 72.
    std::string text = std::string(60, 'x') + " 'abcdefgh'";
    EXPECT_EQ(statement(text), lines({"      " + std::string(60, 'X') + " 'abcd", "     *efgh'"}));
}

TEST(CharacterConstant, DoubledApostropheMaySplitAtColumn72) {
    // The apostrophe of the text lands in column 72, its double in column 7 of the next line.
    std::string text = std::string(60, 'x') + " \"abc'd\"";
    EXPECT_EQ(statement(text), lines({"      " + std::string(60, 'X') + " 'abc'", "     *'d'"}));
}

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
