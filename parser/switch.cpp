// switch, case and default.
//
// Each open switch owns a part of the switch table: a header (enclosing header, number of
// entries, default label) followed by its case entries (low, high, label), sorted by low value.
// The dispatch section, written at the closing brace, is a computed goto over a label table when
// the values are dense, else a chain of tests.
#include "parser/parser.h"

namespace pp {

namespace {

constexpr int HEADER_ENCLOSING = 0, HEADER_COUNT = 1, HEADER_DEFAULT = 2;

}  // namespace

// switch -> "switch" "(" expression ")" "{" {case-block} "}"; labels L (dispatch), L+1 (end)
long Parser::gen_switch() {
    long label = out_.reserve_labels(2);
    if (switch_free_ > SWITCH_TABLE_LIMIT) diag_.report_fatal("SWITCH TABLE OVERFLOW.");
    std::size_t h = static_cast<std::size_t>(switch_free_);
    switch_table_[h + HEADER_ENCLOSING] = switch_top_;
    switch_table_[h + HEADER_COUNT] = 0;
    switch_table_[h + HEADER_DEFAULT] = 0;
    switch_top_ = switch_free_;
    switch_free_ += 3;

    out_.last_was_transfer = false;
    out_.emit_indent();
    out_.emit_char('I');
    out_.emit_number(label);
    out_.emit_char('=');
    copy_condition();
    out_.end_statement();
    out_.emit_goto(label);
    out_.last_was_transfer = true;

    if (next_past_line_ends(work_.data()) != LEFT_BRACE) {
        diag_.report_error("MISSING LEFT BRACE IN SWITCH STATEMENT.");
        put_back(work_.data());
    }
    return label;
}

// case -> "case" value ["-" value] {"," value ["-" value]} ":"; default -> "default" ":"
void Parser::gen_case(long label, Code code) {
    if (switch_top_ == 0) {
        diag_.report_error("ILLEGAL CASE OR DEFAULT.");
        return;
    }
    out_.emit_goto(label + 1);  // the previous block ends the construct
    long block = out_.reserve_labels(1);
    out_.last_was_transfer = true;
    std::size_t h = static_cast<std::size_t>(switch_top_);
    if (code == STMT_CASE) {
        for (;;) {
            std::int32_t low, high;
            Code t;
            if (!read_case_label(low, t)) {
                diag_.report_error("UNEXPECTED EOF.");
                break;
            }
            high = low;
            if (t == '-' && !read_case_label(high, t)) {
                high = low;
                t = EOF_CODE;
            }
            if (high < low) {
                diag_.report_error("ILLEGAL RANGE IN CASE LABEL.");
                high = low;
            }
            if (switch_free_ > SWITCH_TABLE_LIMIT) diag_.report_fatal("SWITCH TABLE OVERFLOW.");
            // Find the place of the new entry; report overlaps with the entries around it.
            std::size_t first = h + 3;
            std::size_t end = first + 3 * static_cast<std::size_t>(switch_table_[h + HEADER_COUNT]);
            std::size_t at = first;
            while (at < end && switch_table_[at] < low) {
                if (switch_table_[at + 1] >= low) diag_.report_error("DUPLICATE CASE LABEL.");
                at += 3;
            }
            if (at < end && high >= switch_table_[at]) diag_.report_error("DUPLICATE CASE LABEL.");
            for (std::size_t p = end; p > at; --p) switch_table_[p + 2] = switch_table_[p - 1];
            switch_table_[at] = low;
            switch_table_[at + 1] = high;
            switch_table_[at + 2] = block;
            switch_table_[h + HEADER_COUNT] += 1;
            switch_free_ += 3;
            if (t == ':') break;
            if (t != ',') diag_.report_error("ILLEGAL CASE SYNTAX.");
        }
    } else {
        skip_blanks();
        Code t = next(work_.data());
        if (switch_table_[h + HEADER_DEFAULT] != 0) {
            diag_.report_message("MULTIPLE DEFAULTS IN SWITCH STATEMENT.");
            diag_.stop();
        }
        switch_table_[h + HEADER_DEFAULT] = block;
        if (t == EOF_CODE) {
            diag_.report_error("UNEXPECTED EOF.");
        } else if (t != ':') {
            diag_.report_message("MISSING COLON IN CASE OR DEFAULT LABEL.");
            diag_.stop();
        }
    }
    out_.emit_continue(block);
}

// One signed integer label and the token after it, past line ends; false at the end of input.
bool Parser::read_case_label(std::int32_t& value, Code& following) {
    Code t = next_past_line_ends(work_.data());
    if (t == EOF_CODE) {
        following = EOF_CODE;
        return false;
    }
    bool negative = false;
    if (t == '-' || t == '+') {
        negative = t == '-';
        skip_blanks();
        t = next(work_.data());
    }
    if (t == NUMBER_TOKEN) {
        // Every code of the token is taken as a digit (the minus of a negative base-n value too).
        std::uint32_t v = 0;
        for (int i = 0; work_[i] != EOS; ++i) v = append_digit(v, work_[i]);
        value = static_cast<std::int32_t>(negative ? 0U - v : v);
    } else {
        diag_.report_error("INVALID CASE LABEL.");
        value = 0;
    }
    following = next_past_line_ends(work_.data());
    return true;
}

void Parser::close_switch(long label) {
    std::size_t h = static_cast<std::size_t>(switch_top_);
    std::int64_t n = switch_table_[h + HEADER_COUNT];
    std::int64_t d = switch_table_[h + HEADER_DEFAULT];
    std::size_t first = h + 3;
    std::size_t end = first + 3 * static_cast<std::size_t>(n);

    out_.emit_goto(label + 1);  // the last block ends the construct
    if (d == 0) d = label + 1;  // unmatched values continue after the construct
    out_.emit_continue(label);

    auto emit_variable = [&] {
        out_.emit_char('I');
        out_.emit_number(label);
    };
    bool table = false;
    std::int64_t lb = 0, ub = 0;
    if (n >= 3) {
        lb = switch_table_[first];
        ub = switch_table_[end - 2];
        // The list holds one label per value from lb on; with overlapping entries (reported as
        // duplicates) it can be longer than the span, so it is counted as it will be written.
        std::int64_t listed = 0, j = lb;
        for (std::size_t e = first; e < end; e += 3) {
            if (switch_table_[e] > j) listed += switch_table_[e] - j;
            listed += switch_table_[e + 1] - switch_table_[e] + 1;
            j = switch_table_[e + 1] + 1;
        }
        table = ub - lb + 1 < 2 * n && listed < 2 * n;
    }
    if (table) {
        if (lb != 1) {
            out_.emit_indent();
            emit_variable();
            out_.emit_char('=');
            emit_variable();
            if (lb < 1) out_.emit_char('+');
            out_.emit_number(1 - lb);
            out_.end_statement();
        }
        out_.emit_indent();
        out_.emit_ascii("if(");
        emit_variable();
        out_.emit_ascii(".lt.1.or.");
        emit_variable();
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
        for (std::size_t e = first; e < end; e += 3) {
            for (; j < switch_table_[e]; ++j) emit_label(d);
            for (std::int64_t v = switch_table_[e]; v <= switch_table_[e + 1]; ++v)
                emit_label(switch_table_[e + 2]);
            j = switch_table_[e + 1] + 1;
        }
        out_.emit_char(')');
        out_.emit_char(',');
        emit_variable();
        out_.end_statement();
    } else {
        for (std::size_t e = first; e < end; e += 3) {
            out_.emit_indent();
            out_.emit_ascii("if(");
            emit_variable();
            if (switch_table_[e] == switch_table_[e + 1]) {
                out_.emit_ascii(".eq.");
                out_.emit_number(switch_table_[e]);
            } else {
                out_.emit_ascii(".ge.");
                out_.emit_number(switch_table_[e]);
                out_.emit_ascii(".and.");
                emit_variable();
                out_.emit_ascii(".le.");
                out_.emit_number(switch_table_[e + 1]);
            }
            out_.emit_char(')');
            out_.emit_goto(switch_table_[e + 2]);
        }
        if (d != label + 1) out_.emit_goto(d);
    }
    out_.emit_continue(label + 1);
    switch_free_ = switch_top_;
    switch_top_ = static_cast<int>(switch_table_[h + HEADER_ENCLOSING]);
}

}  // namespace pp
