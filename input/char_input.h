// Character input: the code set, line input and the push-back stack.
//
// Every input file is read record by record into one shared line buffer of 132 columns (or as many
// as the line length asks, up to MAX_LINE_COLUMNS), each byte mapped to its character code;
// trailing blanks are trimmed and the line ends with NEWLINE. Codes that a later stage read one
// too far, and the text that macros produce, are put back on a stack of PUSHBACK_CAPACITY codes
// and handed out again before the rest of the line. Lines are counted as records are read from a
// file: the count of a file level is the line of the record last read from it, so a line end
// belongs to the line it ends, and codes put back and read again never move it.
#pragma once

#include <array>
#include <cstring>

#include "base/capacities.h"
#include "base/char_codes.h"
#include "base/one_based.h"
#include "files/file_slots.h"
#include "report/diagnostics.h"
#include "report/source_state.h"

namespace pp {

// Where the comments read go when they are kept (the structured form writes them as comments of
// the output; the classic form drops them). A comment is handed over as its text, the codes after
// its "#" up to the line end: whole, or opened and then given in pieces.
class CommentKeeper {
  public:
    // own_line: nothing but blanks stands before the "#" on its line.
    virtual void keep_comment(bool own_line, const Code* s, int n) = 0;
    virtual void open_comment(bool own_line) = 0;
    // More codes of the comment opened last.
    virtual void comment_codes(const Code* s, int n) = 0;

  protected:
    ~CommentKeeper() = default;
};

// The code of one external byte: its own value for the characters of the table, else opaque.
Code to_internal(unsigned char byte);

// Bytes mapped to codes together: the columns of a record are read as whole stretches.
inline constexpr int MAP_STRETCH = 16;
// Maps the bytes at in to codes at out, a stretch at a time, up to the stretch that holds the first
// line end (line feed or carriage return) among the first n bytes, n being a whole number of
// stretches: returns the line end's position, or -1 when there is none. The codes before it (all n
// when there is none) are to_internal's; the rest of its stretch gets codes of no meaning, and
// later stretches are not touched. map_to_line_end does this with the machine's vector
// instructions where it has them, map_to_line_end_plainly in plain C++ (and serves where there are
// none).
int map_to_line_end(const char* in, int n, Code* out);
int map_to_line_end_plainly(const char* in, int n, Code* out);

class CharInput {
  public:
    CharInput(FileSlots& files, SourceState& src, Diagnostics& diag)
        : files_(files), src_(src), diag_(diag) {
        set_line_columns(DEFAULT_LINE_COLUMNS);
        line_buffer_[0] = EOS;  // no NEWLINE: read_next_line starts a line at position 0
        line_buffer_[1] = NEWLINE;
        pushback_[PUSHBACK_CAPACITY + 1] = EOS;
        src_.set_line_codes(line_buffer_.data() + 1);
    }

    // The columns of each input line that are read (1 to MAX_LINE_COLUMNS); set before a run.
    void set_line_columns(int columns) {
        line_columns_ = columns;
        mapped_columns_ = (columns + MAP_STRETCH - 1) / MAP_STRETCH * MAP_STRETCH;
        line_pos_ = columns + 1;
        line_buffer_[line_pos_] = NEWLINE;
    }
    int line_columns() const { return line_columns_; }

    // The next code of the current line, reading a record from `slot` when it is used up; EOF at
    // the end of the file. No push-back, no line counting.
    Code read_line_char(int slot) {
        if (line_pos_ > line_columns_ || line_buffer_[line_pos_] == NEWLINE)
            return read_record(slot);
        return line_buffer_[++line_pos_];
    }

    // The next input code: push-back first, then the current line.
    Code next_char(int slot) {
        return pushback_count_ > 0 ? pushback_[PUSHBACK_CAPACITY + 1 - pushback_count_--]
                                   : read_line_char(slot);
    }

    void put_back_char(Code c) {
        if (pushback_count_ >= PUSHBACK_CAPACITY)
            diag_.report_fatal("TOO MANY CHARACTERS PUSHED BACK.");
        pushback_[PUSHBACK_CAPACITY - pushback_count_++] = c;
    }

    // Pushes an EOS-ended string so that it is read again in its own order.
    void put_back_text(const Code* s) {
        int n = 0;
        while (s[n] != EOS) ++n;
        put_back_run(s, n);
    }
    // put_back_char of s[n-1] down to s[0]. When all of them fit, one test of the room and a
    // block copy below the top (a few codes one by one; s may lie on the stack itself, where a
    // token just taken goes back to the same place); else code by code, so that the overflow is
    // reported at the same code.
    void put_back_run(const Code* s, int n) {
        if (pushback_count_ + n > PUSHBACK_CAPACITY) {
            while (n > 0) put_back_char(s[--n]);
            return;
        }
        Code* to = pushback_.data() + PUSHBACK_CAPACITY + 1 - pushback_count_ - n;
        if (n <= 4)
            for (int i = 0; i < n; ++i) to[i] = s[i];
        else
            std::memmove(to, s, sizeof(Code) * static_cast<std::size_t>(n));
        pushback_count_ += n;
    }

