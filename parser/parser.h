// The statement parser and its code generators.
//
// parse_source reads one source statement by statement. classify_statement names each statement
// by its first token; one generator per statement kind writes its Fortran through the statement
// writer. Open constructs (an if waiting for its branch, a loop waiting for its body, a brace
// block) wait on the construct stack; after every complete statement the closing step reads the
// first token of the next statement, puts it back, and closes the constructs that the statement
// completed, innermost first, stopping at a brace or a switch.
//
// The generators are grouped by statement kind: conditions.cpp (conditions, if, else, statement
// rests), loops.cpp (while, repeat, do, for, break, next), switch.cpp, strings.cpp (string
// declarations), statements.cpp (return, ordinary statements, literal lines). Loops keep their
// increment clauses in the increment store, switches their case labels in the switch table, and
// string declarations their pending data in the string store.
#pragma once

#include <array>
#include <cstdint>

#include "base/capacities.h"
#include "base/fast_paths.h"
#include "base/one_based.h"
#include "base/statement_codes.h"
#include "input/char_input.h"
#include "lexer/line_view.h"
#include "lexer/token_source.h"
#include "output/statement_writer.h"
#include "parser/increment_store.h"
#include "parser/string_store.h"
#include "parser/switch_table.h"
#include "report/diagnostics.h"
#include "report/source_state.h"

namespace pp {

class Parser {
  public:
    // The structured form: constructs of the modern language instead of labels and jumps.
    void set_structured(bool on) { structured_ = on; }

    Parser(TokenSource& tokens, CharInput& in, StatementWriter& out, Diagnostics& diag,
           const SourceState& src)
        : tokens_(tokens),
          in_(in),
          out_(out),
          diag_(diag),
          src_(src),
          line_(in, src),
          increments_(diag),
          switches_(diag),
          strings_(diag) {}

    // Translates the source on entry 1 of file_slot until its end.
    void parse_source();
    // Reads the first token of a statement (past line ends) into buf; returns its statement code,
    // or the semicolon, a brace or EOF.
    Code classify_statement(Code* buf);
    // The statement code of a first word: a keyword's, or STMT_OTHER.
    static Code statement_code(const Code* word);

  private:
    struct Entry {
        Code kind;        // statement code, LEFT_BRACE, or EOF_CODE for the bottom marker
        long label;       // label value of the construct
        bool has_clause;  // for: an increment clause was stored for this loop
        // The structured form (see structured.cpp).
        int depth = 0;         // nesting depth of the construct's first statement
        long head = 0;         // a loop: the record of its first line, while held
        int name = 0;          // a loop: the number of its construct name (loop_N), or 0
        int block = 0;         // a repeat: the number of the block its next statements leave
        int name_uses = 0;     // the break and next statements that name it, which keep the name
        bool chained = false;  // an if written as "else if", or the else before it
        bool own_end = true;   // the construct writes its own end (not a do with a user label,
                               // nor an else found where no if was)
        SourcePlace place{};   // where its statement began, for the note of an unclosed one
    };
    // The first token of the next statement, read ahead by the closing step for the constructs
    // it closes: its statement code; whether it is kept in token_ for the dispatch loop (else it
    // was put back, to be read again); whether an until's condition has used it up, so that the
    // statement after it must be read before anyone looks at the lookahead again.
    class Lookahead {
      public:
        Lookahead(Code code, bool kept) : code_(code), kept_(kept) {}
        Code code() const { return code_; }
        // The statement code for the dispatch loop when the token waits in token_, else 0.
        Code kept_code() const { return kept_ ? code_ : 0; }
        // The token kept is taken by a construct: the dispatch loop must read anew.
        bool take_kept() {
            bool was = kept_;
            kept_ = false;
            return was;
        }
        bool stale() const { return stale_; }
        void set_stale() { stale_ = true; }
        // The statement after the used-up one, read and put back.
        void read_again(Code code) {
            code_ = code;
            stale_ = false;
        }

      private:
        Code code_;
        bool kept_;
        bool stale_ = false;
    };

    void reset_run();
    Code classify_from_line(Code* buf);
    // classify_statement after its fast path.
    Code classify_general(Code* buf);
    void push(Code kind, long label, bool has_clause = false);
    // "UNEXPECTED EOF.", with a note at the place of each construct still open, innermost first.
    void report_unexpected_eof();
    // Returns the statement code of the next statement's first token when that token is kept in
    // token_ for the dispatch loop (see there), else 0.
    Code closing_step();
    // True when the token just read, text, may be kept for the next read instead of being put
    // back and read again, because that reading is sure to give the same token with nothing
    // reported, counted or acted on, and the put-back would have fitted the stack: a word read
    // as it stands (TokenSource::word_as_read), or one code that the token reader takes alone
    // without reading on (reads_alone).
    bool can_keep(const Code* text) const;
    // Closes the constructs that the statement just done completes, looking at look.
    void close_constructs(Lookahead& look);
    void close_brace();
    // Label value of the innermost open switch on the construct stack; 0 when there is none.
    long innermost_switch_label() const;

