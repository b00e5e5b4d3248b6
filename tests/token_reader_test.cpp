// Token reader: token kinds and texts, operator and base-n translation, comments, quoted strings
// with their limits and continuation, and the shared number conversions.
#include "lexer/token_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "base/capacities.h"
#include "base/token_kinds.h"
#include "files/slot_numbers.h"
#include "tests/support/test_support.h"

namespace pp::test {
namespace {

constexpr Code W = WORD_TOKEN;
constexpr Code N = NUMBER_TOKEN;
constexpr Code NL = NEWLINE;
constexpr Code B = BLANK_TOKEN;

struct Tok {
    Code kind;
    std::string text;
    bool operator==(const Tok&) const = default;
};

void PrintTo(const Tok& t, std::ostream* os) {
    *os << "{" << t.kind << ", \"";
    for (char c : t.text) {
        if (c == '\n')
            *os << "\\n";
        else
            *os << c;
    }
    *os << "\"}";
}

// Text of a token: a line end shows as "\n", end of input as "<EOF>".
std::string show(const Code* s) {
    std::string r;
    for (; *s != EOS; ++s) {
        if (*s == EOF_CODE)
            r += "<EOF>";
        else
            r.push_back(to_external(*s));
    }
    return r;
}

// Reads raw tokens from the rig's input until the end of input; the EOF token is not included.
std::vector<Tok> read_all(Rig& rig, int capacity = TOKEN_CAPACITY) {
    std::vector<Tok> out;
    std::vector<Code> buf(static_cast<std::size_t>(capacity) + 1, 0);
    for (int guard = 0; guard < 1000; ++guard) {
        Code k = rig.t->reader().read_token(buf.data(), capacity, INPUT_SLOT);
        if (k == EOF_CODE) {
            EXPECT_EQ(show(buf.data()), "<EOF>");
            return out;
        }
        out.push_back({k, show(buf.data())});
    }
    ADD_FAILURE() << "no end of input";
    return out;
}

struct Case {
    const char* source;
    std::vector<Tok> tokens;
};

void expect_tokens(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        Rig rig(c.source);
        EXPECT_EQ(read_all(rig), c.tokens) << "source: " << c.source;
        EXPECT_EQ(rig.output(), "") << "source: " << c.source;
    }
}

TEST(TokenReader, WordsNumbersAndSingleCodes) {
    expect_tokens({
        {"abc.def_1", {{W, "abc.def_1"}, {NL, "\n"}}},
        {"x.eq.y", {{W, "x.eq.y"}, {NL, "\n"}}},
        {"MixedCase", {{W, "MixedCase"}, {NL, "\n"}}},
        {"123abc", {{N, "123"}, {W, "abc"}, {NL, "\n"}}},
        {"007", {{N, "007"}, {NL, "\n"}}},
        {"(a,b);", {{40, "("}, {W, "a"}, {44, ","}, {W, "b"}, {41, ")"}, {59, ";"}, {NL, "\n"}}},
        {"_x", {{'_', "_"}, {W, "x"}, {NL, "\n"}}},
        {"   ", {{NL, "\n"}}},
    });
}

// The grave accent is no character of the table: its opaque code is a token of its own, its
// text that one code, and the word after it and the line end follow as usual.
TEST(TokenReader, OpaqueByteIsATokenOfItsOwnCode) {
    const Code GRAVE = OPAQUE_BASE + 96;
    Rig rig("a`b");
    const std::vector<Tok> expected = {{W, "a"}, {GRAVE, "`"}, {W, "b"}, {NL, "\n"}};
    EXPECT_EQ(read_all(rig), expected);

    Rig again("`");
    Code buf[TOKEN_CAPACITY];
    EXPECT_EQ(again.t->reader().read_token(buf, TOKEN_CAPACITY, INPUT_SLOT), GRAVE);
    EXPECT_EQ(buf[0], GRAVE);
    EXPECT_EQ(buf[1], EOS);
    EXPECT_EQ(again.t->reader().read_token(buf, TOKEN_CAPACITY, INPUT_SLOT), NEWLINE);
}

// reads_alone is the token reader's own list of the codes it takes as a token by themselves,
// which the parser relies on to keep a token instead of reading it again: each code it names must
// come back from read_token as that code alone, with nothing read past it. (Bytes outside the
// code table become opaque codes and never reach it as their own value.)
TEST(TokenReader, EveryCodeNamedReadsAloneIsATokenByItself) {
    int named = 0;
    for (Code c = 1; c < 127; ++c) {
        if (to_internal(static_cast<unsigned char>(c)) != c || !reads_alone(c)) continue;
        ++named;
        Rig rig(std::string(1, static_cast<char>(c)) + "a");
        Code buf[TOKEN_CAPACITY];
        EXPECT_EQ(rig.t->reader().read_token(buf, TOKEN_CAPACITY, INPUT_SLOT), c) << "code " << c;
        EXPECT_EQ(buf[0], c) << "code " << c;
        EXPECT_EQ(buf[1], EOS) << "code " << c;
        EXPECT_EQ(rig.t->input().pushback_count(), 0) << "code " << c;
        EXPECT_EQ(rig.t->reader().read_token(buf, TOKEN_CAPACITY, INPUT_SLOT), WORD_TOKEN)
            << "code " << c;
    }
    for (Code c : {Code{' '}, Code{'\t'}, Code{'a'}, Code{'Z'}, Code{'0'}, Code{'#'}, Code{'='},
                   Code{'\''}, Code{'"'}, Code{'$'}, Code{'['}})
        EXPECT_FALSE(reads_alone(c)) << "code " << c;
    EXPECT_GT(named, 0);
}

TEST(TokenReader, NumbersInOtherBases) {
    expect_tokens({
        {"16%ff", {{N, "255"}, {NL, "\n"}}},
        {"16%FF", {{N, "255"}, {NL, "\n"}}},
        {"8%17", {{N, "15"}, {NL, "\n"}}},
        {"2%102", {{N, "2"}, {N, "2"}, {NL, "\n"}}},
        {"37%1", {{N, "37"}, {'%', "%"}, {N, "1"}, {NL, "\n"}}},
        {"1%1", {{N, "1"}, {'%', "%"}, {N, "1"}, {NL, "\n"}}},
        {"16%ff;", {{N, "255"}, {59, ";"}, {NL, "\n"}}},
        {"36%zZ", {{N, "1295"}, {NL, "\n"}}},
        {"10%99x", {{N, "99"}, {W, "x"}, {NL, "\n"}}},
        {"16%", {{N, "0"}, {NL, "\n"}}},
        {"16%g", {{N, "0"}, {W, "g"}, {NL, "\n"}}},
        // Values wrap in 32 bits and are written as signed numbers.
        {"16%80000000", {{N, "-2147483648"}, {NL, "\n"}}},
        {"16%1ffffffff", {{N, "-1"}, {NL, "\n"}}},
        // The base itself wraps: 4294967298 is 2 in 32 bits.
        {"4294967298%11", {{N, "3"}, {NL, "\n"}}},
    });
}

TEST(TokenReader, OperatorsWithAndWithoutEquals) {
    expect_tokens({
        {"a <= b", {{W, "a"}, {B, " "}, {'<', ".le."}, {B, " "}, {W, "b"}, {NL, "\n"}}},
        {"a<b", {{W, "a"}, {'<', ".lt."}, {W, "b"}, {NL, "\n"}}},
        {">=", {{'>', ".ge."}, {NL, "\n"}}},
        {">", {{'>', ".gt."}, {NL, "\n"}}},
        {"a == b", {{W, "a"}, {B, " "}, {'=', ".eq."}, {B, " "}, {W, "b"}, {NL, "\n"}}},
        {"a = b", {{W, "a"}, {B, " "}, {'=', "="}, {B, " "}, {W, "b"}, {NL, "\n"}}},
        {"!x", {{'!', ".not."}, {W, "x"}, {NL, "\n"}}},
        {"a != b", {{W, "a"}, {B, " "}, {'!', ".ne."}, {B, " "}, {W, "b"}, {NL, "\n"}}},
        {"^=", {{'^', ".ne."}, {NL, "\n"}}},
        {"^", {{'^', ".not."}, {NL, "\n"}}},
        {"~=", {{'~', ".ne."}, {NL, "\n"}}},
        {"~", {{'~', ".not."}, {NL, "\n"}}},
        {"&=", {{'&', ".and."}, {NL, "\n"}}},
        {"&", {{'&', ".and."}, {NL, "\n"}}},
        {"|=", {{'|', ".or."}, {NL, "\n"}}},
        {"a|b", {{W, "a"}, {'|', ".or."}, {W, "b"}, {NL, "\n"}}},
        // Only one "=" belongs to the operator.
        {"<==", {{'<', ".le."}, {'=', "="}, {NL, "\n"}}},
        {"= =", {{'=', "="}, {B, " "}, {'=', "="}, {NL, "\n"}}},
    });
}

TEST(TokenReader, BracketsAndDollarTokens) {
    expect_tokens({
        {"[x]", {{LEFT_BRACE, "{"}, {W, "x"}, {RIGHT_BRACE, "}"}, {NL, "\n"}}},
        {"{}", {{LEFT_BRACE, "{"}, {RIGHT_BRACE, "}"}, {NL, "\n"}}},
        {"$(a$)", {{LITERAL_OPEN_TOKEN, "$("}, {W, "a"}, {LITERAL_CLOSE_TOKEN, "$)"}, {NL, "\n"}}},
        {"$x", {{'$', "$"}, {W, "x"}, {NL, "\n"}}},
        {"$1", {{'$', "$"}, {N, "1"}, {NL, "\n"}}},
        {"$", {{'$', "$"}, {NL, "\n"}}},
    });
}

TEST(TokenReader, CommentsAndBlanks) {
    expect_tokens({
        {"x  # note", {{W, "x"}, {NL, "\n"}}},
        {"x#note", {{W, "x"}, {NL, "\n"}}},
        {"# a whole line", {{NL, "\n"}}},
        {"x\t \t", {{W, "x"}, {NL, "\n"}}},  // blanks and tabs before the line end
        {"a \t b", {{W, "a"}, {B, " "}, {W, "b"}, {NL, "\n"}}},
        {"\tx", {{B, " "}, {W, "x"}, {NL, "\n"}}},
        {"a # one\nb", {{W, "a"}, {NL, "\n"}, {W, "b"}, {NL, "\n"}}},
    });
}

// A comment that meets the end of input (text pushed back after the last line end) ends there.
TEST(TokenReader, CommentEndsAtEndOfInput) {
    for (const char* comment : {"# note", "  # note"}) {
        Rig rig("");
        Code buf[TOKEN_CAPACITY];
        EXPECT_EQ(rig.t->reader().read_token(buf, TOKEN_CAPACITY, INPUT_SLOT), EOF_CODE);
        rig.t->input().put_back_text(codes(comment).data());
        EXPECT_EQ(rig.t->reader().read_token(buf, TOKEN_CAPACITY, INPUT_SLOT), NEWLINE) << comment;
        EXPECT_EQ(show(buf), "\n");
        EXPECT_EQ(rig.t->reader().read_token(buf, TOKEN_CAPACITY, INPUT_SLOT), EOF_CODE);
    }
}

// With a capacity of 100 a word or a number holds at most 98 codes; the rest starts the next
// token, without a message. (The token buffers hold TOKEN_CAPACITY; the rule is the same.)
TEST(TokenReader, WordAndNumberLengthLimit) {
    // The long tokens arrive through the push-back stack.
    struct Limit {
        std::string text;
        std::vector<Tok> tokens;
    };
    const std::string a98(98, 'a'), d98(98, '7');
    const std::vector<Limit> limits = {
        {a98, {{W, a98}}}, {a98 + "b", {{W, a98}, {W, "b"}}}, {a98 + "bc", {{W, a98}, {W, "bc"}}},
        {d98, {{N, d98}}}, {d98 + "1", {{N, d98}, {N, "1"}}},
    };
    for (const Limit& l : limits) {
        Rig rig("");
        rig.t->input().put_back_text(codes(l.text).data());
        EXPECT_EQ(read_all(rig, 100), l.tokens) << l.text.size() << " codes";
        EXPECT_EQ(rig.output(), "");
    }
}

// A word is read on across the end of the codes pushed back into the line, and one that ends
// where the pushed-back codes or the line end is followed by what comes there.
TEST(TokenReader, WordsAcrossThePushedBackCodesAndTheLine) {
    struct Split {
        const char* pushed;
        const char* line;
        std::vector<Tok> tokens;
    };
    const std::vector<Split> splits = {
        {"ab", "cd e", {{W, "abcd"}, {B, " "}, {W, "e"}, {NL, "\n"}}},
        {"ab ", "cd", {{W, "ab"}, {B, " "}, {W, "cd"}, {NL, "\n"}}},
        {"x+ab", "", {{W, "x"}, {'+', "+"}, {W, "ab"}}},  // an empty source: no line at all
        {"", "ab\ncd", {{W, "ab"}, {NL, "\n"}, {W, "cd"}, {NL, "\n"}}},
    };
    for (const Split& sp : splits) {
        Rig rig(sp.line);
        rig.t->input().put_back_text(codes(sp.pushed).data());
        EXPECT_EQ(read_all(rig), sp.tokens) << sp.pushed << "|" << sp.line;
        EXPECT_EQ(rig.output(), "");
    }
}

TEST(TokenReader, SmallCapacityLimitsWords) {
    Rig rig("abcdefghijklmnopqrstuvwxyz0123456789");
    std::vector<Tok> expected = {{W, "abcdefghijklmnopqrstuvwxyz01"}, {N, "23456789"}, {NL, "\n"}};
    EXPECT_EQ(read_all(rig, 30), expected);
    EXPECT_EQ(rig.output(), "");
}

TEST(TokenReader, QuotedStrings) {
    expect_tokens({
        {"'abc'", {{'\'', "'abc'"}, {NL, "\n"}}},
        {"\"x'y\"", {{'"', "\"x'y\""}, {NL, "\n"}}},
        {"'a # b'", {{'\'', "'a # b'"}, {NL, "\n"}}},
        {"'it''s'", {{'\'', "'it'"}, {'\'', "'s'"}, {NL, "\n"}}},
        {"''", {{'\'', "''"}, {NL, "\n"}}},
        {"'a_b'", {{'\'', "'a_b'"}, {NL, "\n"}}},
        {"'a  b'", {{'\'', "'a  b'"}, {NL, "\n"}}},
    });
}

TEST(TokenReader, StringContinuedAfterUnderscore) {
    expect_tokens({
        {"'abc_\n    def'", {{'\'', "'abcdef'"}, {NL, "\n"}}},
        {"'ab_\n\n  \t\n cd'x", {{'\'', "'abcd'"}, {W, "x"}, {NL, "\n"}}},
        // The first code after the continuation is text even when it is a quote or "_".
        {"'ab_\n'c'", {{'\'', "'ab'c'"}, {NL, "\n"}}},
        {"'a_\n_b'", {{'\'', "'a_b'"}, {NL, "\n"}}},
    });
}

TEST(TokenReader, LineEndInsideStringIsMissingQuote) {
    Rig rig("x = 'abc\ny");
    std::vector<Tok> expected = {{W, "x"},        {B, " "},   {'=', "="}, {B, " "},
                                 {'\'', "'abc'"}, {NL, "\n"}, {W, "y"},   {NL, "\n"}};
    EXPECT_EQ(read_all(rig), expected);
    EXPECT_EQ(rig.output(), "error at line 1: MISSING QUOTE.\n");
}

TEST(TokenReader, MissingQuoteNamesTheLineOfTheString) {
    Rig rig("a\n\"open");
    std::vector<Tok> expected = {{W, "a"}, {NL, "\n"}, {'"', "\"open\""}, {NL, "\n"}};
    EXPECT_EQ(read_all(rig), expected);
    EXPECT_EQ(rig.output(), "error at line 2: MISSING QUOTE.\n");
}

// The input ends while a continued string waits for its next line: the string is closed there
// and the end of input stays.
TEST(TokenReader, EndOfInputInContinuedString) {
    Rig rig("'abc_");
    std::vector<Tok> expected = {{'\'', "'abc'"}};
    EXPECT_EQ(read_all(rig), expected);
    EXPECT_EQ(rig.output(), "error at line 1: MISSING QUOTE.\n");
}

// A string left open by pushed-back text after the last line: closed at the end of input.
TEST(TokenReader, EndOfInputInPushedBackString) {
    Rig rig("");
    Code buf[TOKEN_CAPACITY];
    EXPECT_EQ(rig.t->reader().read_token(buf, TOKEN_CAPACITY, INPUT_SLOT), EOF_CODE);
    rig.t->input().put_back_text(codes("\"ab").data());
    EXPECT_EQ(rig.t->reader().read_token(buf, TOKEN_CAPACITY, INPUT_SLOT), '"');
    EXPECT_EQ(show(buf), "\"ab\"");
    EXPECT_EQ(rig.t->reader().read_token(buf, TOKEN_CAPACITY, INPUT_SLOT), EOF_CODE);
    EXPECT_EQ(rig.t->input().pushback_count(), 0);
    EXPECT_EQ(rig.output(), "error at line 1: MISSING QUOTE.\n");
}

// With a capacity of 100: a string of 98 codes (quotes included) passes, one of 99 draws
// "TOKEN TOO LONG.", a longer one is cut at 99 codes and draws both messages.
// The token buffers hold a quoted text of TOKEN_CAPACITY - 2 codes, quotes included: a text of a
// whole line at the longest line length fits; one code more draws "TOKEN TOO LONG.".
TEST(TokenReader, QuotedTextOfTheWholeCapacity) {
    for (int extra : {0, 1}) {
        const std::string text =
            "'" + std::string(static_cast<std::size_t>(TOKEN_CAPACITY - 4 + extra), 'q') + "'";
        Rig rig("");
        rig.t->input().put_back_text(codes(text).data());
        std::vector<Tok> expected = {{'\'', text}};
        EXPECT_EQ(read_all(rig), expected);
        EXPECT_EQ(rig.output(), extra == 0 ? "" : "error at line 1: TOKEN TOO LONG.\n");
    }
}

// At a capacity of 100 a quoted text holds 98 codes, quotes included.
TEST(TokenReader, StringLengthLimits) {
    const std::string a60(60, 'a');
    {
        Rig rig("'" + a60 + "_\n  " + std::string(36, 'b') + "'");
        std::vector<Tok> expected = {{'\'', "'" + a60 + std::string(36, 'b') + "'"}, {NL, "\n"}};
        EXPECT_EQ(read_all(rig, 100), expected);
        EXPECT_EQ(expected[0].text.size(), 98u);
        EXPECT_EQ(rig.output(), "");
    }
    {
        Rig rig("'" + a60 + "_\n  " + std::string(37, 'b') + "'");
        std::vector<Tok> expected = {{'\'', "'" + a60 + std::string(37, 'b') + "'"}, {NL, "\n"}};
        EXPECT_EQ(read_all(rig, 100), expected);
        EXPECT_EQ(expected[0].text.size(), 99u);
        EXPECT_EQ(rig.output(), "error at line 2: TOKEN TOO LONG.\n");
    }
    {
        // Codes 2..61 are a's, 62.. b's; the 99th code (the 38th b) is replaced by the quote,
        // a NEWLINE is put back, and the codes from the 100th on (12 b's and the quote) follow.
        Rig rig("'" + a60 + "_\n  " + std::string(50, 'b') + "'");
        std::vector<Tok> expected = {{'\'', "'" + a60 + std::string(37, 'b') + "'"},
                                     {NL, "\n"},
                                     {W, std::string(12, 'b')},
                                     {'\'', "''"},
                                     {NL, "\n"}};
        EXPECT_EQ(read_all(rig, 100), expected);
        // The long string's messages both name line 2, the line being read when it was cut;
        // then the lone quote at the line end.
        EXPECT_EQ(rig.output(),
                  lines({"error at line 2: MISSING QUOTE.", "error at line 2: TOKEN TOO LONG.",
                         "error at line 2: MISSING QUOTE."}));
    }
}

TEST(TokenReader, CharClass) {
    EXPECT_EQ(char_class('a'), LETTER_CLASS);
    EXPECT_EQ(char_class('z'), LETTER_CLASS);
    EXPECT_EQ(char_class('A'), LETTER_CLASS);
    EXPECT_EQ(char_class('Z'), LETTER_CLASS);
    EXPECT_EQ(char_class('0'), DIGIT_CLASS);
    EXPECT_EQ(char_class('9'), DIGIT_CLASS);
    EXPECT_EQ(char_class('_'), '_');
    EXPECT_EQ(char_class('%'), '%');
    EXPECT_EQ(char_class('`'), '`');
    EXPECT_EQ(char_class('{'), '{');
    EXPECT_EQ(char_class(NEWLINE), NEWLINE);
    EXPECT_EQ(char_class(OPAQUE_BASE + 200), OPAQUE_BASE + 200);
}

// Every length of digits, both sides of each power of ten the digits are taken in pairs across,
// and both ends of the 32-bit and the 64-bit range, as characters and as codes.
TEST(TokenReader, NumberText) {
    struct Row {
        long long value;
        const char* text;
    };
    const Row rows[] = {
        {0, "0"},
        {9, "9"},
        {10, "10"},
        {99, "99"},
        {100, "100"},
        {-7, "-7"},
        {-100, "-100"},
        {1001, "1001"},
        {23000, "23000"},
        {99999, "99999"},
        {100000, "100000"},
        {1234567, "1234567"},
        {INT32_MIN, "-2147483648"},
        {4294967295LL, "4294967295"},
        {4294967296LL, "4294967296"},
        {-4294967296LL, "-4294967296"},
        {1000000000000000000LL, "1000000000000000000"},
        {INT64_MAX, "9223372036854775807"},
        {INT64_MIN, "-9223372036854775808"},
    };
    for (const Row& r : rows) {
        char digits[NUMBER_TEXT_CAPACITY];
        int n = number_text(r.value, digits);
        EXPECT_EQ(std::string(digits, static_cast<std::size_t>(n)), r.text) << r.value;
        Code codes[NUMBER_TEXT_CAPACITY + 1];
        n = number_codes(r.value, codes);
        codes[n] = EOS;
        EXPECT_EQ(text(codes), r.text) << r.value;
    }
}

// Every value small_number_text takes, against digits found one at a time by division: the
// fixed-point fractions it works with must round to the right digit at every length.
TEST(TokenReader, EverySmallNumberHasItsDecimalDigits) {
    for (std::uint32_t v = 0; v <= SMALL_NUMBER_LIMIT; ++v) {
        char expected[8];
        int length = 0;
        for (std::uint32_t m = v; length == 0 || m > 0; m /= 10)
            expected[length++] = static_cast<char>('0' + m % 10);
        std::reverse(expected, expected + length);
        char digits[8] = {};
        Code code_digits[8] = {};
        ASSERT_EQ(small_number_text(v, digits), length) << v;
        ASSERT_EQ(small_number_codes(v, code_digits), length) << v;
        for (int i = 0; i < length; ++i) {
            ASSERT_EQ(digits[i], expected[i]) << v;
            ASSERT_EQ(code_digits[i], expected[i]) << v;
        }
    }
}

TEST(TokenReader, IntToText) {
    struct Row {
        std::int32_t value;
        int capacity;
        const char* text;
        int length;
    };
    const Row rows[] = {
        {-405, 100, "-405", 4},
        {0, 100, "0", 1},
        {7, 2, "7", 1},
        {INT32_MAX, 100, "2147483647", 10},
        {INT32_MIN, 100, "-2147483648", 11},
        {INT32_MIN, 12, "-2147483648", 11},
        // Too small a buffer keeps the low digits.
        {12345, 4, "345", 3},
        {-405, 3, "05", 2},
        // Five digits and more, in a buffer just large enough and one code too small.
        {99999, 6, "99999", 5},
        {99999, 5, "9999", 4},
        {10000, 100, "10000", 5},
        {100000, 7, "100000", 6},
        {100000, 6, "00000", 5},
    };
    for (const Row& r : rows) {
        Code buf[100];
        for (Code& c : buf) c = 0;
        EXPECT_EQ(int_to_text(r.value, buf, r.capacity), r.length) << r.value;
        EXPECT_EQ(text(buf), r.text) << r.value << " in " << r.capacity;
        EXPECT_EQ(buf[r.length], EOS);
    }
}

TEST(TokenReader, ParseDecimal) {
    struct Row {
        const char* text;
        int start;
        std::int32_t value;
        int end;
    };
    const Row rows[] = {
        {"  42x", 0, 42, 4}, {"\t7", 0, 7, 2},         {"", 0, 0, 0},
        {"-3", 0, 0, 0},     {"12 3", 0, 12, 2},       {"a99", 1, 99, 3},
        {"  ", 0, 0, 2},     {"4294967297", 0, 1, 10}, {"2147483648", 0, INT32_MIN, 10},
    };
    for (const Row& r : rows) {
        std::vector<Code> s = codes(r.text);
        int pos = r.start;
        EXPECT_EQ(parse_decimal(s.data(), pos), r.value) << '"' << r.text << '"';
        EXPECT_EQ(pos, r.end) << '"' << r.text << '"';
    }
}

// line_token is the reader's rules for the codes of one line, read_token the same rules read code
// by code: on every line of a small alphabet up to two codes long and on generated longer ones,
// each token line_token takes at a place must be the token read_token reads there (kind and
// text), and where line_end_at finds only blanks or a comment before the line end, read_token
// gives the line end.
TEST(TokenReader, LineTokenAgreesWithReadToken) {
    const std::string alphabet = "aZf07%2 \t#<>=!&|^~();'\"$[]_.,+`";
    std::vector<std::string> lines;
    for (char a : alphabet) {
        lines.emplace_back(1, a);
        for (char b : alphabet) lines.push_back(std::string{a, b});
    }
    std::mt19937 random(7);
    for (int i = 0; i < 3000; ++i) {
        std::string line;
        int length = 3 + static_cast<int>(random() % 10);
        for (int k = 0; k < length; ++k) line.push_back(alphabet[random() % alphabet.size()]);
        lines.push_back(line);
    }
    lines.emplace_back("16%ff+36%zz=2%102");
    lines.emplace_back("37%1 1%1 abc.d_e1");
    int compared = 0;
    for (std::string line : lines) {
        while (!line.empty() && line.back() == ' ') line.pop_back();  // as a record is read
        std::vector<Code> s;  // the line as the record reader maps it
        for (char c : line) s.push_back(to_internal(static_cast<unsigned char>(c)));
        s.push_back(NEWLINE);
        Rig rig(line + "\n");
        Code buf[TOKEN_CAPACITY];
        for (int p = 0;;) {
            LineToken t;
            Code number[NUMBER_TEXT_CAPACITY];
            bool taken = TokenReader::line_token(s.data() + p, t, number);
            int end = TokenReader::line_end_at(s.data() + p);
            if (!taken && end < 0) break;  // read_token must see it itself
            Code kind = rig.t->reader().read_token(buf, TOKEN_CAPACITY, INPUT_SLOT);
            if (!taken) {
                EXPECT_EQ(kind, NEWLINE) << "line: " << line << " at " << p;
                break;
            }
            ++compared;
            std::vector<Code> text(t.text, t.text + t.text_length);
            text.push_back(EOS);
            EXPECT_EQ(kind, t.kind) << "line: " << line << " at " << p;
            EXPECT_EQ(show(buf), show(text.data())) << "line: " << line << " at " << p;
            if (kind != t.kind) break;
            p += t.length;
        }
        EXPECT_EQ(rig.output(), "") << "line: " << line;
    }
    EXPECT_GT(compared, 5000);
}

}  // namespace
}  // namespace pp::test
