// return with a value, string declarations, ordinary statements and literal lines.
#include "parser/parser.h"

namespace pp {

namespace {

const Code CHARACTER_TEXT[] = {'c', 'h', 'a', 'r', 'a', 'c', 't', 'e', 'r', '/', EOS};
const Code EOS_TEXT[] = {'E', 'O', 'S', '/', EOS};

bool is_quote(Code c) {
    return c == '\'' || c == '"';
}

}  // namespace

// return -> "return" [value]; the value is assigned to the function's name first
void Parser::gen_return() {
    skip_blanks();
    Code t = next(work_.data());
    if (t == RIGHT_BRACE) {
        put_back(work_.data());
    } else if (t != ';' && t != NEWLINE) {
        put_back(work_.data());
        out_.emit_indent();
        out_.emit_text(tokens_.function_name());
        out_.emit_char('=');
        copy_statement_rest();
        out_.end_statement();
    }
    out_.emit_indent();
    out_.emit_ascii("return");
    out_.end_statement();
    out_.last_was_transfer = true;
}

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

void Parser::append_string(const Code* text) {
    for (; *text != EOS && string_next_ <= STRING_BUFFER_CAPACITY; ++text)
        string_buffer_[string_next_++] = *text;
    if (string_next_ > STRING_BUFFER_CAPACITY) diag_.report_fatal("BUFFER OVERFLOW.");
    string_buffer_[string_next_++] = EOS;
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
    append_string(name);

    skip_blanks();
    Code t = next(work_.data());
    std::int32_t size;
    if (t == '(') {
        skip_blanks();
        next(work_.data());
        int pos = 0;
        size = parse_decimal(work_.data(), pos);
        if (work_[pos] != EOS) diag_.report_error("INVALID STRING SIZE.");
        skip_blanks();
        if (next(work_.data()) == ')') {
            skip_blanks();
            next(work_.data());
        } else {
            diag_.report_error("MISSING RIGHT PAREN.");
        }
    } else {
        int length = text_length(work_.data());
        size = is_quote(work_[0]) ? length - 1 : length + 1;
    }
    out_.emit_char('(');
    out_.emit_number(size);
    out_.emit_char(')');
    out_.end_statement();

    // The value, without its quotes.
    Code* value = work_.data();
    if (is_quote(value[0])) {
        int length = text_length(value);
        value[length > 1 ? length - 1 : 1] = EOS;
        ++value;
    }
    append_string(value);

    // Data statements wait while string declarations follow one another.
    Code look = classify_statement(token_.data());
    put_back(token_.data());
    if (look != STMT_STRING) flush_string_data();
}

void Parser::flush_string_data() {
    int p = 1;
    while (p < string_next_) {
        const Code* name = &string_buffer_[p];
        while (string_buffer_[p] != EOS) ++p;
        const Code* value = &string_buffer_[++p];
        while (string_buffer_[p] != EOS) ++p;
        ++p;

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
            out_.emit_number(value[k - 1]);
            out_.emit_char('/');
        }
        // The terminating element.
        emit_read_back(EOS_TEXT, true);
        out_.end_statement();
    }
    string_next_ = 1;
}

// statement -> any other first token, then the rest of the statement
void Parser::copy_statement(const Code* first_token) {
    out_.last_was_transfer = false;
    out_.emit_indent();
    out_.emit_text(first_token);
    copy_statement_rest();
    out_.end_statement();
}

// literal -> "%" the rest of the line, copied as it stands
void Parser::copy_literal_line() {
    if (out_.stmt_len() > 0) out_.end_statement();
    int slot = src_.current_slot();
    for (;;) {
        Code c = in_.next_char(slot);
        if (c == NEWLINE || c == EOF_CODE) break;
        out_.append_raw(c);
    }
    out_.end_statement();
}

}  // namespace pp