    // Token helpers on the current input level.
    Code next(Code* buf) { return tokens_.next_token(buf, TOKEN_CAPACITY); }
    // next(buf) for the first token of a statement, after skip_blanks (see
    // TokenSource::next_token).
    Code next_at_statement_start(Code* buf) {
        return tokens_.next_token(buf, TOKEN_CAPACITY, true);
    }
    void skip_blanks() { in_.skip_blanks(src_.current_slot()); }
    void put_back(const Code* text) { in_.put_back_text(text); }
    // next(buf) where the input goes on, straight from the line, with a code that read_token
    // takes alone (reads_alone): taken from there, as next_token would give it (see
    // token_on_line, which takes the same codes after blanks). The generators' reads after the
    // fast path of copy_from_input, which stops at ";", ")" and the like, mostly take one.
    Code next_on_line(Code* buf) {
        if constexpr (FAST_PATHS) {
            if (const Code* s = line_.line();
                s != nullptr && line_class(s[0]) == LineClass::ALONE) {
                line_.take(1);
                buf[0] = s[0];
                buf[1] = EOS;
                return buf[0];
            }
        }
        return next(buf);
    }
    // The next token, blanks before it skipped: those of the line, and those a macro's text
    // begins with, so that a word defined as " 0" reads as "0" written in its place.
    Code next_after_blanks(Code* buf) {
        if (Code t = token_on_line(buf); t != 0) return t;
        Code t;
        do {
            skip_blanks();
            t = next(buf);
        } while (t == BLANK_TOKEN);
        return t;
    }
    // The next token that is not a line end, blanks before it skipped.
    Code next_past_line_ends(Code* buf) {
        Code t;
        do t = next_after_blanks(buf);
        while (t == NEWLINE);
        return t;
    }

    // conditions.cpp
    // skip_blanks and next(buf) where they would take a code of its own (reads_alone) or a
    // number of decimal digits straight from the line: its kind, its text in buf. 0, with
    // nothing taken, where the input does not go on so.
    Code token_on_line(Code* buf);
    // skip_blanks, next(buf) and put_back where they would give the line end (blanks or a
    // comment before it, TokenReader::line_end_at) and put it back: the codes before its NEWLINE
    // taken, which leaves the same to read. False, with nothing taken, elsewhere.
    bool leave_line_end();
    // The token that skip_blanks and read_token would read next from the line, as line_token
    // tells it, and the blanks before it (blanks: their codes): false where the line does not
    // decide it. Inline, for the first token of each statement.
    [[gnu::always_inline]] static bool token_after_blanks(const Code* s, LineToken& t,
                                                          int& blanks) {
        Code number[NUMBER_TEXT_CAPACITY];
        blanks = 0;
        if (!TokenReader::line_token(s, t, number)) return false;
        if (t.kind != BLANK_TOKEN) return true;
        blanks = t.length;
        return TokenReader::line_token(s + blanks, t, number);
    }
    // Skips blanks and reads the next token: true, its text in work_, when it is of this kind
    // (not a word); else false, with the token put back or, a word that reads again as it
    // stands, left unread.
    bool take_if(Code kind);
    void copy_condition();
    // The commonest rest, taken whole by the fast path up to its line end with the parentheses
    // balanced, is done here; copy_statement_rest_from goes on with any other, from the token t
    // (or NO_TOKEN) that the fast path handed over at this depth.
    void copy_statement_rest() {
        int depth = 0;
        Code t = copy_from_input(depth, 0, true);
        if (t == NEWLINE && depth == 0) return;
        copy_statement_rest_from(t, depth);
    }
    void copy_statement_rest_from(Code t, int depth);
    bool ends_statement_rest(Code t, int depth);
    void read_past_continuation();
    Code next_rest_token(int& depth);
    // The fast path of copy_statement_rest and copy_condition (see copy_input_tokens), entered
    // when there is something to take: the current line, or codes pushed back. Returns the
    // token the general loop goes on with, its text in work_, or NO_TOKEN when that loop reads
    // the next token itself.
    static constexpr Code NO_TOKEN = -1;
    Code copy_from_input(int& depth, int stop_depth, bool in_statement) {
        if (!FAST_PATHS || !line_.at_file_level()) return NO_TOKEN;
        const Code* s = line_.line();
        if (s == nullptr && !line_.anything_pushed()) return NO_TOKEN;
        return copy_input_tokens(s, depth, stop_depth, in_statement);
    }
    Code copy_input_tokens(const Code* s, int& depth, int stop_depth, bool in_statement);
    void emit_if_not_goto(long label);
    long gen_if();
    void gen_else(long label);
    void close_if(long label);
    void close_else();

    // loops.cpp
    long gen_while();
    void close_while(long label);
    long gen_repeat();
    // An until in look is used up as the repeat's condition.
    void close_repeat(long label, Lookahead& look);
    long gen_do();
    void close_do(long label);
    long gen_for(bool& has_clause);
    void structured_do_head();
    bool for_condition(long label);
    bool copy_for_condition(int& depth);
    void for_increment();
    void take_increment_tokens(int& depth, bool& kept);
    void close_for(long label, bool has_clause);
    void gen_break_next(Code code);

