// Conditions, if and else, and the rest of a statement.
#include "parser/parser.h"

namespace pp {

namespace {

// A statement continues on the next line after one of these tokens.
bool is_continuation(Code kind) {
    switch (kind) {
        case ',':
        case '+':
        case '-':
        case '*':
        case '(':
        case '&':
        case '|':
        case '!':
        case '~':
        case '^':
        case '=':
        case '_':
            return true;
        default:
            return false;
    }
}

}  // namespace

// The fast path of copy_statement_rest and copy_condition: with nothing pushed back, the tokens
// of the current line that leave the token source as read_token reads them (words that name no
// definition, numbers, blanks before a further token, operators, codes of their own) are taken
// straight from the line and written, as the general loop would write them, until a token that
// loop must see itself: a line end or comment, ";", a brace, a quote, "_", a ")" at depth
// `stop_depth` (which ends the statement or condition there), or, in a statement, a continuation
// token whose next token reading ahead and putting back could change (so that it is read ahead
// as before). depth follows "(" and ")".
void Parser::copy_line_tokens(int& depth, int stop_depth, bool in_statement) {
    const Code* s = in_.unread_line();
    if (s == nullptr || src_.file_level < 1) return;
    int used = 0;
    LineToken t;
    LineToken ahead;
    while (TokenReader::line_token(s + used, t)) {
        Code kind = t.kind;
        if (kind == WORD_TOKEN) {
            if (!tokens_.passes_as_word(t.text, t.text_length, false)) break;
        } else if (kind == ';' || kind == LEFT_BRACE || kind == RIGHT_BRACE || kind == '_') {
            break;
        } else if (kind == ')') {
            if (depth == stop_depth) break;
            --depth;
        } else if (kind == '(') {
            ++depth;
        }
        if (in_statement && is_continuation(kind)) {
            // Read ahead and put back (or kept), the next token must come back the same: a
            // blank, a number of digits only, a word that stays as it stands, or a code of its
            // own.
            const Code* next = s + used + t.length;
            bool same =
                TokenReader::line_token(next, ahead) &&
                (ahead.kind == BLANK_TOKEN || (ahead.kind == NUMBER_TOKEN && ahead.text == next) ||
                 (ahead.kind == WORD_TOKEN &&
                  tokens_.passes_as_word(ahead.text, ahead.text_length, true)) ||
                 (ahead.length == 1 && reads_alone(ahead.kind)));
            if (!same) {
                if (kind == '(') --depth;
                break;
            }
        }
        out_.emit_plain(t.text, t.text_length);
        used += t.length;
    }
    in_.take_line_codes(used);
}

// condition -> "(" tokens with balanced parentheses ")"
void Parser::copy_condition() {
    skip_blanks();
    Code t = next(work_.data());
    if (t != '(') {
        diag_.report_error("MISSING LEFT PAREN.");
        return;
    }
    out_.emit_text(work_.data());
    int depth = 1;
    for (;;) {
        copy_line_tokens(depth, 1, false);
        t = next(work_.data());
        if (t == ';' || t == LEFT_BRACE || t == RIGHT_BRACE || t == EOF_CODE) {
            put_back(work_.data());
            diag_.report_error("MISSING PARENTHESIS IN CONDITION.");
            return;
        }
        if (t == NEWLINE)
            work_[0] = EOS;  // a condition may run over several lines
        else if (t == '(')
            ++depth;
        else if (t == ')')
            --depth;
        out_.emit_text(work_.data());
        if (depth == 0) return;
    }
}

// rest -> tokens up to a line end, ";", a brace or the end of input; a line ending in an operator,
// a comma, "(" or "_" goes on on the next one
void Parser::copy_statement_rest() {
    int depth = 0;
    copy_line_tokens(depth, 0, true);
    Code t = next(work_.data());
    if (t == ';') {
        if (depth != 0) diag_.report_error("UNBALANCED PARENTHESES.");
        return;
    }
    for (;;) {
        if (t == NEWLINE) {
            if (depth != 0) diag_.report_error("UNBALANCED PARENTHESES.");
            return;
        }
        if (t == LEFT_BRACE || t == RIGHT_BRACE) {
            put_back(work_.data());
            if (depth != 0) diag_.report_error("UNBALANCED PARENTHESES.");
            return;
        }
        if (t == EOF_CODE) {
            diag_.report_error("UNEXPECTED EOF.");
            put_back(work_.data());
            if (depth != 0) diag_.report_error("UNBALANCED PARENTHESES.");
            return;
        }
        if (is_continuation(t)) {
            // The token after it is read past line ends and put back. When it is a blank from
            // the line, reading it and putting back the one blank leaves the same tokens to come
            // (the code after the blanks is put back either way), so the reading is left out.
            // The token read ahead is kept for the read at the end of this loop, which comes
            // next, where can_keep says that reading it again gives the same token.
            if (!in_.blanks_then_token_follow()) {
                Code u;
                do u = next(ahead_.data());
                while (u == NEWLINE);
                if (u != EOF_CODE && can_keep(ahead_.data()))
                    kept_ahead_ = u;
                else
                    put_back(ahead_.data());
            }
            if (t == '_') work_[0] = EOS;
            if (t == '(') ++depth;
            out_.emit_text(work_.data());
        } else if (t == ')') {
            --depth;
            out_.emit_text(work_.data());
            if (depth < 0) {
                diag_.report_error("UNBALANCED PARENTHESES.");
                return;
            }
        } else {
            out_.emit_text(work_.data());
        }
        if (kept_ahead_ != 0) {
            t = kept_ahead_;
            kept_ahead_ = 0;
            int i = 0;
            do work_[static_cast<std::size_t>(i)] = ahead_[static_cast<std::size_t>(i)];
            while (ahead_[static_cast<std::size_t>(i++)] != EOS);
        } else {
            copy_line_tokens(depth, 0, true);
            t = next(work_.data());
        }
        if (t == ';') {
            if (depth != 0) diag_.report_error("UNBALANCED PARENTHESES.");
            return;
        }
    }
}

// "if(.not." condition ")goto" label, as one statement
void Parser::emit_if_not_goto(long label) {
    out_.emit_indent();
    out_.emit_ascii("if(.not.");
    copy_condition();
    out_.emit_char(')');
    out_.emit_goto(label);
}

// if -> "if" condition statement
long Parser::gen_if() {
    out_.last_was_transfer = false;
    long label = out_.reserve_labels(2);
    emit_if_not_goto(label);
    return label;
}

// else -> "else" statement, after the statement of an if
void Parser::gen_else(long label) {
    out_.emit_goto(label + 1);
    out_.emit_continue(label);
}

void Parser::close_if(long label) {
    out_.emit_continue(label);
}

void Parser::close_else() {
    if (stack_top_ > 2) --stack_top_;  // its if is now on top
    out_.emit_continue(stack_[stack_top_].label + 1);
}

}  // namespace pp
