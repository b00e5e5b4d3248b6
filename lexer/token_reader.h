// The token reader: splits the input codes into tokens.
//
// Words, numbers (also in bases 2 to 36, written 16%ff), quoted strings (continued over lines by a
// trailing underscore), blanks, line ends and single characters. On the way it drops comments (or
// hands their text to the input's comment keeper, CharInput::set_comment_keeper),
// turns the relational and logical operator characters into Fortran operators and square brackets
// into braces. Codes read one too far go back through put_back_char. Also home of the character
// classes and the text helpers that the other stages share.
#pragma once

#include <array>
#include <cstdint>

#include "base/char_codes.h"
#include "base/fast_paths.h"
#include "base/numbers.h"
#include "base/token_kinds.h"
#include "input/char_input.h"
#include "report/diagnostics.h"

namespace pp {

// LETTER_CLASS, DIGIT_CLASS, or the code itself.
constexpr Code char_class(Code c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return LETTER_CLASS;
    if (c >= '0' && c <= '9') return DIGIT_CLASS;
    return c;
}

// Length of an EOS-ended string, and exact comparison with an ASCII text.
int text_length(const Code* s);
bool text_equals(const Code* s, const char* ascii);

// The operator characters, which read_token translates (with an "=" after them or not).
constexpr bool is_operator_char(Code c) {
    return c == '<' || c == '>' || c == '=' || c == '!' || c == '^' || c == '~' || c == '&' ||
           c == '|';
}

// True for a printable code that read_token takes alone as a token of its own, without reading
// on or translating it: not a letter or digit, nor a blank, "#", "$", quote, bracket or operator
// character. Read again, such a code gives the same token whatever follows it. Must agree with
// read_token's "a character of its own" case.
constexpr bool reads_alone(Code c) {
    if (c <= ' ' || c >= 127 || char_class(c) != c || is_operator_char(c)) return false;
    return c != '#' && c != '[' && c != ']' && c != '$' && c != '\'' && c != '"';
}

// Letters, digits, "." and "_": the codes that go on a word.
constexpr bool is_word_char(Code c) {
    Code k = char_class(c);
    return k == LETTER_CLASS || k == DIGIT_CLASS || c == '.' || c == '_';
}

// Value of a digit in bases up to 36, or 99 for a code that is no digit of any base.
constexpr int base_digit(Code c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

// How TokenReader::line_token begins a token at each code below 128 (any other code ends what
// it takes). Derived from the classes above, so that it agrees with read_token.
enum class LineClass : unsigned char { STOP, LETTER, DIGIT, BLANK, ALONE, OPERATOR };
inline constexpr std::array<LineClass, 128> LINE_CLASS = [] {
    std::array<LineClass, 128> t{};
    for (Code c = 0; c < 128; ++c) {
        LineClass k = LineClass::STOP;
        if (char_class(c) == LETTER_CLASS)
            k = LineClass::LETTER;
        else if (char_class(c) == DIGIT_CLASS)
            k = LineClass::DIGIT;
        else if (c == BLANK || c == TAB)
            k = LineClass::BLANK;
        else if (reads_alone(c))
            k = LineClass::ALONE;
        else if (is_operator_char(c))
            k = LineClass::OPERATOR;
        t[static_cast<std::size_t>(c)] = k;
    }
    return t;
}();
inline constexpr std::array<bool, 128> WORD_CHAR = [] {
    std::array<bool, 128> t{};
    for (Code c = 0; c < 128; ++c) t[static_cast<std::size_t>(c)] = is_word_char(c);
    return t;
}();

inline LineClass line_class(Code c) {
    return static_cast<std::uint32_t>(c) < 128 ? LINE_CLASS[static_cast<std::size_t>(c)]
                                               : LineClass::STOP;
}
inline bool in_word(Code c) {
    return static_cast<std::uint32_t>(c) < 128 && WORD_CHAR[static_cast<std::size_t>(c)];
}

// A token taken straight from the codes of one line by TokenReader::line_token.
struct LineToken {
    Code kind = 0;               // as read_token returns it
    int length = 0;              // codes of the line it takes
    const Code* text = nullptr;  // its text, text_length codes, without an EOS
    int text_length = 0;
    // 1 when read_token finds its end at the code after it, which it reads and puts back: that
    // code must be there.
    int reads_on = 0;

    void set(Code k, int n, const Code* s, int s_length, int on) {
        kind = k;
        length = n;
        text = s;
        text_length = s_length;
        reads_on = on;
    }
};

class TokenReader {
  public:
    TokenReader(CharInput& in, Diagnostics& diag) : in_(in), diag_(diag) {}

    // Reads one token from `slot` into buf (capacity codes, EOS included); returns its kind.
    Code read_token(Code* buf, int capacity, int slot);
    // A quoted text whose opening quote was just read, read to its end as read_token reads it,
    // with at most capacity-1 of its codes (closing quote included) in buf; a longer one sets
    // too_long and is read to its end all the same, with no report of its length. Returns the
    // length in buf, EOS not written.
    int read_whole_quoted(Code quote, Code* buf, int capacity, int slot, bool& too_long) {
        return read_quoted(quote, buf, capacity, slot, &too_long);
    }
    // The number of codes of the last token read, before its EOS.
    int token_length() const { return token_length_; }
    // A word of length codes was taken from the input by another reader that agrees with
    // read_token (the parser's fast path): it is now the last token read.
    void took_word(int length) { token_length_ = length; }

    // The token read_token reads from the codes at s, the unread rest of a line (ended by its
    // NEWLINE) with nothing pushed back, when the line alone decides it and nothing is reported on
    // the way: a word, a number, blanks before a further token of the line, an operator, or a
    // code of its own. False for any other token (line end, comment, quote, "$", bracket, ...).
    // Must agree with read_token and the readers it calls; the code read one too far is not
    // taken, as read_token puts it back.
    // A based number's decimal text goes to number (NUMBER_TEXT_CAPACITY codes). Forced inline
    // into the token loops (g++ keeps it a call in some): the calls cost 7% more instructions on
    // macro-heavy source.
    [[gnu::always_inline]] static bool line_token(const Code* s, LineToken& t, Code* number) {
        Code c = s[0];
        int n = 1;
        switch (line_class(c)) {
            case LineClass::LETTER:
                n = word_end(s, 1);
                t.set(WORD_TOKEN, n, s, n, 1);
                return true;
            case LineClass::DIGIT: {
                std::uint32_t value = static_cast<std::uint32_t>(c - '0');
                for (; is_decimal_digit(s[n]); ++n) value = append_digit(value, s[n]);
                if (s[n] != '%' || value < 2 || value > 36) {
                    t.set(NUMBER_TOKEN, n, s, n, 1);
                    return true;
                }
                int length = 0;
                int taken = based_number(s, n, value, number, length);
                t.set(NUMBER_TOKEN, taken, number, length, 1);
                return true;
            }
            case LineClass::BLANK:
                while (s[n] == BLANK || s[n] == TAB) ++n;
                if (s[n] == '#' || s[n] == NEWLINE) return false;
                t.set(BLANK_TOKEN, n, &BLANK, 1, 1);
                return true;
            case LineClass::ALONE:
                t.set(c, 1, s, 1, 0);
                return true;
            case LineClass::OPERATOR: {
                bool eq = s[1] == '=';
                int length = 0;
                const Code* op = operator_text(c, eq, length);
                t.set(c, eq ? 2 : 1, op, length, eq ? 0 : 1);
                return true;
            }
            default:
                return false;
        }
    }

    // The word rule: from s[n] on, the place of the first code that does not go on a word
    // (in_word), which must come (a line's NEWLINE, the EOS after the codes pushed back).
    [[gnu::always_inline]] static int word_end(const Code* s, int n) {
        while (in_word(s[n])) ++n;
        return n;
    }

    // Where read_token reads nothing from the codes at s (a line's unread rest, ended by its
    // NEWLINE) but blanks and a comment before the line end, and gives the line end: the place of
    // the NEWLINE; -1 when a token of another kind comes first. hash, when given: the place of
    // the "#" of a comment that runs to the line end, or -1.
    static int line_end_at(const Code* s, int* hash = nullptr) {
        int p = 0;
        while (s[p] == BLANK || s[p] == TAB) ++p;
        int at = s[p] == '#' ? p : -1;
        if (at >= 0) p += comment_length(s + p + 1) + 1;
        if (hash != nullptr) *hash = at;
        return s[p] == NEWLINE ? p : -1;
    }
    // The codes of a comment after its "#", at s in a line: all of them up to the line's NEWLINE.
    static int comment_length(const Code* s) {
        int n = 0;
        while (s[n] != NEWLINE) ++n;
        return n;
    }

    // The Fortran text of the operator character op (one of < > = ! ^ ~ & |), followed by "="
    // or not, and its length (the codes before its EOS).
    static constexpr const Code* operator_text(Code op, bool eq, int& length) {
        switch (op) {
            case '<':
                length = 4;
                return eq ? OP_LE : OP_LT;
            case '>':
                length = 4;
                return eq ? OP_GE : OP_GT;
            case '=':
                length = eq ? 4 : 1;
                return eq ? OP_EQ : OP_ASSIGN;
            case '&':
                length = 5;
                return OP_AND;
            case '|':
                length = 4;
                return OP_OR;
            default:  // ! ^ ~
                length = eq ? 4 : 5;
                return eq ? OP_NE : OP_NOT;
        }
    }
    // The digits of base `base` after the "%" at s[n]: their value's decimal text into number
    // (its length in length); returns the codes taken from s, "%" and digits included.
    static int based_number(const Code* s, int n, std::uint32_t base, Code* number, int& length);

  private:
    static constexpr Code OP_LE[] = {'.', 'l', 'e', '.', EOS};
    static constexpr Code OP_LT[] = {'.', 'l', 't', '.', EOS};
    static constexpr Code OP_GE[] = {'.', 'g', 'e', '.', EOS};
    static constexpr Code OP_GT[] = {'.', 'g', 't', '.', EOS};
    static constexpr Code OP_EQ[] = {'.', 'e', 'q', '.', EOS};
    static constexpr Code OP_ASSIGN[] = {'=', EOS};
    static constexpr Code OP_AND[] = {'.', 'a', 'n', 'd', '.', EOS};
    static constexpr Code OP_OR[] = {'.', 'o', 'r', '.', EOS};
    static constexpr Code OP_NE[] = {'.', 'n', 'e', '.', EOS};
    static constexpr Code OP_NOT[] = {'.', 'n', 'o', 't', '.', EOS};

    // One function per token class, entered with the first code in buf[0]; each returns the
    // length of the token's text or its kind.
    int read_word(Code* buf, int capacity, int slot);
    int read_number(Code* buf, int capacity, int slot);
    Code read_blanks(Code* buf, int slot);
    Code skip_comment(Code c, int slot);
    Code read_dollar(Code* buf, int slot, int& len);
    int read_quoted(Code quote, Code* buf, int capacity, int slot, bool* too_long = nullptr);
    int translate_operator(Code op, Code* buf, int slot);

    CharInput& in_;
    Diagnostics& diag_;
    bool newline_owed_ = false;  // a string cut at the length limit still puts back a NEWLINE
    int token_length_ = 0;       // codes of the last token
};

}  // namespace pp
