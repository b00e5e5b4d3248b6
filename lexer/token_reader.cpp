// Token reading by the first code of the token.
#include "lexer/token_reader.h"

#include <cstring>

#include "base/token_kinds.h"

namespace pp {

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

// An operator character: "=" after it is taken with it (and dropped after "&" and "|").
int TokenReader::translate_operator(Code op, Code* buf, int slot) {
    Code next = in_.next_char(slot);
    bool eq = next == '=';
    if (!eq) in_.put_back_char(next);
    int n = 0;
    const Code* text = operator_text(op, eq, n);
    for (int i = 0; i < n; ++i) buf[i] = text[i];
    return n;
}

// A quoted string; returns its length. The buffer holds at most capacity-1 codes of it. With
// too_long, the codes that do not fit are read and dropped, and *too_long tells it.
int TokenReader::read_quoted(Code quote, Code* buf, int capacity, int slot, bool* too_long) {
    // The column of the opening quote, when it came from the line; a report names it while that
    // line is the one being read.
    const int column = in_.last_column();
    const long record = in_.records_read();
    auto quote_column = [&] { return in_.records_read() == record ? column : 0; };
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
            diag_.report_error("MISSING QUOTE.", quote_column());
            return len;
        }
        if (too_long != nullptr && len >= capacity - 1) {
            // No room: the text is read on to its end, which takes the last place.
            *too_long = true;
            --len;
        }
        buf[len++] = c;
        if (c == quote && !continued) return len;
        if (c == NEWLINE) {
            buf[len - 1] = quote;
            in_.put_back_char(NEWLINE);
            diag_.report_error("MISSING QUOTE.", quote_column());
            return len;
        }
        if (too_long == nullptr && len >= capacity - 1) {
            // Cut at the length limit. The NEWLINE that ends it is put back only after
            // "TOKEN TOO LONG." is reported, so both messages name the line being read.
            buf[len - 1] = quote;
            diag_.report_error("MISSING QUOTE.", quote_column());
            newline_owed_ = true;
            return len;
        }
    }
}

// A word: a letter, then letters, digits, "." and "_". Like read_blanks it is inline, so that
// the two commonest tokens cost no further call.
inline int TokenReader::read_word(Code* buf, int capacity, int slot) {
    // When the rest of the word lies whole in the codes read next, with a code other than a line
    // end after it: taken from there by the word rule (word_end), that code taken and put back
    // as the loop below does.
    int limit = 0;
    if (const Code* s = FAST_PATHS ? in_.codes_as_they_lie(limit) : nullptr) {
        const int n = word_end(s, 0);  // codes of the word after buf[0]
        if (n < limit && n + 1 < capacity - 2 && s[n] != NEWLINE) {
            for (int i = 0; i < n; ++i) buf[i + 1] = s[i];
            Code d = s[n];
            in_.take_straight(n + 1);
            in_.put_back_char(d);
            return n + 1;
        }
    }
    int len = 1;
    while (len < capacity - 2) {
        Code d = in_.next_char(slot);
        if (!is_word_char(d)) {
            in_.put_back_char(d);
            break;
        }
        buf[len++] = d;
    }
    return len;
}

// A number: digits, or digits giving a base from 2 to 36, "%" and the digits of that base (its
// value is then the token's text, in decimal).
int TokenReader::read_number(Code* buf, int capacity, int slot) {
    int len = 1;
    std::uint32_t value = static_cast<std::uint32_t>(buf[0] - '0');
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
    if (!ended) return len;
    if (d != '%' || value < 2 || value > 36) {
        in_.put_back_char(d);
        return len;
    }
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
    return int_to_text(static_cast<std::int32_t>(result), buf, capacity);
}

