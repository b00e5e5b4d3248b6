// The token reader: splits the input codes into tokens.
//
// Words, numbers (also in bases 2 to 36, written 16%ff), quoted strings (continued over lines by a
// trailing underscore), blanks, line ends and single characters. On the way it drops comments,
// turns the relational and logical operator characters into Fortran operators and square brackets
// into braces. Codes read one too far go back through put_back_char. Also home of the character
// classes and the text helpers that the other stages share.
#pragma once

#include "driver/char_input.h"
#include "driver/codes.h"
#include "driver/diagnostics.h"
#include "driver/numbers.h"

namespace pp {

// LETTER_CLASS, DIGIT_CLASS, or the code itself.
inline Code char_class(Code c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return LETTER_CLASS;
    if (c >= '0' && c <= '9') return DIGIT_CLASS;
    return c;
}

// Length of an EOS-ended string, and exact comparison with an ASCII text.
int text_length(const Code* s);
bool text_equals(const Code* s, const char* ascii);

// True for a printable code that read_token takes alone as a token of its own, without reading
// on or translating it: not a letter or digit, nor a blank, "#", "$", quote, bracket or operator
// character. Read again, such a code gives the same token whatever follows it.
bool reads_alone(Code c);

class TokenReader {
  public:
    TokenReader(CharInput& in, Diagnostics& diag) : in_(in), diag_(diag) {}

    // Reads one token from `slot` into buf (capacity codes, EOS included); returns its kind.
    Code read_token(Code* buf, int capacity, int slot);
    // The number of codes of the last token read, before its EOS.
    int token_length() const { return token_length_; }

  private:
    // One function per token class, entered with the first code in buf[0]; each returns the
    // length of the token's text or its kind.
    int read_word(Code* buf, int capacity, int slot);
    int read_number(Code* buf, int capacity, int slot);
    Code read_blanks(Code* buf, int slot);
    Code skip_comment(Code c, int slot);
    Code read_dollar(Code* buf, int slot, int& len);
    int read_quoted(Code quote, Code* buf, int capacity, int slot);
    int translate_operator(Code op, Code* buf, int slot);

    CharInput& in_;
    Diagnostics& diag_;
    bool newline_owed_ = false;  // a string cut at the length limit still puts back a NEWLINE
    int token_length_ = 0;       // codes of the last token
};

}  // namespace pp
