// Output statement assembly and labels.
//
// Generators append characters, texts and numbers to the statement buffer, which lays them out in
// fixed-form columns: label field 1-5, continuation mark in column 6, text from column 7 to 72.
// Letters outside quotes are upper-cased and quoted text becomes a Hollerith constant (or, when
// asked, a character constant between apostrophes). A finished
// statement goes to the record writer as one line; blank statements are never written. The
// generated labels count up from next_label(), and a goto right after an unconditional transfer is
// left out: the writer owns both, and the parser tells it of transfers (mark_transfer,
// clear_transfer). When line markers are on, the marker stage may put a line before a statement's
// first line (never before a continuation line).
//
// The structured form keeps the source's comments as "!" comments (the writer is the input's
// comment keeper then). A comment waits here until its place comes: one on a line of its own
// goes on a line of its own before the next statement's first line, indented like it; one after
// a statement goes after the next line written at the end of a statement, when it is the only
// one and fits there, else on a line of its own before that statement (after it when its first
// line is out already). A comment on a line of its own that comes inside a statement belongs to
// that statement; one read ahead (between statements) waits for the next source statement to
// begin, so that the ends of the constructs the last statement closes come first. A comment
// longer than its line goes on as further "!" lines, cut at blanks. When the comments waiting
// fill their room, they are written at once where the output stands.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/capacities.h"
#include "base/char_codes.h"
#include "base/numbers.h"
#include "base/one_based.h"
#include "files/record_writer.h"
#include "input/char_input.h"
#include "output/line_markers.h"
#include "report/diagnostics.h"

namespace pp {

inline constexpr int LABEL_FIELD_COLUMNS = 5;  // columns 1-5 hold the statement label
inline constexpr int CONTINUATION_COLUMN = 6;  // the column that marks a continuation line
inline constexpr int FIRST_TEXT_COLUMN = 7;    // statement text runs from here to STMT_COLUMNS
inline constexpr Code CONTINUATION_MARK = '*';
inline constexpr long FIRST_GENERATED_LABEL = 23000;  // generated labels count up from here
inline constexpr int OWN_LINE_ROOM = 32;  // a goto or continue line of the translator's own

// upper_code of each code below 128: the case the writer gives a letter outside quotes, as one
// table for the fast paths that write text by the code.
inline constexpr std::array<Code, 128> UPPER_CODE = [] {
    std::array<Code, 128> t{};
    for (Code c = 0; c < 128; ++c) t[static_cast<std::size_t>(c)] = upper_code(c);
    return t;
}();
// Each code below 128 as it is: the structured form keeps the source's case.
inline constexpr std::array<Code, 128> SAME_CODE = [] {
    std::array<Code, 128> t{};
    for (Code c = 0; c < 128; ++c) t[static_cast<std::size_t>(c)] = c;
    return t;
}();

class StatementWriter final : public CommentKeeper {
  public:
    StatementWriter(RecordWriter& out, Diagnostics& diag, LineMarkers& markers)
        : out_(out), diag_(diag), markers_(markers) {}
    StatementWriter(const StatementWriter&) = delete;
    StatementWriter& operator=(const StatementWriter&) = delete;

