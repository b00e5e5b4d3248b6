// Statement text, numbers, jumps and labels.
#include "output/statement_writer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/numbers.h"

namespace pp {

namespace {

// Copies n codes from s to out, four at a time: most texts are short, and a call to copy them
// costs more than they do.
inline void copy_codes(Code* out, const Code* s, int n) {
    int k = 0;
    for (; k + 4 <= n; k += 4) std::memcpy(out + k, s + k, 4 * sizeof(Code));
    for (; k < n; ++k) out[k] = s[k];
}

}  // namespace

// Goes on from a quote, or from a code that begins a continuation line; each quoted string or
// other code is followed by the run of codes that emit_plain_run takes.
void StatementWriter::emit_text_rest(const Code* s) {
    for (Code c = *s; c != EOS; c = *s) {
        if (c == '\'' || c == '"') {
            const Code* close = s + 1;
            while (*close != EOS && *close != c) ++close;
            if (*close == c) {
                emit_quoted_text(s + 1, static_cast<int>(close - s - 1));
                s = emit_plain_run(close + 1);
                continue;
            }
            // A quote without a partner is an ordinary character.
        }
        emit_char(text_code(c));
        s = emit_plain_run(s + 1);
    }
}

// The quoted characters keep their case: 'abc' becomes 3Habc, or 'abc' as a character constant,
// in which an apostrophe of the text is doubled.
void StatementWriter::emit_quoted_text(const Code* text, int count) {
    if (character_constants_)
        emit_character_constant(text, count);
    else
        emit_hollerith(text, count);
}

// nHtext: the count, H, and the count codes as they are.
void StatementWriter::emit_hollerith(const Code* text, int count) {
    emit_number(count);
    emit_char('H');
    if (Code* out = room(count)) {
        // The text fits the line: what emit_codes does then.
        copy_codes(out, text, count);
        commit(count);
        return;
    }
    emit_codes(text, count);
}

// 'text', an apostrophe of the text doubled. The code at a line's end goes through emit_char,
// which begins the continuation line.
void StatementWriter::emit_character_constant(const Code* text, int count) {
    emit_char('\'');
    int k = 0;
    while ((k = put_doubled_while_two_fit(text, k, count)) < count) {
        if (text[k] == '\'') emit_char('\'');
        emit_char(text[k++]);
    }
    emit_char('\'');
}

// While two more codes fit the line, the codes of text from k on go in as emit_char puts them,
// an apostrophe twice; returns the position of the first code not written (count when all are).
int StatementWriter::put_doubled_while_two_fit(const Code* text, int k, int count) {
    int len = stmt_len_;
    Code* out = stmt_buf_.data();
    for (; k < count && len + 2 <= STMT_COLUMNS; ++k) {
        if (text[k] == '\'') out[++len] = '\'';
        out[++len] = text[k];
    }
    stmt_len_ = len;
    return k;
}

void StatementWriter::emit_codes(const Code* s, int n) {
    // As much as fits the line goes in as one copy, what emit_char of each code does then; a
    // full line is written and a continuation line begun, as emit_char does.
    for (;;) {
        const int fit = room_left() < n ? room_left() : n;
        copy_codes(stmt_buf_.data() + stmt_len_ + 1, s, fit);
        commit(fit);
        s += fit;
        n -= fit;
        if (n == 0) return;
        begin_continuation_line();
    }
}

void StatementWriter::emit_number_rest(long long n) {
    if (Code* out = room(NUMBER_TEXT_CAPACITY)) {
        // Any number fits the line: its codes go straight into the buffer, as emit_char of
        // each digit would put them.
        commit(number_codes(n, out));
        return;
    }
    char digits[NUMBER_TEXT_CAPACITY];
    int count = number_text(n, digits);
    if (Code* out = room(count)) {
        // The number fits the line: what emit_char of each digit does then.
        for (int i = 0; i < count; ++i) out[i] = digits[i];
        commit(count);
        return;
    }
    for (int i = 0; i < count; ++i) emit_char(digits[i]);
}

namespace {

// What emit_indent and then emit_ascii of a word put after the len codes at out[1..] while
// neither runs past column 72 (the caller checks that neither can); returns the new length.
int put_indented_word(Code* out, int len, std::string_view word) {
    while (len < FIRST_TEXT_COLUMN - 1) out[++len] = BLANK;
    for (char c : word) out[++len] = upper_code(c);
    return len;
}

// What put_indented_word of the word puts in an empty buffer, as characters: columns 1 to 6
// blank, then the word upper-cased; with room for a record of a generated line.
template <std::size_t N>
constexpr std::array<char, OWN_LINE_ROOM> indented_word(const char (&word)[N]) {
    std::array<char, OWN_LINE_ROOM> line{};
    for (int i = 0; i < FIRST_TEXT_COLUMN - 1; ++i) line[static_cast<std::size_t>(i)] = ' ';
    for (std::size_t j = 0; j + 1 < N; ++j)
        line[FIRST_TEXT_COLUMN - 1 + j] = static_cast<char>(upper_code(word[j]));
    return line;
}
constexpr char GOTO_WORD[] = "goto ";
constexpr auto GOTO_LINE = indented_word(GOTO_WORD);
constexpr int GOTO_LENGTH = FIRST_TEXT_COLUMN - 1 + sizeof GOTO_WORD - 1;
constexpr char CONTINUE_WORD[] = "continue";
constexpr auto CONTINUE_LINE = indented_word(CONTINUE_WORD);
constexpr int CONTINUE_LENGTH = FIRST_TEXT_COLUMN - 1 + sizeof CONTINUE_WORD - 1;
static_assert(GOTO_LENGTH + 5 < OWN_LINE_ROOM, "a goto of five digits fits");

}  // namespace

// What end_statement does with a statement of the translator's own in an empty buffer, in
// characters: the line, its number put in by fill (which returns its length), goes out without a
// marker, as one whole line.
template <typename Fill>
void StatementWriter::put_own_line(const std::array<char, OWN_LINE_ROOM>& line, Fill fill) {
    auto text = line;
    out_.put_whole_line(text.data(), fill(text.data()));
}

void StatementWriter::emit_goto(long n) {
    if (last_was_transfer_) return;
    if (stmt_len_ == 0 && is_small_number(n)) {
        // "goto n" in an empty buffer, as the general path below writes it: the word in the
        // columns emit_indent gives it, then the number, at most five digits, that fits the line.
        put_own_line(GOTO_LINE, [n](char* text) {
            return GOTO_LENGTH +
                   small_number_text(static_cast<std::uint32_t>(n), text + GOTO_LENGTH);
        });
        return;
    }
    generated_ = stmt_len_ == 0;
    if (stmt_len_ < FIRST_TEXT_COLUMN) {
        stmt_len_ = put_indented_word(stmt_buf_.data(), stmt_len_, "goto ");
    } else {
        emit_indent();
        emit_ascii("goto ");
    }
    emit_number(n);
    end_statement();
}

void StatementWriter::emit_continue(long n) {
    last_was_transfer_ = false;
    if (n <= 0 && stmt_len_ == 0) return;
    if (structured_) {  // a user's label waiting for its statement, at the current depth
        if (n > 0) emit_number(n);
        emit_own_statement("continue");
        return;
    }
    if (stmt_len_ == 0 && is_small_number(n)) {
        // "n continue" in an empty buffer, as the general path below writes it: the label, at
        // most five digits, in the label field, the word in the columns emit_indent gives it.
        put_own_line(CONTINUE_LINE, [n](char* text) {
            small_number_text(static_cast<std::uint32_t>(n), text);
            return CONTINUE_LENGTH;
        });
        return;
    }
    generated_ = stmt_len_ == 0;
    if (n > 0) emit_number(n);
    if (stmt_len_ < FIRST_TEXT_COLUMN) {
        stmt_len_ = put_indented_word(stmt_buf_.data(), stmt_len_, "continue");
    } else {
        emit_indent();
        emit_ascii("continue");
    }
    end_statement();
}

// Continuation lines begun at column 72, and literal lines written as continuation lines.
bool StatementWriter::is_continuation_line() const {
    if (stmt_len_ < CONTINUATION_COLUMN) return false;
    for (int i = 1; i <= LABEL_FIELD_COLUMNS; ++i)
        if (stmt_buf_[i] != BLANK) return false;
    return stmt_buf_[CONTINUATION_COLUMN] != BLANK && stmt_buf_[CONTINUATION_COLUMN] != '0';
}

void StatementWriter::end_statement() {
    if (structured_) {
        end_structured_statement();
        return;
    }
    // Most statements have their text from column 7 on: a code there that is no blank answers
    // at once what the scan of the columns from 1 would.
    raw_ = false;
    bool blank = stmt_len_ < FIRST_TEXT_COLUMN || stmt_buf_[FIRST_TEXT_COLUMN] == BLANK;
    for (int i = 1; i <= stmt_len_ && blank; ++i) blank = stmt_buf_[i] == BLANK;
    if (!blank) {
        // A line marker may stand before a statement, never between the lines of one. The
        // translator's own jumps and labels belong to no source line: they go on the count.
        if (markers_.enabled() && !generated_ && !is_continuation_line()) markers_.place_marker();
        out_.put_line(stmt_buf_.data() + 1, stmt_len_);
    }
    stmt_len_ = 0;
    generated_ = false;
}

void StatementWriter::end_structured_statement() {
    // No blanks at the end of a statement (a literal line stays as it is, and a full line may
    // be one that goes on, in quoted text). The text begins after the indentation.
    if (!raw_ && stmt_len_ < STMT_COLUMNS)
        while (stmt_len_ > FIRST_TEXT_COLUMN && stmt_buf_[stmt_len_] == BLANK) --stmt_len_;
    const bool raw = raw_;
    raw_ = false;
    const int text = FIRST_TEXT_COLUMN + indent_;
    bool blank = stmt_len_ < text || stmt_buf_[text] == BLANK;
    for (int i = 1; i <= stmt_len_ && blank; ++i) blank = stmt_buf_[i] == BLANK;
    if (!blank) {
        // Comments never stand between the lines of one statement, nor does a line marker.
        const bool after = comment_count_ > 0 && comments_before_line(!is_continuation_line(), raw);
        if (markers_.enabled() && !generated_ && !is_continuation_line()) markers_.place_marker();
        out_.put_line(stmt_buf_.data() + 1, stmt_len_);
        // A line of the statement buffer is one record (literal lines aside, which no loop
        // begins with): the first one's number is the count of records now.
        if (!first_out_) first_record_ = out_.records_written();
        first_out_ = goes_on_;
        if (after) write_comments(true, !pass_comments_, false);
    }
    if (!goes_on_) pass_comments_ = false;
    stmt_len_ = 0;
    generated_ = false;
}

// Comments.

StatementWriter::CommentPlace StatementWriter::place_of(bool own_line) const {
    return !own_line       ? CommentPlace::AFTER
           : stmt_len_ > 0 ? CommentPlace::DUE  // inside a statement: with it
                           : CommentPlace::READ_AHEAD;
}

void StatementWriter::open_comment(bool own_line) {
    if (comment_count_ >= PENDING_COMMENT_CAPACITY) write_comments(true, true, true);
    comments_[static_cast<std::size_t>(comment_count_++)] =
        PendingComment{comment_text_used_, 0, place_of(own_line)};
}

void StatementWriter::comment_codes(const Code* s, int n) {
    while (n > 0) {
        if (comment_text_used_ == COMMENT_TEXT_CAPACITY) {
            // No room: what waits is written now, and the comment goes on as one more.
            const CommentPlace place =
                comments_[static_cast<std::size_t>(comment_count_ - 1)].place;
            write_comments(true, true, true);
            comments_[0] = PendingComment{0, 0, place};
            comment_count_ = 1;
        }
        const int room = COMMENT_TEXT_CAPACITY - comment_text_used_;
        const int take = n < room ? n : room;
        std::memcpy(comment_text_.data() + comment_text_used_, s,
                    static_cast<std::size_t>(take) * sizeof(Code));
        comment_text_used_ += take;
        comments_[static_cast<std::size_t>(comment_count_ - 1)].length += take;
        s += take;
        n -= take;
    }
}

void StatementWriter::keep_comment(bool own_line, const Code* s, int n) {
    if (comment_count_ < PENDING_COMMENT_CAPACITY &&
        n <= COMMENT_TEXT_CAPACITY - comment_text_used_) {
        // Room for all of it: what open_comment and comment_codes do then.
        comments_[static_cast<std::size_t>(comment_count_++)] =
            PendingComment{comment_text_used_, n, place_of(own_line)};
        std::memcpy(comment_text_.data() + comment_text_used_, s,
                    static_cast<std::size_t>(n) * sizeof(Code));
        comment_text_used_ += n;
        return;
    }
    open_comment(own_line);
    comment_codes(s, n);
}

void StatementWriter::comments_due() {
    for (int i = 0; i < comment_count_; ++i)
        comments_[static_cast<std::size_t>(i)].place = CommentPlace::DUE;
}

void StatementWriter::write_waiting_comments() {
    write_comments(true, true, true);
}

bool StatementWriter::comments_before_line(bool first, bool raw) {
    if (!first) return !goes_on_;  // the last line of a statement: its comments after it
    write_comments(true, false, false);
    if (pass_comments_) return false;
    int after = 0;
    int only = 0;
    for (int i = 0; i < comment_count_; ++i)
        if (comments_[static_cast<std::size_t>(i)].place == CommentPlace::AFTER) {
            ++after;
            only = i;
        }
    if (after == 0) return false;
    const PendingComment c = comments_[static_cast<std::size_t>(only)];
    if (after > 1 || goes_on_ || raw || stmt_len_ + 2 + c.length > STMT_COLUMNS) {
        write_comments(false, true, false);  // on lines of their own before it
        return false;
    }
    // After the statement on its line: " !" and the text.
    stmt_buf_[++stmt_len_] = BLANK;
    stmt_buf_[++stmt_len_] = '!';
    copy_codes(stmt_buf_.data() + stmt_len_ + 1, comment_text_.data() + c.start, c.length);
    stmt_len_ += c.length;
    for (int i = only; i + 1 < comment_count_; ++i)
        comments_[static_cast<std::size_t>(i)] = comments_[static_cast<std::size_t>(i + 1)];
    if (--comment_count_ == 0) comment_text_used_ = 0;
    return false;
}

void StatementWriter::write_comments(bool due, bool after, bool read_ahead) {
    int kept = 0;
    for (int i = 0; i < comment_count_; ++i) {
        const PendingComment c = comments_[static_cast<std::size_t>(i)];
        const bool now = (c.place == CommentPlace::DUE && due) ||
                         (c.place == CommentPlace::AFTER && after) ||
                         (c.place == CommentPlace::READ_AHEAD && read_ahead);
        if (!now) {
            comments_[static_cast<std::size_t>(kept++)] = c;
            continue;
        }
        write_comment(comment_text_.data() + c.start, c.length);
    }
    comment_count_ = kept;
    if (kept == 0) comment_text_used_ = 0;
}

namespace {

// A code that continues a character of several bytes (UTF-8), where no line may be cut.
bool continues_character(Code c) {
    return c >= OPAQUE_BASE + 0x80 && c < OPAQUE_BASE + 0xC0;
}

}  // namespace

void StatementWriter::write_comment(const Code* text, int n) {
    // Indented like a statement at the current depth; a text longer than the line goes on as
    // further lines, each cut at its last blank that fits (or where it fills the line, but not
    // inside a character), each further one beginning "! ".
    const int offset = text_offset();
    std::array<Code, RECORD_COLUMNS + 8> line;
    bool first = true;
    do {
        const int room = STMT_COLUMNS - offset - (first ? 1 : 2);
        int take = n;
        int next = n;
        if (n > room) {
            int cut = room;
            while (cut > 0 && text[cut] != BLANK && text[cut] != TAB) --cut;
            if (cut == 0) {
                cut = room;
                while (cut > 1 && continues_character(text[cut])) --cut;
            }
            take = cut;
            next = cut;
            while (next < n && (text[next] == BLANK || text[next] == TAB)) ++next;
        }
        while (take > 0 && (text[take - 1] == BLANK || text[take - 1] == TAB)) --take;
        int len = offset;
        std::fill_n(line.data(), offset, BLANK);
        line[static_cast<std::size_t>(len++)] = '!';
        if (!first) line[static_cast<std::size_t>(len++)] = BLANK;
        std::memcpy(line.data() + len, text, static_cast<std::size_t>(take) * sizeof(Code));
        out_.put_line(line.data(), len + take);
        text += next;
        n -= next;
        first = false;
    } while (n > 0);
}

void StatementWriter::check_user_label(const Code* text) {
    last_was_transfer_ = false;
    int length = 0;
    while (text[length] != EOS) ++length;
    if (length == 5 && text[0] == '2' && text[1] == '3')
        diag_.report_warning("WARNING: POSSIBLE LABEL CONFLICT.");
    emit_text(text);
    emit_indent();
}

}  // namespace pp