    // The codes pushed back, in the order they will be read: pushback_count() of them, and a
    // code after the last that is none of the table (EOS).
    const Code* pushed_back() const {
        return pushback_.data() + PUSHBACK_CAPACITY + 1 - pushback_count_;
    }
    // Marks the first n codes of pushed_back() as read; none of them may be a NEWLINE.
    void take_pushed_codes(int n) { pushback_count_ -= n; }

    // True when the input goes on, straight from the current line, with blanks or tabs and then
    // a code that is neither a line end nor a comment's "#": reading a token there gives one
    // blank and leaves that code put back.
    bool blanks_then_token_follow() const {
        return pushback_count_ == 0 && line_blanks_then_token();
    }
    // The same for the current line alone: true as well when codes are pushed back before it,
    // for when they have been read.
    bool line_blanks_then_token() const {
        if (line_pos_ > line_columns_ || line_buffer_[line_pos_] == NEWLINE) return false;
        int p = line_pos_ + 1;
        if (line_buffer_[p] != BLANK && line_buffer_[p] != TAB) return false;
        while (line_buffer_[p] == BLANK || line_buffer_[p] == TAB) ++p;
        return line_buffer_[p] != NEWLINE && line_buffer_[p] != '#';
    }

    // Reads past blanks and tabs and puts the first other code back.
    void skip_blanks(int slot) {
        Code c;
        do c = next_char(slot);
        while (c == BLANK || c == TAB);
        put_back_char(c);
    }

    // Settles a single code put back that is the line's code last read (the one a token reader
    // read too far) back into the line, where it comes in the same place of the same sequence,
    // then gives the unread codes of the current line when nothing is pushed back: the first of
    // them, with the line's NEWLINE after the last; nullptr when codes are pushed back or the
    // line is used up. Taking them straight from here (take_line_codes) is reading them with
    // next_char. The settled code no longer counts on the push-back stack: only a caller that
    // reads it before anything is pushed back reads the same as the general route.
    const Code* settle_line() {
        if (pushback_count_ == 1 && line_pos_ >= 1 && line_pos_ <= line_columns_ + 1 &&
            pushback_[PUSHBACK_CAPACITY] == line_buffer_[line_pos_]) {
            pushback_count_ = 0;
            --line_pos_;
        }
        if (pushback_count_ != 0 || line_pos_ > line_columns_ || line_buffer_[line_pos_] == NEWLINE)
            return nullptr;
        return line_buffer_.data() + line_pos_ + 1;
    }
    // The codes read next, as they lie: those pushed back (limit: how many), or with none the
    // rest of the line (settle_line; limit lies past its NEWLINE); nullptr when the line is used
    // up. take_straight(n) marks the first n as read; none of them may be a NEWLINE.
    const Code* straight_codes(int& limit) {
        settle_line();
        return codes_as_they_lie(limit);
    }
    // The same without moving a code put back into the line: nothing changes.
    const Code* codes_as_they_lie(int& limit) const {
        if (pushback_count_ > 0) {
            limit = pushback_count_;
            return pushed_back();
        }
        limit = line_columns_ + 1;
        if (line_pos_ > line_columns_ || line_buffer_[line_pos_] == NEWLINE) return nullptr;
        return line_buffer_.data() + line_pos_ + 1;
    }
    void take_straight(int n) {
        if (pushback_count_ > 0)
            pushback_count_ -= n;
        else
            line_pos_ += n;
    }

    // With nothing pushed back and the line used up: reads the next record of slot now, where
    // next_char would read it for its next code, and leaves all its codes unread. False at the
    // end of the file; next_char then answers EOF without reading again.
    bool read_next_line(int slot) {
        if (read_record(slot) == EOF_CODE) {
            end_pending_slot_ = slot;
            return false;
        }
        line_pos_ = 0;  // position 0 holds no NEWLINE: the next code read is column 1
        return true;
    }
    // Marks the first n codes of settle_line() as read; none of them may be its NEWLINE.
    void take_line_codes(int n) { line_pos_ += n; }
    // The same for n codes of which the last is the NEWLINE.
    void take_line_end(int n) { line_pos_ += n; }

    // A source file was opened on slot: its first record is read without the UTF-8 byte-order
    // mark it may begin with, which belongs to no line.
    void start_file(int slot) { starting_[static_cast<std::size_t>(slot)] = true; }

    // The current line is read from a "#" to its end: a comment. When the line was cut, the
    // characters dropped were comment as well, and no warning is given for them.
    void comment_to_line_end() { cut_pending_ = false; }

