// Token reading by the first code of the token.
#include "lexer/token_reader.h"

#include <cstring>

namespace pp {

namespace {

bool is_word_char(Code c) {
    Code k = char_class(c);
    return k == LETTER_CLASS || k == DIGIT_CLASS || c == '.' || c == '_';
}

// Value of a digit in bases up to 36, or 99 for a code that is no digit of any base.
int base_digit(Code c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

int put_ascii(Code* buf, const char* s) {
    int n = 0;
    for (; s[n] != '\0'; ++n) buf[n] = s[n];
    return n;
}

}  // namespace

int text_length(const Code* s) {
    int n = 0;
    while (s[n] != EOS) ++n;
    return n;
}

bool text_equals(const Code* s, const char* ascii) {
    int i = 0;
    for (; ascii[i] != '\0'; ++i)
        if (s[i] != static_cast<unsigned char>(ascii[i])) return false;
    return s[i] == EOS;
}

int TokenReader::translate_operator(Code op, Code* buf, int slot) {
    Code next = in_.next_char(slot);
    bool eq = next == '=';
    if (!eq) in_.put_back_char(next);
    switch (op) {
        case '<':
            return put_ascii(buf, eq ? ".le." : ".lt.");
        case '>':
            return put_ascii(buf, eq ? ".ge." : ".gt.");
        case '=':
            return put_ascii(buf, eq ? ".eq." : "=");
        case '&':
            return put_ascii(buf, ".and.");
        case '|':
            return put_ascii(buf, ".or.");
        default:
            return put_ascii(buf, eq ? ".ne." : ".not.");  // ! ^ ~
    }
}

// A quoted string; returns its length. The buffer holds at most capacity-1 codes of it.
int TokenReader::read_quoted(Code quote, Code* buf, int capacity, int slot) {
    int len = 1;
    buf[0] = quote;
    for (;;) {
        Code c = in_.next_char(slot);
        bool continued = false;
        if (c == '_') {
            Code d = in_.next_char(slot);
            if (d == NEWLINE) {
                // Continued: the line end and the blanks that follow vanish; the first other code
                // takes the place of the underscore, whatever it is.
                do d = in_.next_char(slot);
                while (d == NEWLINE || d == BLANK || d == TAB);
                c = d;
                continued = true;
            } else {
                in_.put_back_char(d);
            }
        }
        if (c == EOF_CODE) {
            // The input ended inside the string: close it there.
            buf[len++] = quote;
            diag_.report_error("MISSING QUOTE.");
            return len;
        }
        buf[len++] = c;
        if (c == quote && !continued) return len;
        if (c == NEWLINE) {
            buf[len - 1] = quote;
            in_.put_back_char(NEWLINE);
            diag_.report_error("MISSING QUOTE.");
            return len;
        }
        if (len >= capacity - 1) {
            // Cut at the length limit. The NEWLINE that ends it is put back only after
            // "TOKEN TOO LONG." is reported, so both messages name the line being read.
            buf[len - 1] = quote;
            diag_.report_error("MISSING QUOTE.");
            newline_owed_ = true;
            return len;
        }
    }
}

Code TokenReader::read_token(Code* buf, int capacity, int slot) {
    Code c = in_.next_char(slot);
    Code kind = c;
    int len = 1;
    buf[0] = c;
    switch (char_class(c)) {
        case LETTER_CLASS:
            while (len < capacity - 2) {
                Code d = in_.next_char(slot);
                if (!is_word_char(d)) {
                    in_.put_back_char(d);
                    break;
                }
                buf[len++] = d;
            }
            kind = WORD_TOKEN;
            break;
        case DIGIT_CLASS: {
            std::uint32_t value = static_cast<std::uint32_t>(c - '0');
            Code d = 0;
            bool ended = false;
            while (len < capacity - 2) {
                d = in_.next_char(slot);
                if (char_class(d) != DIGIT_CLASS) {
                    ended = true;
                    break;
                }
                buf[len++] = d;
                value = append_digit(value, d);
            }
            if (ended) {
                if (d == '%' && value >= 2 && value <= 36) {
                    std::uint32_t result = 0;
                    for (;;) {
                        Code e = in_.next_char(slot);
                        std::uint32_t digit = static_cast<std::uint32_t>(base_digit(e));
                        if (digit >= value) {
                            in_.put_back_char(e);
                            break;
                        }
                        result = result * value + digit;
                    }
                    len = int_to_text(static_cast<std::int32_t>(result), buf, capacity);
                } else {
                    in_.put_back_char(d);
                }
            }
            kind = NUMBER_TOKEN;
            break;
        }
        default:
            switch (c) {
                case BLANK:
                case TAB: {
                    Code d;
                    do d = in_.next_char(slot);
                    while (d == BLANK || d == TAB);
                    if (d == '#') {
                        while (d != NEWLINE && d != EOF_CODE) d = in_.next_char(slot);
                        d = NEWLINE;
                    }
                    if (d == NEWLINE) {
                        buf[0] = NEWLINE;
                        kind = NEWLINE;
                    } else {
                        in_.put_back_char(d);
                        buf[0] = BLANK;
                        kind = BLANK_TOKEN;
                    }
                    break;
                }
                case '#': {
                    Code d = c;
                    while (d != NEWLINE && d != EOF_CODE) d = in_.next_char(slot);
                    buf[0] = NEWLINE;
                    kind = NEWLINE;
                    break;
                }
                case '[':
                    buf[0] = LEFT_BRACE;
                    kind = LEFT_BRACE;
                    break;
                case ']':
                    buf[0] = RIGHT_BRACE;
                    kind = RIGHT_BRACE;
                    break;
                case '$': {
                    Code d = in_.next_char(slot);
                    if (d == '(' || d == ')') {
                        buf[len++] = d;
                        kind = d == '(' ? LITERAL_OPEN_TOKEN : LITERAL_CLOSE_TOKEN;
                    } else {
                        in_.put_back_char(d);
                    }
                    break;
                }
                case '\'':
                case '"':
                    len = read_quoted(c, buf, capacity, slot);
                    break;
                case '<':
                case '>':
                case '=':
                case '!':
                case '^':
                case '~':
                case '&':
                case '|':
                    len = translate_operator(c, buf, slot);
                    break;
                default:
                    break;
            }
    }
    if (len >= capacity - 1) diag_.report_error("TOKEN TOO LONG.");
    if (newline_owed_) {
        newline_owed_ = false;
        in_.put_back_char(NEWLINE);
    }
    buf[len] = EOS;
    token_length_ = len;
    return kind;
}

}  // namespace pp
