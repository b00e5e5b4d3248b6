// The structured form: if/else, loops, break/next and switch as the constructs of the modern
// language (IF THEN, DO WHILE, DO, EXIT, CYCLE, SELECT CASE), with no label and no jump.
//
// Each construct's statements are indented by its depth. A loop's first line is held, with
// every line after it, until the last open loop closes (see RecordWriter::hold): a break or next
// that reaches past the innermost loop names the loop it leaves, and the name ("loop_N: ") goes
// into that first line then. A next in a for loop writes the increment before its CYCLE. A next
// in a repeat loop is a CYCLE until the loop turns out to end in an until, whose test a CYCLE
// would skip: the loop's body then becomes a named BLOCK ("; body_N: block" on its first line,
// "end block body_N" before the test), and each of its next statements an EXIT from that block,
// which goes on to the test. When the held lines fill up, every open loop is named and every
// open repeat given its block before they go out, so that any later break or next still finds
// what it needs.
#include <cstdio>

#include "parser/parser.h"

namespace pp {

namespace {

// Where the statement on a held line ends: before the comment put after it (" !" outside quoted
// text, which is a character constant in this form), or at the line's end.
int statement_end(std::string_view line) {
    bool quoted = false;
    for (std::size_t i = FIRST_TEXT_COLUMN - 1; i < line.size(); ++i) {
        if (line[i] == '\'') quoted = !quoted;
        if (line[i] == '!' && !quoted) return static_cast<int>(i) - 1;
    }
    return static_cast<int>(line.size());
}

// "loop_N" or "body_N" as the translator writes its own words; returns the length.
int construct_name(char* out, const char* stem, int n, bool upper) {
    int length = std::snprintf(out, 24, "%s_%d", stem, n);
    if (upper)
        for (int i = 0; i < length; ++i) out[i] = static_cast<char>(upper_code(out[i]));
    return length;
}

}  // namespace

void Parser::begin_head() {
    if (!out_.holding_records()) out_.hold_records();
    head_depth_ = out_.depth();
    out_.emit_indent();
}

void Parser::end_head() {
    out_.end_statement();
    // The statement's first line, after the line marker and the comments put before it (its
    // lines go out as it is written, the last one here).
    head_record_ = out_.first_record();
    out_.set_depth(head_depth_ + 1);
}

void Parser::write_pending_else(bool chained) {
    Entry& e = stack_[pending_else_];
    pending_else_ = 0;
    out_.set_depth(e.depth);
    e.chained = chained;
    if (chained) return;  // structured_if writes "else if"
    out_.emit_own_statement("else");
    out_.set_depth(e.depth + 1);
}

// if -> "if" condition statement: "if (c) then", or "else if (c) then" after an else
void Parser::structured_if() {
    bool chained = stack_top_ > 1 && stack_[stack_top_].kind == STMT_ELSE &&
                   stack_[stack_top_].chained && stack_[stack_top_].depth == out_.depth();
    head_depth_ = out_.depth();
    head_own_end_ = !chained;
    out_.emit_indent();
    out_.emit_ascii(chained ? "else if " : "if ");
    copy_condition();
    out_.emit_ascii(" then");
    out_.end_statement();
    out_.set_depth(head_depth_ + 1);
}

// while -> "do while (c)"
void Parser::structured_while() {
    out_.emit_continue(0);  // a user's label gets a line of its own
    begin_head();
    out_.emit_ascii("do while ");
    copy_condition();
    end_head();
}

// repeat -> "do"
void Parser::structured_repeat() {
    out_.emit_continue(0);
    begin_head();
    out_.emit_ascii("do");
    end_head();
}

// do -> "do" [label] loop control; a loop with the user's label ends at that label, as written
void Parser::structured_do() {
    out_.clear_transfer();
    begin_head();
    out_.emit_ascii("do ");
    if (take_if(NUMBER_TOKEN)) {
        out_.emit_text(work_.data());  // the blanks after it are the rest's
        head_own_end_ = false;
    }
    copy_statement_rest();
    bool own_end = head_own_end_;
    end_head();
    head_own_end_ = own_end;
}

const Code* Parser::clause_of(int entry) const {
    int k = 0;
    for (int i = 2; i < entry; ++i) k += stack_[i].kind == STMT_FOR && stack_[i].has_clause;
    return increments_.clause(k);
}

void Parser::shift_records(long after, long by) {
    for (int i = 2; i <= stack_top_; ++i)
        if (stack_[i].head > after) stack_[i].head += by;
    for (int k = 1; k <= site_count_; ++k)
        if (sites_[k].record > after) sites_[k].record += by;
}

int Parser::loop_name(int entry) {
    Entry& e = stack_[entry];
    if (e.name != 0) return e.name;
    e.name = ++names_given_;
    char name[24];
    int n = construct_name(name, "loop", e.name, out_.upper_keywords());
    std::string_view line = out_.held_record(e.head);
    if (line.data() == nullptr)
        return e.name;  // not held: cannot happen (see after_statement_held)
    int at = 0;
    while (at < static_cast<int>(line.size()) && (at < FIRST_TEXT_COLUMN - 1 || line[at] == ' '))
        ++at;
    char text[64];
    int length;
    if (static_cast<int>(line.size()) + n + 2 <= STMT_COLUMNS) {
        length = std::snprintf(text, sizeof text, "%.*s: ", n, name);
    } else {
        // No room: the name alone on the first line, the statement on a continuation line.
        length = std::snprintf(text, sizeof text, "%.*s:\n     *%*s", n, name,
                               at - FIRST_TEXT_COLUMN + 1, "");
        shift_records(e.head, 1);
    }
    out_.change_held(e.head, at, 0, std::string_view(text, static_cast<std::size_t>(length)));
    return e.name;
}

void Parser::block_repeat(int entry) {
    Entry& e = stack_[entry];
    if (e.block != 0) return;
    e.block = ++names_given_;
    char name[24];
    int n = construct_name(name, "body", e.block, out_.upper_keywords());
    char text[64];
    int length = std::snprintf(text, sizeof text,
                               out_.upper_keywords() ? "; %.*s: BLOCK" : "; %.*s: block", n, name);
    std::string_view line = out_.held_record(e.head);
    if (line.data() != nullptr)
        out_.change_held(e.head, statement_end(line), 0,
                         std::string_view(text, static_cast<std::size_t>(length)));
    // Its next statements, written as CYCLE, become EXIT from the block.
    length = std::snprintf(text, sizeof text, out_.upper_keywords() ? "EXIT %.*s" : "exit %.*s", n,
                           name);
    int kept = 0;
    for (int k = 1; k <= site_count_; ++k) {
        NextSite s = sites_[k];
        if (s.entry != entry) {
            sites_[++kept] = s;
            continue;
        }
        if (s.named) --e.name_uses;
        std::string_view site = out_.held_record(s.record);
        if (site.data() == nullptr) continue;
        int at = 0;
        while (at < static_cast<int>(site.size()) &&
               (at < FIRST_TEXT_COLUMN - 1 || site[at] == ' '))
            ++at;
        out_.change_held(s.record, at, statement_end(site) - at,
                         std::string_view(text, static_cast<std::size_t>(length)));
    }
    site_count_ = kept;
    // A name that only those statements used goes again, where it stands on the first line.
    if (e.name == 0 || e.name_uses > 0) return;
    n = construct_name(name, "loop", e.name, out_.upper_keywords());
    line = out_.held_record(e.head);
    length = std::snprintf(text, sizeof text, "%.*s: ", n, name);
    std::string_view named(text, static_cast<std::size_t>(length));
    std::size_t at = line.data() == nullptr ? std::string_view::npos : line.find(named);
    if (at == std::string_view::npos) return;
    out_.change_held(e.head, static_cast<int>(at), length, "");
    e.name = 0;
}

void Parser::structured_break_next(Code code, int target, bool innermost) {
    Entry& e = stack_[target];
    char name[24];
    int n = 0;
    if (code == STMT_NEXT && e.kind == STMT_FOR && e.has_clause) {
        // The increment runs before the next pass, as in the loop's own course.
        const Code* clause = clause_of(target);
        if (clause[0] != EOS) {
            out_.comments_to_next_statement();  // a comment after the next goes with the cycle
            out_.emit_indent();
            out_.emit_text(clause);
            out_.end_statement();
        }
    }
    if (code == STMT_NEXT && e.kind == STMT_REPEAT && e.block == 0 &&
        site_count_ >= NEXT_SITE_CAPACITY)
        block_repeat(target);
    out_.emit_indent();
    if (code == STMT_NEXT && e.kind == STMT_REPEAT && e.block != 0) {
        out_.emit_ascii("exit ");
        n = construct_name(name, "body", e.block, out_.upper_keywords());
        out_.emit_ascii(std::string_view(name, static_cast<std::size_t>(n)));
        out_.end_statement();
        return;
    }
    out_.emit_ascii(code == STMT_BREAK ? "exit" : "cycle");
    if (!innermost) {
        n = construct_name(name, "loop", loop_name(target), out_.upper_keywords());
        out_.emit_char(BLANK);
        out_.emit_ascii(std::string_view(name, static_cast<std::size_t>(n)));
    }
    out_.end_statement();
    if (!innermost) ++e.name_uses;
    if (code == STMT_NEXT && e.kind == STMT_REPEAT)
        sites_[++site_count_] = NextSite{target, out_.records_written(), !innermost};
}

void Parser::structured_close(const Entry& e, Lookahead& look) {
    const int entry = stack_top_;
    char name[24];
    int n;
    switch (e.kind) {
        case STMT_LABEL:
            return;  // nothing to write
        case STMT_IF:
            out_.set_depth(e.depth);
            if (e.own_end) out_.emit_own_statement("end if");
            return;
        case STMT_ELSE:
            if (stack_top_ > 2) --stack_top_;  // its if is now on top, taken off with it
            out_.set_depth(e.depth);
            if (e.own_end) out_.emit_own_statement("end if");
            return;
        case STMT_FOR:
            if (e.has_clause) {
                out_.resume_kept_place();
                out_.set_depth(e.depth + 1);
                const Code* clause = increments_.innermost_clause();
                if (clause[0] != EOS) {
                    out_.comments_to_next_statement();  // one after the "}" goes with end do
                    out_.emit_indent();
                    out_.emit_text(clause);
                    out_.end_statement();
                }
                increments_.pop_clause();
            }
            break;
        case STMT_REPEAT: {
            bool until = look.code() == STMT_UNTIL;
            if (until) {
                for (int k = 1; k <= site_count_; ++k)
                    if (sites_[k].entry == entry) {
                        block_repeat(entry);
                        break;
                    }
            }
            out_.set_depth(e.depth + 1);
            if (e.block != 0) {
                out_.emit_indent();
                out_.emit_ascii("end block ");
                n = construct_name(name, "body", e.block, out_.upper_keywords());
                out_.emit_ascii(std::string_view(name, static_cast<std::size_t>(n)));
                out_.end_statement();
            }
            if (until) {
                // The until is used up, as in close_repeat.
                if (!look.take_kept()) classify_statement(look_.data());
                look.set_stale();
                out_.begin_source_statement();
                out_.emit_indent();
                out_.emit_ascii("if ");
                copy_condition();
                out_.emit_ascii(" exit");
                out_.end_statement();
            }
            break;
        }
        default:  // while, do
            break;
    }
    out_.set_depth(e.depth);
    if (e.own_end) {
        out_.emit_indent();
        out_.emit_ascii("end do");
        if (e.name != 0) {
            n = construct_name(name, "loop", e.name, out_.upper_keywords());
            out_.emit_char(BLANK);
            out_.emit_ascii(std::string_view(name, static_cast<std::size_t>(n)));
        }
        out_.end_statement();
    }
    // Its next statements are done with; with no loop left open the held lines go out.
    int kept_sites = 0;
    for (int k = 1; k <= site_count_; ++k)
        if (sites_[k].entry != entry) sites_[++kept_sites] = sites_[k];
    site_count_ = kept_sites;
    for (int i = 2; i < entry; ++i)
        if (is_loop(stack_[i].kind)) return;
    out_.release_records();
}

// switch -> "select case (e)"; the case blocks one level deeper
void Parser::structured_switch() {
    switches_.open_switch();
    head_depth_ = out_.depth();
    out_.clear_transfer();
    out_.emit_indent();
    out_.emit_ascii("select case ");
    copy_condition();
    out_.end_statement();
    out_.set_depth(head_depth_ + 1);
    current_label_ = 1;  // any value but 0: the entry is an open switch (innermost_switch_label)
    if (next_past_line_ends(work_.data()) != LEFT_BRACE) {
        diag_.report_error("MISSING LEFT BRACE IN SWITCH STATEMENT.");
        put_back(work_.data());
    }
}

int Parser::innermost_switch() const {
    int i = stack_top_;
    while (i > 1 && stack_[i].kind != STMT_SWITCH) --i;
    return i;
}

// case -> "case (v, lo:hi)"; default -> "case default"
void Parser::structured_case(Code code) {
    int depth = stack_[innermost_switch()].depth;
    out_.set_depth(depth + 1);
    out_.emit_indent();
    if (code == STMT_CASE) {
        // Any block label but 0, which stands for none (a second default is found so).
        out_.emit_ascii("case (");
        read_case_list(1);
        out_.emit_char(')');
    } else {
        out_.emit_ascii("case default");
        read_default(1);
    }
    out_.end_statement();
    out_.set_depth(depth + 2);
}

void Parser::structured_close_switch(const Entry& e) {
    out_.set_depth(e.depth);
    out_.emit_own_statement("end select");
    switches_.close_switch();
}

void Parser::after_statement_held() {
    // The held lines fill their room and go out: every open loop takes the name and block that a
    // later break or next may need, while its first line can still take them.
    for (int i = 2; i <= stack_top_; ++i) {
        if (!is_loop(stack_[i].kind)) continue;
        loop_name(i);
        ++stack_[i].name_uses;  // kept: a later break or next may need it
        if (stack_[i].kind == STMT_REPEAT) block_repeat(i);
    }
    out_.release_records();
    out_.hold_records();
}

void Parser::finish_structured() {
    if (pending_else_ != 0) write_pending_else(false);
    out_.write_waiting_comments();
    out_.release_records();
}

}  // namespace pp