    // switch.cpp
    long gen_switch();
    void gen_case(long label, Code code);
    void read_case_list(long block);
    void read_default(long block);
    bool read_case_label(std::int32_t& value, bool& valid, Code& following, bool past_line_ends);
    void close_switch(long label);
    void emit_switch_table(long label, std::int64_t default_label);
    void emit_switch_tests(long label, std::int64_t default_label);
    void emit_switch_variable(long label);

    // structured.cpp: the generators of the structured form, and the construct names and
    // blocks its loops take on when a break or next needs them.
    bool structured_ = false;
    int names_given_ = 0;  // construct names given in this run
    int head_depth_ = 0;   // what push stores for the construct just opened
    long head_record_ = 0;
    bool head_own_end_ = true;
    int pending_else_ = 0;  // an else whose line waits to see whether an if follows
    struct NextSite {
        int entry;    // the repeat it continues
        long record;  // its cycle statement
        bool named;   // which names the loop
    };
    OneBased<NextSite, NEXT_SITE_CAPACITY> sites_{};
    int site_count_ = 0;
    static bool is_loop(Code kind) {
        return kind == STMT_WHILE || kind == STMT_DO || kind == STMT_FOR || kind == STMT_REPEAT;
    }
    void begin_head();
    void end_head();
    void write_pending_else(bool chained);
    void structured_if();
    void structured_while();
    void structured_repeat();
    void structured_do();
    void structured_close(const Entry& e, Lookahead& look);
    void structured_break_next(Code code, int target, bool innermost);
    void structured_switch();
    void structured_case(Code code);
    void structured_close_switch(const Entry& e);
    int loop_name(int entry);
    void block_repeat(int entry);
    void after_statement_held();
    void finish_structured();
    int innermost_switch() const;
    // The clause of the for loop at entry, EOS-ended.
    const Code* clause_of(int entry) const;
    void shift_records(long after, long by);

    // statements.cpp
    void gen_return();
    // statement -> any other first token, then the rest of the statement. word_length: the codes
    // of first_token when it is a word, or 0. Forced inline into the dispatch loop, its commonest
    // case (g++ keeps it a call otherwise): the call costs 1.2% more instructions on plain source.
    [[gnu::always_inline]] void copy_statement(const Code* first_token, int word_length) {
        out_.clear_transfer();
        out_.emit_indent();
        Code* column = FAST_PATHS && word_length > 0 ? out_.room(word_length) : nullptr;
        if (column != nullptr) {
            // A word that fits the line, as emit_plain writes it: upper-cased after the columns
            // in use. Its codes are below 128 (the fast path of classify_statement read it).
            const Code* word_case = out_.case_table();  // upper case, or as written
            for (int i = 0; i < word_length; ++i)
                column[i] = word_case[static_cast<std::size_t>(first_token[i])];
            out_.commit(word_length);
        } else if (word_length > 0) {
            out_.emit_plain(first_token, word_length);  // a word: emit_text, knowing its length
        } else {
            out_.emit_text(first_token);
        }
        copy_statement_rest();
        out_.end_statement();
    }
    void copy_literal_line();

    // strings.cpp
    void gen_string();
    void flush_string_data();
    void emit_read_back(const Code* text, bool with_slash);

    TokenSource& tokens_;
    CharInput& in_;
    StatementWriter& out_;
    Diagnostics& diag_;
    const SourceState& src_;
    LineView line_;  // what the fast paths take straight from the input

    OneBased<Entry, CONSTRUCT_STACK_CAPACITY> stack_;  // entry 1 is the bottom marker
    int stack_top_ = 1;
    long current_label_ = 0;     // label value of the last construct opened
    Code kept_ahead_ = 0;        // kind of the token that copy_statement_rest kept in ahead_, or 0
    bool from_line_ = false;     // the last classify_statement took its token by the fast path,
    bool word_as_read_ = false;  // and can_keep holds for it (a word without capitals, a code)
    int token_word_length_ = 0;  // codes of the word in token_ when the fast path took it, or 0
    IncrementStore increments_;
    SwitchTable switches_;
    StringStore strings_;

    // Token buffers, each with one owner, so that no operation overwrites a token that another
    // still uses. The generators share work_: each takes its tokens one at a time and is done
    // with a token before it calls anything else that reads one.
    std::array<Code, TOKEN_CAPACITY> token_;         // first token of the current statement: the
                                                     // dispatch loop, and the closing step when
                                                     // the statement is done with it
    std::array<Code, TOKEN_CAPACITY> look_;          // the first token of the next statement, read
                                                     // ahead and put back (until, string
                                                     // declarations)
    std::array<Code, TOKEN_CAPACITY> work_;          // tokens read by the generators
    std::array<Code, TOKEN_CAPACITY> ahead_;         // a token read past a continuation
    std::array<Code, TOKEN_CAPACITY> string_name_;   // name of the string being declared
    std::array<Code, TOKEN_CAPACITY> string_value_;  // its value token
};

}  // namespace pp
