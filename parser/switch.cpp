// switch, case and default.
//
// The case labels of each open switch wait in the switch table. The dispatch section, written at
// the closing brace, is a computed goto over a label table when the values are dense (fewer than
// 2n values from the lowest to the highest of n entries), else a chain of tests.
#include "base/statement_codes.h"
#include "base/token_kinds.h"
#include "parser/parser.h"

namespace pp {

// switch -> "switch" "(" expression ")" "{" {case-block} "}"; labels L (dispatch), L+1 (end)
long Parser::gen_switch() {
    long label = out_.reserve_labels(2);
    switches_.open_switch();

    out_.clear_transfer();
    out_.emit_indent();
    out_.emit_char('I');
    out_.emit_number(label);
    out_.emit_char('=');
    copy_condition();
    out_.end_statement();
    out_.emit_goto(label);
    out_.mark_transfer();

    if (next_past_line_ends(work_.data()) != LEFT_BRACE) {
        diag_.report_error("MISSING LEFT BRACE IN SWITCH STATEMENT.");
        put_back(work_.data());
    }
    return label;
}

// case -> "case" value ["-" value] {"," value ["-" value]} ":"; default -> "default" ":"
void Parser::gen_case(long label, Code code) {
    if (!switches_.has_open_switch()) {
        diag_.report_error("ILLEGAL CASE OR DEFAULT.");
        return;
    }
    if (structured_) {
        structured_case(code);
        return;
    }
    out_.emit_goto(label + 1);  // the previous block ends the construct
    long block = out_.reserve_labels(1);
    out_.mark_transfer();
    if (code == STMT_CASE)
        read_case_list(block);
    else
        read_default(block);
    out_.emit_continue(block);
}

// value ["-" value] {"," value ["-" value]} ":", each entered into the table for block. A word
// for a label is left out, a separator other than "," is dropped, and the list goes on; once
// one fault is reported, the rest of the list gives no further report and ends at the next ":" or
// where the statement ends (the line end, ";" or a brace, left to read), so that one mistake
// gives one message.
void Parser::read_case_list(long block) {
    bool first = true;
    bool faulty = false;
    auto is_statement_end = [](Code t) {
        return t == NEWLINE || t == ';' || t == LEFT_BRACE || t == RIGHT_BRACE;
    };
    for (;;) {
        std::int32_t low, high;
        bool valid = true;
        Code t;
        if (!read_case_label(low, valid, t, !faulty)) {
            report_unexpected_eof();
            return;
        }
        // A faulty label is left out: entered as 0 it would be reported again as a duplicate.
        bool enter = valid;
        if (!valid && !faulty) diag_.report_error("INVALID CASE LABEL.");
        faulty = faulty || !valid;
        high = low;
        if (t == '-') {
            bool high_valid = true;
            if (!read_case_label(high, high_valid, t, !faulty)) {
                high = low;
                t = EOF_CODE;
            } else if (!high_valid) {
                if (!faulty) diag_.report_error("INVALID CASE LABEL.");
                faulty = true;
                high = low;
            }
        }
        if (high < low) {
            diag_.report_error("ILLEGAL RANGE IN CASE LABEL.");
            high = low;
        }
        if (enter) switches_.insert_case(low, high, block);
        if (structured_ && enter) {  // structured: the entry in the case statement
            if (!first) out_.emit_ascii(", ");
            out_.emit_number(low);
            if (high != low) {
                out_.emit_char(':');
                out_.emit_number(high);
            }
            first = false;
        }
        if (t == ':') return;
        if (faulty && is_statement_end(t)) {
            put_back(work_.data());
            return;
        }
        if (t != ',' && t != EOF_CODE) {
            if (!faulty) diag_.report_error("ILLEGAL CASE SYNTAX.");
            faulty = true;
        }
    }
}

// ":" after default; block becomes the switch's default
void Parser::read_default(long block) {
    Code t = next_after_blanks(work_.data());
    if (switches_.default_label() != 0) {
        diag_.report_message("MULTIPLE DEFAULTS IN SWITCH STATEMENT.");
        diag_.stop();
    }
    switches_.set_default(block);
    if (t == EOF_CODE) {
        report_unexpected_eof();
    } else if (t != ':') {
        diag_.report_message("MISSING COLON IN CASE OR DEFAULT LABEL.");
        diag_.stop();
    }
}

// One signed integer label and the token after it, past line ends when past_line_ends (else a
// line end is a token); false at the end of input. A label that is no number is not valid (its
// value 0); when it is a ":" or ends the statement, it is also the token after it.
bool Parser::read_case_label(std::int32_t& value, bool& valid, Code& following,
                             bool past_line_ends) {
    auto next_token = [&] {
        return past_line_ends ? next_past_line_ends(work_.data()) : next_after_blanks(work_.data());
    };
    Code t = next_token();
    if (t == EOF_CODE) {
        following = EOF_CODE;
        return false;
    }
    bool negative = false;
    if (t == '-' || t == '+') {
        negative = t == '-';
        t = next_after_blanks(work_.data());
    }
    value = 0;
    if (t == NUMBER_TOKEN) {
        // The text is decimal digits, after a minus when a base-n value came out negative
        // (16%ffffffff reads as -1).
        bool minus = work_[0] == '-';
        std::uint32_t v = 0;
        for (int i = minus ? 1 : 0; work_[i] != EOS; ++i) v = append_digit(v, work_[i]);
        if (minus) v = 0U - v;
        value = static_cast<std::int32_t>(negative ? 0U - v : v);
    } else {
        valid = false;
        if (t == ':' || t == NEWLINE || t == ';' || t == LEFT_BRACE || t == RIGHT_BRACE ||
            t == EOF_CODE) {
            following = t;
            return true;
        }
    }
    following = next_token();
    return true;
}

namespace {

// The table form needs fewer than 2n list places for n entries: the span from the lowest to the
// highest value, and the list as it will be written (with overlapping entries, reported as
// duplicates, it can be longer than the span).
bool dense_enough(const SwitchTable& cases) {
    int n = cases.case_count();
    if (n < 3) return false;
    std::int64_t lb = cases.entry(0).low, ub = cases.entry(n - 1).high;
    std::int64_t listed = 0, j = lb;
    for (int i = 0; i < n; ++i) {
        CaseEntry e = cases.entry(i);
        if (e.low > j) listed += e.low - j;
        listed += e.high - e.low + 1;
        j = e.high + 1;
    }
    return ub - lb + 1 < 2 * n && listed < 2 * n;
}

}  // namespace

void Parser::emit_switch_variable(long label) {
    out_.emit_char('I');
    out_.emit_number(label);
}

// The table form: "Ilabel" shifted to start at 1, a range test, then
// "goto(l1,l2,...),Ilabel" with one label per value from the lowest on (d for a gap).
void Parser::emit_switch_table(long label, std::int64_t d) {
    int n = switches_.case_count();
    std::int64_t lb = switches_.entry(0).low, ub = switches_.entry(n - 1).high;
    if (lb != 1) {
        out_.emit_indent();
        emit_switch_variable(label);
        out_.emit_char('=');
        emit_switch_variable(label);
        if (lb < 1) out_.emit_char('+');
        out_.emit_number(1 - lb);
        out_.end_statement();
    }
    out_.emit_indent();
    out_.emit_ascii("if(");
    emit_switch_variable(label);
    out_.emit_ascii(".lt.1.or.");
    emit_switch_variable(label);
    out_.emit_ascii(".gt.");
    out_.emit_number(ub - lb + 1);
    out_.emit_char(')');
    out_.emit_goto(d);
    out_.emit_indent();
    out_.emit_ascii("goto(");
    std::int64_t j = lb;
    bool comma = false;
    auto emit_label = [&](std::int64_t l) {
        if (comma) out_.emit_char(',');
        comma = true;
        out_.emit_number(l);
    };
    for (int i = 0; i < n; ++i) {
        CaseEntry e = switches_.entry(i);
        for (; j < e.low; ++j) emit_label(d);
        for (std::int64_t v = e.low; v <= e.high; ++v) emit_label(e.label);
        j = e.high + 1;
    }
    out_.emit_char(')');
    out_.emit_char(',');
    emit_switch_variable(label);
    out_.end_statement();
}

// The linear form: one "if(Ilabel.eq.v)goto l" or range test per entry, then a jump to d unless
// unmatched values just go on after the construct.
void Parser::emit_switch_tests(long label, std::int64_t d) {
    for (int i = 0; i < switches_.case_count(); ++i) {
        CaseEntry e = switches_.entry(i);
        out_.emit_indent();
        out_.emit_ascii("if(");
        emit_switch_variable(label);
        if (e.low == e.high) {
            out_.emit_ascii(".eq.");
            out_.emit_number(e.low);
        } else {
            out_.emit_ascii(".ge.");
            out_.emit_number(e.low);
            out_.emit_ascii(".and.");
            emit_switch_variable(label);
            out_.emit_ascii(".le.");
            out_.emit_number(e.high);
        }
        out_.emit_char(')');
        out_.emit_goto(e.label);
    }
    if (d != label + 1) out_.emit_goto(d);
}

// "}" of a switch: the end of the last block, then the dispatch section at label L
void Parser::close_switch(long label) {
    if (structured_) {
        structured_close_switch(stack_[stack_top_]);
        return;
    }
    out_.emit_goto(label + 1);  // the last block ends the construct
    std::int64_t d = switches_.default_label();
    if (d == 0) d = label + 1;  // unmatched values continue after the construct
    out_.emit_continue(label);
    if (dense_enough(switches_))
        emit_switch_table(label, d);
    else
        emit_switch_tests(label, d);
    out_.emit_continue(label + 1);
    switches_.close_switch();
}

}  // namespace pp
