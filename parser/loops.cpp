// while, repeat/until, do, for, break and next.
#include "base/statement_codes.h"
#include "base/token_kinds.h"
#include "parser/parser.h"

namespace pp {

// while -> "while" condition statement; labels L (test) and L+1 (exit)
long Parser::gen_while() {
    out_.emit_continue(0);  // a user's label gets a line of its own
    long label = out_.reserve_labels(2);
    out_.emit_number(label);
    emit_if_not_goto(label + 1);
    return label;
}

void Parser::close_while(long label) {
    out_.emit_goto(label);
    out_.emit_continue(label + 1);
}

// repeat -> "repeat" statement ["until" condition]; labels L (top), L+1 (test), L+2 (exit)
long Parser::gen_repeat() {
    out_.emit_continue(0);
    long label = out_.reserve_labels(3);
    out_.emit_continue(label);
    return label + 1;
}

void Parser::close_repeat(long label, Lookahead& look) {
    out_.clear_transfer();
    out_.emit_number(label);
    if (look.code() == STMT_UNTIL) {
        // The until is used up: kept in token_ by the closing step, which put back nothing, or
        // put back and read again here, giving the same token.
        if (!look.take_kept()) classify_statement(look_.data());
        look.set_stale();
        out_.begin_source_statement();  // whose condition follows, maybe on a later line
        emit_if_not_goto(label - 1);
    } else {
        out_.emit_goto(label - 1);
    }
    out_.emit_continue(label + 1);
}

// do -> "do" [label] control statement; labels L (end of pass) and L+1 (exit)
long Parser::gen_do() {
    out_.clear_transfer();
    out_.emit_indent();
    out_.emit_ascii("do");
    long label = out_.reserve_labels(2);
    out_.emit_char(BLANK);
    if (take_if(NUMBER_TOKEN))
        out_.emit_text(work_.data());
    else
        out_.emit_number(label);
    out_.emit_char(BLANK);
    copy_statement_rest();
    out_.end_statement();
    return label;
}

void Parser::close_do(long label) {
    out_.emit_continue(label);
    out_.emit_continue(label + 1);
}

// for -> "for" "(" [init] ";" [condition] ";" [increment] ")" statement;
// labels L (test), L+1 (increment), L+2 (exit)
//
// The structured form (hooks marked "structured"): the init, then "do while (" condition ")" or
// "do", no labels.
long Parser::gen_for(bool& has_clause) {
    has_clause = false;
    long label = structured_ ? 0 : out_.reserve_labels(3);
    out_.emit_continue(0);
    if (next_after_blanks(work_.data()) != '(') {
        diag_.report_error("MISSING LEFT PAREN.");
        if (structured_) structured_do_head();
        return label;
    }
    // Initial clause.
    if (!take_if(';')) {
        out_.emit_indent();
        copy_statement_rest();
        out_.end_statement();
    }
    if (!for_condition(label)) return label;  // the input ended in it
    for_increment();
    has_clause = true;
    return label + 1;
}

// structured: the head "do" of a loop without a condition.
void Parser::structured_do_head() {
    begin_head();
    out_.emit_ascii("do");
    end_head();
}

// The condition clause of a for and the ";" after it, written as the loop's test (structured:
// its head). False when the input ends in it.
bool Parser::for_condition(long label) {
    if (take_if(';')) {  // no condition
        if (structured_)
            structured_do_head();
        else
            out_.emit_continue(label);
        return true;
    }
    if (structured_) {
        begin_head();
        out_.emit_ascii("do while (");
    } else {
        out_.emit_number(label);
        out_.emit_indent();
        out_.emit_ascii("if(.not.");
        out_.emit_char('(');
    }
    int depth = 0;
    if (!copy_for_condition(depth)) {
        if (structured_) {  // structured: the head as far as it goes
            out_.emit_char(')');
            end_head();
        }
        return false;
    }
    out_.emit_char(')');
    if (structured_) {
        end_head();
    } else {
        out_.emit_char(')');
        out_.emit_goto(label + 2);
    }
    if (depth < 0) diag_.report_error("INVALID FOR CLAUSE.");
    return true;
}

// The tokens of a for's condition up to the ";" after it, or up to a ")" that closes more than
// it opens (depth then below 0), line ends and "_" left out. False at the end of the input, which
// is put back.
bool Parser::copy_for_condition(int& depth) {
    for (;;) {
        // The tokens that this loop only writes, taken straight from the input as
        // copy_condition takes them (stopping at ";", "_" and a ")" at depth 0).
        Code t = copy_from_input(depth, 0, false);
        if (t == NO_TOKEN) t = next_on_line(work_.data());
        if (t == ';') return true;
        if (t == EOF_CODE) {
            put_back(work_.data());
            return false;
        }
        if (t == '_' || t == NEWLINE) continue;
        if (t == '(') ++depth;
        if (t == ')') --depth;
        out_.emit_text(work_.data());
        if (depth < 0) return true;
    }
}

// Increment clause: stored until the loop's statement is complete, and written then as from its
// own place, kept at its first token (or at its end when it is empty).
void Parser::for_increment() {
    increments_.push_clause();
    skip_blanks();
    bool kept = false;
    int depth = 0;
    for (;;) {
        take_increment_tokens(depth, kept);
        Code t = next_on_line(work_.data());
        if (t == '(') ++depth;
        if ((t == ')' && --depth < 0) || t == EOF_CODE) {
            if (!kept) out_.keep_source_place();
            if (t == EOF_CODE) put_back(work_.data());
            return;
        }
        if (t == '_' || t == NEWLINE) continue;
        if (!kept) out_.keep_source_place();
        kept = true;
        increments_.append(work_.data());
    }
}

// The fast path of the increment clause loop of gen_for: the tokens that leave next_token as
// read_token reads them (words that name no definition and are neither function nor include,
// lowered; numbers; blanks before a further token; operators; codes of their own) are taken
// straight from the codes pushed back and the line, and stored as that loop stores them, until a
// token the loop must see itself: "_", a ")" at depth 0, a defined word, or any token that
// TokenReader::line_token does not take (a line end, comment, quote, "$", bracket). Must agree
// with that loop, next_token and read_token (see MacroEngine::collect_straight, which takes
// tokens by the same rules).
void Parser::take_increment_tokens(int& depth, bool& kept) {
    if (!FAST_PATHS) return;
    int limit = 0;
    const Code* s = line_.straight(limit);
    if (s == nullptr) return;
    Code number[NUMBER_TEXT_CAPACITY];
    Code* text = work_.data();
    int used = 0;
    LineToken t;
    while (TokenReader::line_token(s + used, t, number) && used + t.length + t.reads_on <= limit &&
           t.length + 3 <= TOKEN_CAPACITY && t.text_length + 3 <= TOKEN_CAPACITY) {
        if (t.kind == WORD_TOKEN) {
            if (!tokens_.leaves_unexpanded(t.text, t.text_length) ||
                !TokenSource::is_plain_word(t.text, t.text_length))
                break;
        } else if (t.kind == '_' || (t.kind == ')' && depth == 0)) {
            break;
        } else if (t.kind == '(') {
            ++depth;
        } else if (t.kind == ')') {
            --depth;
        }
        if (!kept) out_.keep_source_place();
        kept = true;
        for (int i = 0; i < t.text_length; ++i)
            text[i] = structured_ ? t.text[i] : lower_code(t.text[i]);  // as next_token gives it
        text[t.text_length] = EOS;
        increments_.append(text);
        used += t.length;
    }
    line_.take_straight(used);
}

void Parser::close_for(long label, bool has_clause) {
    if (!has_clause) {
        // The for stopped before its clauses: its next and break targets still exist.
        out_.emit_continue(label);
        out_.emit_continue(label + 1);
        return;
    }
    out_.clear_transfer();
    out_.emit_number(label);
    out_.resume_kept_place();
    const Code* clause = increments_.innermost_clause();
    if (clause[0] != EOS) {
        out_.emit_indent();
        out_.emit_text(clause);
        out_.end_statement();
    }
    out_.emit_goto(label - 1);
    out_.emit_continue(label + 1);
    increments_.pop_clause();
}

// break -> "break" [level]; next -> "next" [level]
void Parser::gen_break_next(Code code) {
    long n = 0;
    // The line end read and put back: left in the line (see leave_line_end).
    if (!leave_line_end()) {
        Code t = next_after_blanks(work_.data());
        std::int32_t level = 0;
        if (parse_whole_decimal(work_.data(), level)) {
            // The level less one wraps as well: break 2147483648 asks for loop 2147483648 and
            // names none, rather than coming out as the innermost one.
            n = static_cast<std::int32_t>(static_cast<std::uint32_t>(level) - 1U);
        } else if (t != ';') {
            put_back(work_.data());
        }
    }
    bool innermost = true;  // no loop passed over
    for (int i = stack_top_; i >= 1; --i) {
        const Entry& e = stack_[i];
        if (e.kind != STMT_WHILE && e.kind != STMT_DO && e.kind != STMT_FOR &&
            e.kind != STMT_REPEAT)
            continue;
        if (n > 0) {
            --n;
            innermost = false;
            continue;
        }
        if (structured_) {
            structured_break_next(code, i, innermost);
            return;
        }
        out_.emit_goto(code == STMT_BREAK ? e.label + 1 : e.label);
        out_.mark_transfer();
        return;
    }
    diag_.report_error(code == STMT_BREAK ? "ILLEGAL BREAK." : "ILLEGAL NEXT.");
}

}  // namespace pp