// Blanks and tabs: one BLANK token, or a NEWLINE when only a comment or the line end follows.
inline Code TokenReader::read_blanks(Code* buf, int slot) {
    Code d;
    do d = in_.next_char(slot);
    while (d == BLANK || d == TAB);
    if (d == '#') d = skip_comment(d, slot);
    if (d == NEWLINE) {
        buf[0] = NEWLINE;
        return NEWLINE;
    }
    in_.put_back_char(d);
    buf[0] = BLANK;
    return BLANK_TOKEN;
}

// A comment: from "#" to the line end, which it stands for. Its text, the codes read after the
// "#", goes to the comment keeper when there is one.
Code TokenReader::skip_comment(Code c, int slot) {
    CommentKeeper* keeper = in_.comment_keeper();
    const bool own_line = keeper != nullptr && in_.hash_begins_line();
    bool opened = false;  // the keeper has the comment (when there is one)
    while (c != NEWLINE && c != EOF_CODE) {
        // With nothing pushed back, the rest of the line up to its NEWLINE is read at once, as
        // next_char would read it code by code (the line counted at its NEWLINE).
        if (const Code* s = FAST_PATHS ? in_.settle_line() : nullptr) {
            const int n = comment_length(s);
            if (keeper != nullptr) {
                if (opened)
                    keeper->comment_codes(s, n);
                else
                    keeper->keep_comment(own_line, s, n);
            }
            in_.take_line_end(n + 1);
            in_.comment_to_line_end();
            return NEWLINE;
        }
        if (keeper != nullptr && !opened) keeper->open_comment(own_line);
        opened = true;
        // A comment that ends at the line's own end (not at one pushed back) takes the line.
        const bool from_line = in_.pushback_count() == 0;
        c = in_.next_char(slot);
        if (c == NEWLINE && from_line) in_.comment_to_line_end();
        if (keeper != nullptr && c != NEWLINE && c != EOF_CODE) keeper->comment_codes(&c, 1);
    }
    if (keeper != nullptr && !opened) keeper->open_comment(own_line);  // at once at the line end
    return NEWLINE;
}

// "$(" and "$)" mark a stretch taken literally; any other "$" is a character of its own.
Code TokenReader::read_dollar(Code* buf, int slot, int& len) {
    Code d = in_.next_char(slot);
    if (d == '(' || d == ')') {
        buf[len++] = d;
        return d == '(' ? LITERAL_OPEN_TOKEN : LITERAL_CLOSE_TOKEN;
    }
    in_.put_back_char(d);
    return '$';
}

// Must agree with read_number.
int TokenReader::based_number(const Code* s, int n, std::uint32_t base, Code* number, int& length) {
    std::uint32_t result = 0;
    for (++n; static_cast<std::uint32_t>(base_digit(s[n])) < base; ++n)
        result = result * base + static_cast<std::uint32_t>(base_digit(s[n]));
    length = int_to_text(static_cast<std::int32_t>(result), number, NUMBER_TEXT_CAPACITY);
    return n;
}

Code TokenReader::read_token(Code* buf, int capacity, int slot) {
    Code c = in_.next_char(slot);
    Code kind = c;
    int len = 1;
    buf[0] = c;
    switch (char_class(c)) {
        case LETTER_CLASS:
            len = read_word(buf, capacity, slot);
            kind = WORD_TOKEN;
            break;
        case DIGIT_CLASS:
            len = read_number(buf, capacity, slot);
            kind = NUMBER_TOKEN;
            break;
        default:
            switch (c) {
                case BLANK:
                case TAB:
                    kind = read_blanks(buf, slot);
                    break;
                case '#':
                    buf[0] = kind = skip_comment(c, slot);
                    break;
                case '[':
                    buf[0] = kind = LEFT_BRACE;
                    break;
                case ']':
                    buf[0] = kind = RIGHT_BRACE;
                    break;
                case '$':
                    kind = read_dollar(buf, slot, len);
                    break;
                case '\'':
                case '"':
                    len = read_quoted(c, buf, capacity, slot);
                    break;
                default:
                    if (line_class(c) == LineClass::OPERATOR)
                        len = translate_operator(c, buf, slot);
                    break;  // else a character of its own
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