    // Appends one code, beginning a continuation line when 72 columns are in use.
    void emit_char(Code c) {
        if (stmt_len_ >= STMT_COLUMNS) begin_continuation_line();
        stmt_buf_[++stmt_len_] = c;
    }
    // The columns left on the current line: 0 when 72 or more are in use (a literal line's codes
    // may run past column 72).
    int room_left() const { return stmt_len_ < STMT_COLUMNS ? STMT_COLUMNS - stmt_len_ : 0; }
    // Pads with blanks so that the next character lands in FIRST_TEXT_COLUMN.
    void emit_indent() {
        // Below column 7 emit_char never begins a continuation line: the blanks go in directly,
        // six of them from the first free column, a fixed number; those past column 6 lie beyond
        // the columns in use, where the buffer holds nothing that counts.
        if (stmt_len_ < FIRST_TEXT_COLUMN - 1) {
            Code* out = stmt_buf_.data() + stmt_len_ + 1;
            for (int i = 0; i < FIRST_TEXT_COLUMN - 1; ++i) out[i] = BLANK;
            stmt_len_ = FIRST_TEXT_COLUMN - 1;
        }
        // The structured form: the blanks of the nesting depth (none in the classic form).
        if (indent_ > 0 && stmt_len_ == FIRST_TEXT_COLUMN - 1) {
            for (int i = 1; i <= indent_; ++i) stmt_buf_[stmt_len_ + i] = BLANK;
            stmt_len_ += indent_;
        }
    }
    // Appends an EOS-ended string: letters upper-cased, quoted text as Hollerith constants or
    // character constants.
    void emit_text(const Code* s) {
        // A run of codes outside quotes that fits the current line goes straight into the
        // buffer (emit_plain_run); emit_text_rest goes on from the first code that needs more.
        s = emit_plain_run(s);
        if (*s != EOS) emit_text_rest(s);
    }
    // emit_text of a quoted string of n codes at q, read in place (no EOS after it, no copy):
    // q[0] is an apostrophe or a quotation mark, q[n - 1] the same code, and neither that code
    // nor EOS stands between them. It goes out as emit_text of those n codes and EOS writes it.
    void emit_quoted(const Code* q, int n) { emit_quoted_text(q + 1, n - 2); }
    // emit_text for n codes without quotes (and without EOS among them), the same block copy
    // while they fit the line.
    void emit_plain(const Code* s, int n) {
        const int room = room_left();
        const int fit = room < n ? room : n;
        Code* out = stmt_buf_.data() + stmt_len_ + 1;
        for (int i = 0; i < fit; ++i) out[i] = text_code(s[i]);
        stmt_len_ += fit;
        for (int i = fit; i < n; ++i) emit_char(text_code(s[i]));
    }
    // The layout primitive of the fast paths that write codes while they fit the line: room(n)
    // is where n more codes go on the current line, as emit_char of each would put them, or
    // nullptr when fewer columns are left (emit_char, or a text writer, then begins the
    // continuation line); commit(n) takes the n codes put there as written.
    Code* room(int n) {
        return stmt_len_ + n <= STMT_COLUMNS ? stmt_buf_.data() + stmt_len_ + 1 : nullptr;
    }
    void commit(int n) { stmt_len_ += n; }
    // For the statement fast path of the parser, which keeps the columns in use itself while it
    // writes the tokens that fit the line (never past column 72): the buffer, position p being
    // column p, and the columns in use, stored back with set_columns_used.
    Code* columns() { return stmt_buf_.data(); }
    void set_columns_used(int n) { stmt_len_ = n; }
    // emit_text for a fragment of the translator's own (lower-case ASCII, no quotes).
    void emit_ascii(std::string_view s) {
        // What emit_char of each code does while the fragment fits the line.
        const int n = static_cast<int>(s.size());
        if (!upper_keywords_) {
            for (char c : s) emit_char(static_cast<unsigned char>(c));
            return;
        }
        if (Code* out = room(n)) {
            for (int i = 0; i < n; ++i) out[i] = upper_code(s[i]);
            commit(n);
            return;
        }
        for (char c : s) emit_char(upper_code(c));
    }
    // A whole statement of the translator's own: emit_indent, emit_ascii of s, end_statement.
    void emit_own_statement(std::string_view s) {
        emit_indent();
        emit_ascii(s);
        end_statement();
    }
    void emit_number(long long n) {
        // A number of up to five digits that fits the line goes straight into the buffer, as
        // emit_char of each digit would put it; emit_number_rest serves all the others.
        if (Code* out = room(5); out != nullptr && is_small_number(n)) {
            commit(small_number_codes(static_cast<std::uint32_t>(n), out));
            return;
        }
        emit_number_rest(n);
    }
    // Writes the statement "goto n", unless the last statement was an unconditional transfer.
    void emit_goto(long n);
    // Clears the transfer flag and writes "n continue" (nothing for n <= 0 with an empty buffer).
    void emit_continue(long n);
    // Writes the buffer as one output line unless it is blank, and empties it.
    void end_statement();
    // The statement written next takes no comment that comes after a statement: those go with
    // the statement after it (a for loop's increment, which the source statement's own line
    // follows).
    void comments_to_next_statement() { pass_comments_ = true; }
    // Places a statement label written by the user; warns when it may clash with generated ones.
    void check_user_label(const Code* text);
    // Returns next_label() and advances it by n. A label past LAST_LABEL would reach into column
    // 6 and break this statement and every later one, so the run stops there.
    long reserve_labels(int n) {
        long first = next_label_;
        if (first + n - 1 > LAST_LABEL) diag_.report_fatal("TOO MANY LABELS.");
        next_label_ += n;
        return first;
    }
    // The next generated label.
    long next_label() const { return next_label_; }