    // The column of the current line that s points to (a pointer into the codes that
    // settle_line, straight_codes or codes_as_they_lie gave from the line).
    int column_at(const Code* s) const { return static_cast<int>(s - line_buffer_.data()); }
    // The column of the current line whose code next_char gives next: 0 when it is not known
    // there, as when codes other than the line's last one read are pushed back (a macro's text)
    // or the line is used up.
    int next_column() const {
        if (pushback_count_ == 1)
            return line_pos_ >= 1 && pushback_[PUSHBACK_CAPACITY] == line_buffer_[line_pos_]
                       ? line_pos_
                       : 0;
        if (pushback_count_ != 0 || line_pos_ > line_columns_ || line_buffer_[line_pos_] == NEWLINE)
            return 0;
        return line_pos_ + 1;
    }
    // The column of the code next_char gave last, when it came from the current line and nothing
    // is pushed back; else 0.
    int last_column() const { return pushback_count_ == 0 && line_pos_ >= 1 ? line_pos_ : 0; }

    // The first token of a statement stands at `column` of the current line (0: not known): see
    // SourceState::mark_statement.
    void mark_statement(int column) { src_.mark_statement(column); }
    // The code next_char gives next when codes are pushed back; else EOS.
    Code code_read_next() const {
        return pushback_count_ > 0 ? pushback_[PUSHBACK_CAPACITY + 1 - pushback_count_] : EOS;
    }
    // The position in the current line of the code it gave last.
    int line_position() const { return line_pos_; }
    // Comments are handed to keeper (nullptr: dropped). The token reader's general route hands
    // over the codes it reads; the fast paths, which take a comment whole from the line, call
    // line_comment.
    void set_comment_keeper(CommentKeeper* keeper) { keeper_ = keeper; }
    CommentKeeper* comment_keeper() const { return keeper_; }
    // Whether only blanks stand before the code at p, which lies in the current line.
    bool only_blanks_before(const Code* p) const {
        for (const Code* q = line_buffer_.data() + 1; q < p; ++q)
            if (*q != BLANK && *q != TAB) return false;
        return true;
    }
    // Whether the "#" just read is the line's code last read with only blanks before it: a
    // comment on a line of its own.
    bool hash_begins_line() const {
        return line_pos_ >= 1 && line_pos_ <= line_columns_ && line_buffer_[line_pos_] == '#' &&
               only_blanks_before(line_buffer_.data() + line_pos_);
    }
    // The comment whose "#" is at hash in the current line, with the length codes after it, was
    // read to the line end: comment_to_line_end, and its text to the keeper.
    void line_comment(const Code* hash, int length) {
        comment_to_line_end();
        if (keeper_ == nullptr) return;
        keeper_->keep_comment(only_blanks_before(hash), hash + 1, length);
    }

    int pushback_count() const { return pushback_count_; }
    void reset_pushback() {
        pushback_count_ = 0;
        end_pending_slot_ = NO_SLOT;
    }

    // Records read so far from any file: the macro engine's expansion budget starts again with
    // each one.
    long records_read() const { return records_read_; }

  private:
    // The next record of slot in its codes, or EOF_CODE: most records straight from the bytes the
    // slot holds, the others through read_held_record, which reads them with
    // FileSlots::read_record.
    Code read_record(int slot);
    Code read_held_record(int slot);
    Code read_first_record(int slot);
    [[noreturn]] void read_failed(int slot);
    Code line_read(int length);
    void warn_cut();  // the console warning of a record longer than the line

    FileSlots& files_;
    SourceState& src_;
    Diagnostics& diag_;
    // Columns 1..line_columns_ and the NEWLINE after them; the codes of a whole number of
    // stretches are mapped into it at once.
    static constexpr int LINE_BUFFER_CAPACITY =
        (MAX_LINE_COLUMNS + MAP_STRETCH - 1) / MAP_STRETCH * MAP_STRETCH + 1;
    OneBased<Code, LINE_BUFFER_CAPACITY> line_buffer_;
    int line_columns_ = DEFAULT_LINE_COLUMNS;
    int mapped_columns_ = 0;  // line_columns_ rounded up to whole stretches
    int line_pos_ = 0;
    // The stack grows down from position PUSHBACK_CAPACITY, so that the codes read next lie in
    // their reading order; the position after it holds EOS.
    OneBased<Code, PUSHBACK_CAPACITY + 1> pushback_;
    int pushback_count_ = 0;
    long records_read_ = 0;
    // The slot whose end of file read_next_line met, which its next read answers; NO_SLOT: none.
    static constexpr int NO_SLOT = -1;
    int end_pending_slot_ = NO_SLOT;
    OneBased<char, MAX_LINE_COLUMNS> record_;  // bytes of the record being read
    static constexpr char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";
    static constexpr int MARK_LENGTH = sizeof BYTE_ORDER_MARK - 1;
    std::array<bool, FILE_SLOT_COUNT> starting_{};  // the next record of the slot is its first
    bool cut_pending_ = false;  // the current line was cut: warned about before the next record
    CommentKeeper* keeper_ = nullptr;
    std::array<char, MAX_LINE_COLUMNS + MARK_LENGTH> first_record_;  // a first record, mark and all
};

}  // namespace pp
