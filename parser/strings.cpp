// string declarations: the CHARACTER line at once, the DATA statements after the last of a run.
#include "base/statement_codes.h"
#include "base/token_kinds.h"
#include "parser/parser.h"

namespace pp {

namespace {

const Code CHARACTER_TEXT[] = {'c', 'h', 'a', 'r', 'a', 'c', 't', 'e', 'r', '/', EOS};
const Code EOS_TEXT[] = {'E', 'O', 'S', '/', EOS};

bool is_quote(Code c) {
    return c == '\'' || c == '"';
}

// The value of an element: the byte the code stands for, so that a byte outside the character
// table (an opaque code) is stored as itself, not as the translator's code for it.
int byte_value(Code c) {
    return static_cast<unsigned char>(to_external(c));
}

}  // namespace

// Puts back a text ending in "/" and writes the tokens read back up to that "/" (the "/" too when
// asked), without the blanks between them: a word of the text that is a macro is written as its
// expansion. The end of input stops it as well.
void Parser::emit_read_back(const Code* text, bool with_slash) {
    put_back(text);
    for (;;) {
        skip_blanks();
        if (next(work_.data()) == EOF_CODE) {
            put_back(work_.data());
            return;
        }
        bool slash = text_equals(work_.data(), "/");
        if (!slash || with_slash) out_.emit_text(work_.data());
        if (slash) return;
    }
}

// string -> "string" name ["(" size ")"] value
void Parser::gen_string() {
    Code* name = string_name_.data();
    skip_blanks();
    if (next(name) != WORD_TOKEN) diag_.report_error("MISSING STRING TOKEN.");

    // The declaration line.
    out_.emit_indent();
    emit_read_back(CHARACTER_TEXT, false);
    out_.emit_char(BLANK);
    out_.emit_text(name);
    strings_.append(name);

    // The value token, or the "(" of a size.
    Code* value = string_value_.data();
    skip_blanks();
    Code t = next(value);
    std::int32_t size;
    if (t == '(') {
        skip_blanks();
        next(work_.data());
        int pos = 0;
        size = parse_decimal(work_.data(), pos);
        if (work_[pos] != EOS) diag_.report_error("INVALID STRING SIZE.");
        skip_blanks();
        if (next(value) == ')') {
            skip_blanks();
            next(value);
        } else {
            diag_.report_error("MISSING RIGHT PAREN.");
        }
    } else {
        int length = text_length(value);
        size = is_quote(value[0]) ? length - 1 : length + 1;
    }
    out_.emit_char('(');
    out_.emit_number(size);
    out_.emit_char(')');
    out_.end_statement();

    // The value, without its quotes.
    if (is_quote(value[0])) {
        int length = text_length(value);
        value[length > 1 ? length - 1 : 1] = EOS;
        ++value;
    }
    strings_.append(value);

    // Data statements wait while string declarations follow one another.
    Code look = classify_statement(look_.data());
    put_back(look_.data());
    if (look != STMT_STRING) flush_string_data();
}

void Parser::flush_string_data() {
    const Code* name;
    const Code* value;
    for (int p = strings_.next_pair(1, name, value); p != 0;
         p = strings_.next_pair(p, name, value)) {
        out_.emit_indent();
        out_.emit_ascii("data ");
        for (int k = 1;; ++k) {
            if (k > 1) out_.emit_char(',');
            out_.emit_text(name);
            out_.emit_char('(');
            out_.emit_number(k);
            out_.emit_char(')');
            out_.emit_char('/');
            if (value[k - 1] == EOS) break;
            out_.emit_number(byte_value(value[k - 1]));
            out_.emit_char('/');
        }
        // The terminating element.
        emit_read_back(EOS_TEXT, true);
        out_.end_statement();
    }
    strings_.clear();
}

}  // namespace pp