    // An unconditional jump was just written (goto, return, a jump to a construct's end): a goto
    // from now on is left out, until clear_transfer, a label or a continue. A statement that
    // control may reach clears it.
    void mark_transfer() { last_was_transfer_ = true; }
    void clear_transfer() { last_was_transfer_ = false; }
    bool last_was_transfer() const { return last_was_transfer_; }

    // A source statement begins: the lines written from now on belong to its place (line
    // markers), and the comments read before it take their places before its lines.
    void begin_source_statement() {
        markers_.note_statement_start();
        if (comment_count_ > 0) comments_due();
    }

    // The comment keeper (see above).
    void open_comment(bool own_line) override;
    void comment_codes(const Code* s, int n) override;
    void keep_comment(bool own_line, const Code* s, int n) override;
    // Every comment still waiting, written now (at the end of the source).
    void write_waiting_comments();
    // The record of the first line of the statement written last (its number just after it was
    // written), for the structured form's loops, whose first line may still change.
    long first_record() const { return first_record_; }
    // Keeps the current place for text written later (a for loop's increment clause), and
    // makes the lines written from now on belong to the place kept last, dropping it.
    void keep_source_place() { markers_.keep_place(); }
    void resume_kept_place() { markers_.resume_kept_place(); }

    // Literal lines: stored as they are, without columns or case changes.
    void append_raw(Code c) {
        raw_ = true;
        if (stmt_len_ < STMT_BUF_CAPACITY - 2) stmt_buf_[++stmt_len_] = c;
    }

    // Quoted text as character constants ('It''s') instead of Hollerith constants (2HIt1Hs).
    void set_character_constants(bool on) { character_constants_ = on; }

    // The structured form: each statement indented by the nesting depth, two columns a level
    // (at most MAX_INDENT columns, so that a statement always has room), and the translator's
    // own words in lower case unless upper case is asked for.
    static constexpr int MAX_INDENT = 30;
    void set_structured(bool on, bool upper_keywords) {
        structured_ = on;
        upper_keywords_ = !on || upper_keywords;
    }
    bool structured() const { return structured_; }
    // The structured form keeps the letters of the text as they are; the classic one upper-cases
    // them (outside quotes both).
    bool keeps_case() const { return structured_; }
    Code text_code(Code c) const { return structured_ ? c : upper_code(c); }
    // text_code of each code below 128, as a table.
    const Code* case_table() const { return structured_ ? SAME_CODE.data() : UPPER_CODE.data(); }
    bool upper_keywords() const { return upper_keywords_; }
    void set_depth(int depth) {
        depth_ = depth;
        indent_ = 2 * depth < MAX_INDENT ? 2 * depth : MAX_INDENT;
    }
    int depth() const { return depth_; }
    // The column (from 0) where a statement's text begins at the current depth.
    int text_offset() const { return FIRST_TEXT_COLUMN - 1 + indent_; }

    // Held records, for the parser (see RecordWriter::hold).
    void prepare_holding() { out_.prepare_holding(); }
    void hold_records() { out_.hold(); }
    void release_records() {
        if (out_.holding()) out_.release();
    }
    bool holding_records() const { return out_.holding(); }
    int held_room() const { return out_.held_room(); }
    long records_written() const { return out_.records_written(); }
    bool change_held(long record, int at, int remove, std::string_view text) {
        return out_.change_held(record, at, remove, text);
    }
    std::string_view held_record(long record) const { return out_.held_record(record); }

    int stmt_len() const { return stmt_len_; }
    void reset() {
        stmt_len_ = 0;
        generated_ = false;
        set_depth(0);
        comment_count_ = 0;
        comment_text_used_ = 0;
        goes_on_ = false;
        first_out_ = false;
        pass_comments_ = false;
        first_record_ = 0;
    }

