// Whole translations of return with a value and of string declarations with their data statements.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"

namespace pp::test {
namespace {

// A fixture of its own for each table: gtest ties parameters to a suite by its class, so with one
// shared class every row would run under both tests.
class ReturnTranslation : public TranslationTest {};
class StringTranslation : public TranslationTest {};

TEST_P(ReturnTranslation, WritesExpectedLines) {
    check();
}

TEST_P(StringTranslation, WritesExpectedLines) {
    check();
}

// A 28-letter function name: the longest the token source keeps.
const std::string kLongName = "abcdefghijklmnopqrstuvwxyzab";

// A row holds the test's name, the source lines, the expected output and the status. The table
// must stay below kLongName, since objects in one file are initialised in order and two rows use
// it. The value is assigned to the name from the last function header; a subroutine does not reset
// it, hence F=(1), and without a header nothing stands before the "=". In the last row 43 digits,
// 28 letters and the "=" fill 72 columns, so only X moves to the continuation.
const TranslationCase kReturnCases[] = {
    {"BareReturnAtLineEnd", lines({"subroutine s", "return", "end"}),
     lines({"      SUBROUTINE S", "      RETURN", "      END"}), 0},
    // The ";" is consumed with the return, so the if still sees its else; the jump over the
    // else branch is left out after the return.
    {"ReturnWithSemicolonKeepsTheElseAndNeedsNoJumpOverIt", lines({"if (a) return; else b = 1"}),
     lines({"      IF(.NOT.(A))GOTO 23000", "      RETURN", "23000 CONTINUE", "      B = 1",
            "23001 CONTINUE"}),
     0},
    {"ReturnBeforeRightBraceLeavesTheBraceToCloseTheBlock", lines({"if (a) {return}", "b = 1"}),
     lines({"      IF(.NOT.(A))GOTO 23000", "      RETURN", "23000 CONTINUE", "      B = 1"}), 0},
    {"UnparenthesisedValueIsAssignedAsWritten",
     lines({"integer function f(x)", "return x+1", "end"}),
     lines({"      INTEGER FUNCTION F(X)", "      F=X+1", "      RETURN", "      END"}), 0},
    {"ParenthesisedValueKeepsItsParenthesesAndConvertsOperators",
     lines({"logical function pos(x)", "return (x > 0)", "end"}),
     lines({"      LOGICAL FUNCTION POS(X)", "      POS=(X .GT. 0)", "      RETURN", "      END"}),
     0},
    {"SubroutineAfterAFunctionUsesThatFunctionsName",
     lines({"integer function f(x)", "return(x)", "end", "subroutine s", "return(1)", "end"}),
     lines({"      INTEGER FUNCTION F(X)", "      F=(X)", "      RETURN", "      END",
            "      SUBROUTINE S", "      F=(1)", "      RETURN", "      END"}),
     0},
    {"ValueWithoutAnyFunctionHeaderAssignsToAnEmptyName", lines({"return 1"}),
     lines({"      =1", "      RETURN"}), 0},
    // A 44-digit label and the name fill columns 1 to 72, so "=" opens a continuation line.
    {"NameReachingColumn72PutsTheEqualsSignOnAContinuation",
     lines({"integer function " + kLongName + "(x)",
            "12345678901234567890123456789012345678901234 return x", "end"}),
     lines({"      INTEGER FUNCTION ABCDEFGHIJKLMNOPQRSTUVWXYZAB(X)",
            "12345678901234567890123456789012345678901234ABCDEFGHIJKLMNOPQRSTUVWXYZAB", "     *=X",
            "      RETURN", "      END"}),
     0},
    {"NameEndingInColumn71KeepsTheEqualsSignOnItsLine",
     lines({"integer function " + kLongName + "(x)",
            "1234567890123456789012345678901234567890123 return x", "end"}),
     lines({"      INTEGER FUNCTION ABCDEFGHIJKLMNOPQRSTUVWXYZAB(X)",
            "1234567890123456789012345678901234567890123ABCDEFGHIJKLMNOPQRSTUVWXYZAB=", "     *X",
            "      RETURN", "      END"}),
     0},
};

// gtest needs the names that case_name returns to be unique within the suite and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Return, ReturnTranslation, ::testing::ValuesIn(kReturnCases), case_name);

// The size written is the value's length plus one for the end element, so "ab" gives 3 and an
// empty value 1. CHARACTER lines come out at once, while the DATA lines wait for the first
// statement that is no string declaration, or for the end of input. An explicit size is not
// compared with the value: s(10) still sets just three elements. After a faulty name, size or
// parenthesis the declaration is written all the same, with status 1; in s(5 "ab" the text found
// in place of the parenthesis becomes the value.
const TranslationCase kStringCases[] = {
    {"DataStatementWaitsForTheNextStatement", lines({"string s \"ab\"", "x = 1"}),
     lines({"      CHARACTER S(3)", "      DATA S(1)/97/,S(2)/98/,S(3)/EOS/", "      X = 1"}), 0},
    {"ConsecutiveDeclarationsShareOneFlush", lines({"string a \"x\"", "string bb 'yz'", "n = 1"}),
     lines({"      CHARACTER A(2)", "      CHARACTER BB(3)", "      DATA A(1)/120/,A(2)/EOS/",
            "      DATA BB(1)/121/,BB(2)/122/,BB(3)/EOS/", "      N = 1"}),
     0},
    {"ExplicitSizeIsWrittenUnchangedAndQuotedCaseIsKept", lines({"string s(10) \"Ab\"", "x = 1"}),
     lines({"      CHARACTER S(10)", "      DATA S(1)/65/,S(2)/98/,S(3)/EOS/", "      X = 1"}), 0},
    // The two bytes of a UTF-8 letter lie outside the character table: each is one element, its
    // value the byte's.
    {"ByteOutsideTheTableIsStoredAsItsByteValue", lines({"string s \"h\xC3\xA9\"", "x = 1"}),
     lines({"      CHARACTER S(4)", "      DATA S(1)/104/,S(2)/195/,S(3)/169/,S(4)/EOS/",
            "      X = 1"}),
     0},
    {"EmptyValueHasOnlyTheEndElement", lines({"string e \"\"", "x = 1"}),
     lines({"      CHARACTER E(1)", "      DATA E(1)/EOS/", "      X = 1"}), 0},
    {"UnquotedValueIsStoredInLowerCase", lines({"string w Hi", "x = 1"}),
     lines({"      CHARACTER W(3)", "      DATA W(1)/104/,W(2)/105/,W(3)/EOS/", "      X = 1"}), 0},
    {"CharacterMacroIsWrittenWithoutItsBlanks",
     lines({"define(character,integer * 2)", "string s \"ab\"", "x = 1"}),
     lines({"      INTEGER*2 S(3)", "      DATA S(1)/97/,S(2)/98/,S(3)/EOS/", "      X = 1"}), 0},
    {"EosMacroGivesTheEndElement", lines({"define(EOS,-1)", "string s \"ab\"", "x = 1"}),
     lines({"      CHARACTER S(3)", "      DATA S(1)/97/,S(2)/98/,S(3)/-1/", "      X = 1"}), 0},
    {"SizeFromAMacroIsExpandedFirst", lines({"define(LEN,10)", "string s(LEN) \"ab\"", "x = 1"}),
     lines({"      CHARACTER S(10)", "      DATA S(1)/97/,S(2)/98/,S(3)/EOS/", "      X = 1"}), 0},
    {"NameThatIsNoWordIsReportedAndUsed", lines({"string 5 \"ab\"", "x = 1"}),
     lines({"error at line 1: MISSING STRING TOKEN.", "      CHARACTER 5(3)",
            "      DATA 5(1)/97/,5(2)/98/,5(3)/EOS/", "      X = 1"}),
     1},
    {"SizeWithoutDigitsIsReportedAndReadAsZero", lines({"string s(n) \"ab\"", "x = 1"}),
     lines({"error at line 1: INVALID STRING SIZE.", "      CHARACTER S(0)",
            "      DATA S(1)/97/,S(2)/98/,S(3)/EOS/", "      X = 1"}),
     1},
    {"TokenInPlaceOfTheRightParenIsTheValue", lines({"string s(5 \"ab\"", "x = 1"}),
     lines({"error at line 1: MISSING RIGHT PAREN.", "      CHARACTER S(5)",
            "      DATA S(1)/97/,S(2)/98/,S(3)/EOS/", "      X = 1"}),
     1},
    {"DeclarationAtTheEndOfInputGetsItsData", lines({"string s \"ab\""}),
     lines({"      CHARACTER S(3)", "      DATA S(1)/97/,S(2)/98/,S(3)/EOS/"}), 0},
    {"DeclarationsAtTheEndOfInputGetAllTheirData", lines({"string a \"x\"", "string b \"y\""}),
     lines({"      CHARACTER A(2)", "      CHARACTER B(2)", "      DATA A(1)/120/,A(2)/EOS/",
            "      DATA B(1)/121/,B(2)/EOS/"}),
     0},
    {"DeclarationAtTheEndOfInputExpandsTheEosMacro", lines({"define(EOS,0)", "string s \"ab\""}),
     lines({"      CHARACTER S(3)", "      DATA S(1)/97/,S(2)/98/,S(3)/0/"}), 0},
};

INSTANTIATE_TEST_SUITE_P(String, StringTranslation, ::testing::ValuesIn(kStringCases), case_name);

// 164 declarations with empty values; name k is 45 letters and k in three digits, the last one
// (k = 163) 37 letters and its digits, or longer by `extra`. Each takes its name, the name's EOS
// and the value's EOS in the string buffer: 50 slots, and 42 for the last, 8192 for all.
constexpr int DECLARATIONS = 164;
// 163 * 50 + 42 = 8150 + 42 = 8192. If the capacity changes, the build stops here until the names
// are resized; otherwise the two tests below would no longer sit on either side of the limit.
static_assert((DECLARATIONS - 1) * 50 + 42 == STRING_BUFFER_CAPACITY, "the buffer is full");
// Gives a distinct name of fixed length for each k. k must have at most three digits, because the
// padding is computed as 3 minus their number in an unsigned type and would wrap.
std::string name_of(int k, int extra) {
    std::string digits = std::to_string(k);
    // Padding keeps the length the same for every k: 7 becomes 007.
    digits = std::string(3 - digits.size(), '0') + digits;
    // 45 letters and 3 digits make 48, and two EOS marks bring that to 50 slots; for the last name
    // 37 + 3 + 2 = 42.
    return std::string(static_cast<std::size_t>((k == DECLARATIONS - 1 ? 37 : 45) + extra), 'a') +
           digits;
}

// The translator writes names in capitals, so the expected lines need them too. Only a to z
// change; digits pass through.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// One declaration to a line, so name k stands on line k + 1. The extra letters go to the last name
// alone, which leaves the first 163 at exactly 8150 slots.
std::string declarations(int extra_in_last) {
    std::string s;
    for (int k = 0; k < DECLARATIONS; ++k)
        s += "string " + name_of(k, k == DECLARATIONS - 1 ? extra_in_last : 0) + " ''\n";
    // The closing assignment is what makes the waiting DATA lines come out.
    return s + "x = 1\n";
}

// The last declaration takes the buffer's final slot, and the run must still finish without an
// error.
TEST(StringBuffer, HoldsExactlyItsCapacity) {
    Translation r = translate(declarations(0));
    std::string expected;
    for (int k = 0; k < DECLARATIONS; ++k)
        expected += "      CHARACTER " + upper(name_of(k, 0)) + "(1)\n";
    // A second loop, because every CHARACTER line comes before the first DATA line.
    for (int k = 0; k < DECLARATIONS; ++k)
        expected += "      DATA " + upper(name_of(k, 0)) + "(1)/EOS/\n";
    expected += "      X = 1\n";
    EXPECT_EQ(r.output, expected);
    EXPECT_EQ(r.status, 0);
}

// One more letter makes the last declaration need 43 slots: 8150 + 43 = 8193, one over the
// capacity.
TEST(StringBuffer, OneSlotMoreStopsTheRunAfterTheDeclarationLine) {
    Translation r = translate(declarations(1));
    std::string expected;
    for (int k = 0; k < DECLARATIONS; ++k)
        expected += "      CHARACTER " + upper(name_of(k, k == DECLARATIONS - 1 ? 1 : 0)) + "(1)\n";
    expected += "error at line 164: BUFFER OVERFLOW.\n";
    EXPECT_EQ(r.output, expected);
    // Status 2 marks a run that stopped early, unlike the 1 of the rows above, where translation
    // goes on after the error.
    EXPECT_EQ(r.status, 2);
}

}  // namespace
}  // namespace pp::test
