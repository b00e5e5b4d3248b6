// What the parser's fast paths see of the input: the unread rest of the current line and the
// codes pushed back before it, taken as read_token would read them.
//
// Codes taken here are read as next_char would read them; which tokens they form is told by the
// token reader (TokenReader::line_token, TokenReader::line_end_at), so that a fast path takes
// what the general route would read. Outside a file level (after the main input ended) there is
// no line to see.
#pragma once

#include "base/char_codes.h"
#include "input/char_input.h"
#include "report/source_state.h"

namespace pp {

class LineView {
  public:
    LineView(CharInput& in, const SourceState& src) : in_(in), src_(src) {}

    // The unread rest of the current line, ended by its NEWLINE, when nothing is pushed back
    // before it (see CharInput::settle_line); nullptr otherwise, or when the line is used up.
    const Code* line() { return src_.file_level() >= 1 ? in_.settle_line() : nullptr; }
    // line(), reading the next record where next_char would read it when the line is used up
    // and nothing is pushed back; nullptr there at the end of the file.
    const Code* line_or_next() {
        if (const Code* s = line()) return s;
        if (src_.file_level() < 1 || in_.pushback_count() != 0 ||
            !in_.read_next_line(src_.current_slot()))
            return nullptr;
        int limit = 0;
        return in_.codes_as_they_lie(limit);  // all of the record, nothing to settle
    }
    // A bound past the NEWLINE of any line: the columns a record holds, and one.
    int line_limit() const { return in_.line_columns() + 1; }
    // Marks the first n codes of line() as read; none of them may be its NEWLINE.
    void take(int n) { in_.take_line_codes(n); }
    // The same for the n codes at s (of line()) of which the last is the NEWLINE, counting the
    // line; hash: where a comment begins that runs to the line end (see
    // TokenReader::line_end_at), or -1.
    void take_through_end(const Code* s, int n, int hash) {
        in_.take_line_end(n);
        if (hash >= 0) in_.line_comment(s + hash, n - hash - 2);
    }
    // The comment at hash in the line, length codes after its "#", is read to the line end (see
    // CharInput::line_comment).
    void comment_to_line_end(const Code* hash, int length) { in_.line_comment(hash, length); }

    // The codes read next, as they lie (see CharInput::straight_codes): those pushed back, limit
    // of them, or with none the rest of the line; take_straight(n) marks n of them read.
    const Code* straight(int& limit) {
        return src_.file_level() >= 1 ? in_.straight_codes(limit) : nullptr;
    }
    void take_straight(int n) { in_.take_straight(n); }

    // The codes pushed back, count of them, and an EOS after the last; take_pushed(n) marks the
    // first n read (no NEWLINE among them).
    const Code* pushed(int& count) const {
        count = in_.pushback_count();
        return in_.pushed_back();
    }
    void take_pushed(int n) { in_.take_pushed_codes(n); }
    bool anything_pushed() const { return in_.pushback_count() > 0; }
    // See CharInput::blanks_then_token_follow and line_blanks_then_token.
    bool blanks_then_token_follow() const { return in_.blanks_then_token_follow(); }
    bool line_blanks_then_token() const { return in_.line_blanks_then_token(); }
    // Whether the parser may take codes here at all: at a file level.
    bool at_file_level() const { return src_.file_level() >= 1; }

  private:
    CharInput& in_;
    const SourceState& src_;
};

}  // namespace pp