    // Start of a run: generated labels from `first_label` on, no transfer written.
    void start_run(long first_label = FIRST_GENERATED_LABEL) {
        last_was_transfer_ = false;
        next_label_ = first_label;
    }

  private:
    bool is_continuation_line() const;  // blank label field, a mark in column 6
    // What emit_char does with a full line, and the one place a continuation line is begun:
    // writes the line and begins the next with a blank label field and the mark in column 6.
    void begin_continuation_line() {
        goes_on_ = true;
        end_statement();
        goes_on_ = false;
        for (int i = 1; i <= LABEL_FIELD_COLUMNS; ++i) stmt_buf_[i] = BLANK;
        stmt_buf_[CONTINUATION_COLUMN] = CONTINUATION_MARK;
        stmt_len_ = CONTINUATION_COLUMN;
    }
    // The codes of s outside quotes that fit the current line go straight into the buffer, as
    // emit_char of each upper-cased code would put them while no continuation line is due;
    // returns the first code that needs more (a quote, EOS, or a code past column 72).
    const Code* emit_plain_run(const Code* s) {
        int len = stmt_len_;
        Code* out = stmt_buf_.data();
        Code c;
        while ((c = *s) != EOS && c != '\'' && c != '"' && len < STMT_COLUMNS) {
            out[++len] = text_code(c);
            ++s;
        }
        stmt_len_ = len;
        return s;
    }
    void emit_text_rest(const Code* s);
    // The count codes between a pair of quotes, as emit_text writes them: a Hollerith constant
    // or a character constant.
    void emit_quoted_text(const Code* text, int count);
    void emit_hollerith(const Code* text, int count);
    void emit_character_constant(const Code* text, int count);
    int put_doubled_while_two_fit(const Code* text, int k, int count);
    // emit_char of each of the n codes at s, as they are.
    void emit_codes(const Code* s, int n);
    void emit_number_rest(long long n);

    // Comments waiting for their place: each a stretch of comment_text_.
    enum class CommentPlace : unsigned char {
        READ_AHEAD,  // on a line of its own, read between statements: waits for the next one
        DUE,         // goes on a line of its own before the next statement's first line
        AFTER,       // after a statement: on its next line that ends a statement
    };
    struct PendingComment {
        int start;
        int length;
        CommentPlace place;
    };
    CommentPlace place_of(bool own_line) const;
    void comments_due();
    // end_statement with comments waiting and a line to write: those due before it written, one
    // after a statement put at its end; returns whether comments go after the line.
    bool comments_before_line(bool first, bool raw);
    // end_statement in the structured form: no blanks at the end, the comments placed, the
    // record of a statement's first line kept.
    void end_structured_statement();
    // Writes (and drops) the comments of the given places, in their order.
    void write_comments(bool due, bool after, bool read_ahead);
    void write_comment(const Code* text, int n);
    template <typename Fill>
    void put_own_line(const std::array<char, OWN_LINE_ROOM>& line, Fill fill);

    RecordWriter& out_;
    Diagnostics& diag_;
    LineMarkers& markers_;
    OneBased<Code, STMT_BUF_CAPACITY> stmt_buf_;  // columns 1.., plus line end and EOS
    int stmt_len_ = 0;
    bool generated_ = false;  // the statement is a goto or continue of the translator's own
    bool character_constants_ = false;
    bool structured_ = false;
    bool raw_ = false;  // the statement is a literal line
    bool upper_keywords_ = true;
    int depth_ = 0;
    int indent_ = 0;                           // blanks after column 6 at the current depth
    bool last_was_transfer_ = false;           // an unconditional jump was just written
    long next_label_ = FIRST_GENERATED_LABEL;  // the next generated label

    std::array<PendingComment, PENDING_COMMENT_CAPACITY> comments_;
    int comment_count_ = 0;
    std::array<Code, COMMENT_TEXT_CAPACITY> comment_text_;
    int comment_text_used_ = 0;
    bool goes_on_ = false;        // the line being written is followed by a continuation line
    bool first_out_ = false;      // the statement's first line is written
    bool pass_comments_ = false;  // see comments_to_next_statement
    long first_record_ = 0;
};

}  // namespace pp
