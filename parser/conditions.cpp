// Conditions, if and else, and the rest of a statement.
#include <array>
#include <cstdint>

#include "base/token_kinds.h"
#include "parser/parser.h"

namespace pp {

namespace {

// A statement continues on the next line after one of these tokens.
constexpr bool is_continuation(Code kind) {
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

// How the statement rest and condition loops begin a token at each code below 128: as
// line_class says, with the codes that read alone told apart by what the loops do with them
// other than writing them: stop (the general loop must see it), open or close a parenthesis, or
// read ahead after a continuation token. One table, so that a token is dispatched once.
enum class RestClass : unsigned char {
    STOP,
    LETTER,
    DIGIT,
    BLANK,
    OPERATOR,
    WRITE,
    OPEN,
    CLOSE,
    CONTINUE
};
constexpr std::array<RestClass, 128> REST_CLASS = [] {
    std::array<RestClass, 128> t{};
    for (Code c = 0; c < 128; ++c) {
        RestClass k = RestClass::STOP;
        switch (LINE_CLASS[static_cast<std::size_t>(c)]) {
            case LineClass::LETTER:
                k = RestClass::LETTER;
                break;
            case LineClass::DIGIT:
                k = RestClass::DIGIT;
                break;
            case LineClass::BLANK:
                k = RestClass::BLANK;
                break;
            case LineClass::OPERATOR:
                k = RestClass::OPERATOR;
                break;
            case LineClass::ALONE:
                if (c == ';' || c == LEFT_BRACE || c == RIGHT_BRACE || c == '_')
                    k = RestClass::STOP;
                else if (c == '(')
                    k = RestClass::OPEN;
                else if (c == ')')
                    k = RestClass::CLOSE;
                else if (is_continuation(c))
                    k = RestClass::CONTINUE;
                else
                    k = RestClass::WRITE;
                break;
            case LineClass::STOP:
                break;
        }
        t[static_cast<std::size_t>(c)] = k;
    }
    return t;
}();
// is_continuation of each code below 128, for the kinds of the tokens the fast path writes.
constexpr std::array<bool, 128> CONTINUES = [] {
    std::array<bool, 128> t{};
    for (Code c = 0; c < 128; ++c) t[static_cast<std::size_t>(c)] = is_continuation(c);
    return t;
}();
bool continues(Code kind) {
    return static_cast<std::uint32_t>(kind) < 128 && CONTINUES[static_cast<std::size_t>(kind)];
}

// How the token loop of copy_input_tokens takes the token that begins with the code c.
RestClass rest_class(Code c) {
    return static_cast<std::uint32_t>(c) < 128 ? REST_CLASS[static_cast<std::size_t>(c)]
                                               : RestClass::STOP;
}

}  // namespace

// The tokens of one source, each taken by the part of line_token for its first code (dispatched
// on REST_CLASS, which is derived from line_token's own classes) and written, up to the first
// that the general loop must see (STOP), a definition expanded (EXPANDED: p holds the source to
// go on with), or the end of what is taken here (DONE, with the token the general loop goes on
// with in t and work_, or NO_TOKEN). One blank before a further token, the commonest token, is
// taken without the token's own dispatch.
inline Parser::Took Parser::copy_tokens(CopyPass& p, Code& t) {
    LineToken token;
    for (;;) {
        const Code* at = p.s + p.i;
        const RestClass k = rest_class(*at);
        if (k == RestClass::BLANK && TokenReader::one_blank(at) && p.i + 2 <= p.limit) {
            p.cont_at = -1;
            write_text(p, &BLANK, 1);
            ++p.i;
            continue;
        }
        switch (k) {
            case RestClass::LETTER:
                TokenReader::line_word(at, token);
                if (!within(p, token)) return Took::STOP;
                if (Took took = copy_word(p, token, t); took != Took::ON) return took;
                continue;
            case RestClass::DIGIT:
                TokenReader::line_number(at, token, p.number);
                if (!within(p, token)) return Took::STOP;
                // A based number's text is not what it reads from: it does not stand.
                if (token.text != at && p.cont_at >= 0) return Took::STOP;
                break;
            case RestClass::BLANK:
                if (!TokenReader::line_blanks(at, token) || !within(p, token)) return Took::STOP;
                break;
            case RestClass::OPERATOR:
                TokenReader::line_operator(at, token);
                // Its text is not what it reads from: it does not stand.
                if (!within(p, token) || p.cont_at >= 0) return Took::STOP;
                if (!continues(token.kind)) break;
                if (!copy_continuation(p, token, false)) return Took::STOP;
                continue;
            case RestClass::OPEN:
            case RestClass::CONTINUE:
                TokenReader::line_alone(at, token);
                if (!copy_continuation(p, token, k == RestClass::OPEN)) return Took::STOP;
                continue;
            case RestClass::CLOSE:
                if (p.depth == p.stop_depth) return Took::STOP;
                --p.depth;
                [[fallthrough]];
            case RestClass::WRITE:
                TokenReader::line_alone(at, token);
                break;
            case RestClass::STOP:
                if (!copy_quoted(p)) return Took::STOP;
                continue;
        }
        write_copied(p, token);
    }
}

// Whether the token taken at p.i is read whole here: its end, when read_token finds it at the
// code after it, lies before the end of the codes of this pass, and it fits a token buffer
// (read_token reads a longer word or number in parts).
inline bool Parser::within(const CopyPass& p, const LineToken& token) {
    return p.i + token.length + token.reads_on <= p.limit && token.length + 3 <= TOKEN_CAPACITY;
}

// A token that stands, written as emit_text writes it; what follows is taken after it.
inline void Parser::write_copied(CopyPass& p, const LineToken& token) {
    p.cont_at = -1;
    write_text(p, token.text, token.text_length);
    p.i += token.length;
}

// emit_plain of n codes below 128 (a token's text): straight into the buffer in the case the
// writer gives them while they fit the line (see StatementWriter::room).
inline void Parser::write_text(const CopyPass& p, const Code* text, int n) {
    Code* w = out_.room(n);
    if (w == nullptr) {
        out_.emit_plain(text, n);
        return;
    }
    for (int k = 0; k < n; ++k) w[k] = p.cased[static_cast<std::size_t>(text[k])];
    out_.commit(n);
}

// A word: expanded when it names a definition (see copy_input_tokens), else written when it
// stands.
inline Parser::Took Parser::copy_word(CopyPass& p, const LineToken& word, Code& t) {
    int body_length = 0;
    bool markers = false;
    const DefinitionTable& defs = tokens_.definitions();  // what definition_of looks in
    if (const Code* body = defs.find_text(word.text, word.length, body_length, markers)) {
        // Left to the general loop after a continuation token, whose reading ahead it is. Else
        // expanded here; the word is read where it lies, as codes taken stay where they are until
        // a line is read or codes are pushed back, which the call does only after taking its name.
        if (p.cont_at >= 0) return Took::STOP;
        line_.take_straight(p.i + word.length);
        if (!tokens_.expand_word(body, body_length, markers, word.text, word.length, work_.data(),
                                 TOKEN_CAPACITY, t))
            return Took::DONE;
        p.s = line_.line();
        p.pushed = p.s == nullptr;
        if (!p.pushed || line_.anything_pushed()) return Took::EXPANDED;
        t = NO_TOKEN;
        return Took::DONE;
    }
    if (!TokenSource::is_plain_word(word.text, word.length)) return Took::STOP;
    if (p.cont_at >= 0 && has_capital(word.text, word.length)) return Took::STOP;
    write_copied(p, word);
    return Took::ON;
}

// A continuation token (open: a "(", which opens a parenthesis). Outside a statement it is
// written as any other. In a statement it is written provisionally, on the current line, where
// copy_input_tokens can take it back: false when it does not fit there.
inline bool Parser::copy_continuation(CopyPass& p, const LineToken& token, bool open) {
    if (!p.in_statement) {
        p.depth += open ? 1 : 0;
        write_copied(p, token);
        return true;
    }
    if (out_.room_left() < token.text_length) return false;
    p.cont_at = p.i;
    p.cont_written = token.text_length;
    p.cont_depth = p.depth;
    p.depth += open ? 1 : 0;
    write_text(p, token.text, token.text_length);
    p.i += token.length;
    return true;
}

// A quoted string closed where it stands, as read_quoted reads it with nothing continued, cut or
// reported (TokenReader::closed_quote_length), written where it lies as emit_text writes it, as
// the general loop does. False, with nothing taken, for any other token.
inline bool Parser::copy_quoted(CopyPass& p) {
    const Code* q = p.s + p.i;
    const int n = TokenReader::closed_quote_length(q, p.limit - p.i, TOKEN_CAPACITY);
    if (n == 0) return false;
    p.cont_at = -1;
    out_.emit_quoted(q, n);
    p.i += n;
    return true;
}

// Where the fast path stops in the line: the codes before p.i taken, and in a statement the line
// end after them (blanks or a comment before it), which read_token gives as NEWLINE.
inline Code Parser::leave_copied_line(const CopyPass& p) {
    int hash = -1;
    if (int end = p.in_statement ? TokenReader::line_end_at(p.s + p.i, &hash) : -1; end >= 0) {
        line_.take_through_end(p.s, p.i + end + 1, hash < 0 ? -1 : p.i + hash);
        return NEWLINE;
    }
    line_.take(p.i);
    return NO_TOKEN;
}

// The fast path of copy_statement_rest and copy_condition: the tokens that leave the token
// source as read_token reads them (words that name no definition, numbers, blanks before a
// further token, operators, codes of their own) are taken straight from the codes pushed back
// (s nullptr) and then from the line (s), and written as the general loop would write them,
// until a token that loop must see itself: a quote, "$", ";", a brace, "_", a ")" at depth
// stop_depth (which ends the statement or condition there), a token that ends at the last code
// pushed back (its end would be found in the line), or, in a statement, a continuation token
// whose next token, read ahead and put back or kept, could come back otherwise than it stands.
// depth follows "(" and ")". In a statement, the line end (with blanks or a comment before it)
// is taken as well, giving NEWLINE as the general loop would read it.
//
// A word that names a definition is expanded here, as the general loop's next token would
// expand it, when its expansion completes without reading on (see TokenSource::expand_word);
// the fast path then goes on with the expansion, pushed back, and what follows it.
//
// Each token is the one TokenReader::line_token takes (which agrees with read_token): its end
// must lie before limit when it was found at the code after it. It is written through the
// statement writer as emit_text writes it.
//
// After a continuation token the general loop reads the next token past line ends and puts it
// back or keeps it; that gives the same tokens only when the next one comes back as it stands: a
// blank, a number of digits only, a word without capitals that stands as it is, or a code of its
// own. So a continuation token is written provisionally (see copy_continuation): when the token
// after it is of another kind, or ends what is taken here, the statement buffer, the depth and
// the place are set back to before it, and the general loop takes over from there.
Code Parser::copy_input_tokens(const Code* s, int& depth, int stop_depth, bool in_statement) {
    Code number[NUMBER_TEXT_CAPACITY];
    CopyPass p{s, 0, s == nullptr, stop_depth, in_statement, depth, out_.case_table()};
    p.number = number;
    for (;;) {  // one source after another: codes pushed back, the line, an expansion's result
        int limit = line_.line_limit();  // (a local: the pass stays in registers)
        if (p.pushed) p.s = line_.pushed(limit);
        p.limit = limit;
        p.i = 0;
        p.cont_at = -1;
        Code t = NO_TOKEN;
        // A literal line's codes may run past column 72: none is written after them here.
        const Took took = out_.stmt_len() > STMT_COLUMNS ? Took::STOP : copy_tokens(p, t);
        if (took == Took::EXPANDED) continue;
        if (took == Took::DONE) {
            depth = p.depth;
            return t;
        }
        // A continuation token that ends the codes pushed back stands when blanks and a token
        // follow in the line, where the general loop finds them and does not read ahead.
        if (p.cont_at >= 0 && !(p.pushed && p.i == p.limit && line_.line_blanks_then_token())) {
            p.i = p.cont_at;
            out_.withdraw(p.cont_written);
            p.depth = p.cont_depth;
        }
        depth = p.depth;
        if (!p.pushed) return leave_copied_line(p);
        line_.take_pushed(p.i);
        if (p.i < p.limit || (p.s = line_.line()) == nullptr) return NO_TOKEN;
        p.pushed = false;
    }
}

Code Parser::token_on_line(Code* buf) {
    // Neither a code of its own nor a number of decimal digits is acted on by the engine or the
    // token source: next_token gives it as read_token reads it.
    if (!FAST_PATHS) return 0;
    const Code* s = line_.line();
    LineToken t;
    Code number[NUMBER_TEXT_CAPACITY];
    int p = 0;
    if (s == nullptr || !token_after_blanks(s, t, p, number)) return 0;
    if (line_class(s[p]) == LineClass::ALONE) {
        line_.take(p + 1);
        buf[0] = s[p];
        buf[1] = EOS;
        return s[p];
    }
    if (t.kind != NUMBER_TOKEN || t.text != s + p) return 0;  // a based number's text differs
    for (int i = 0; i < t.length; ++i) buf[i] = s[p + i];
    buf[t.length] = EOS;
    line_.take(p + t.length);
    return NUMBER_TOKEN;
}

bool Parser::leave_line_end() {
    // The blanks are read, the comment dropped and the line end, counted as it is read, is put
    // back, uncounted: what comes next is that NEWLINE, as from the line.
    if (!FAST_PATHS) return false;
    const Code* s = line_.line();
    int hash = -1;
    int end = s != nullptr ? TokenReader::line_end_at(s, &hash) : -1;
    if (end < 0) return false;
    line_.take(end);
    if (hash >= 0) line_.comment_to_line_end(s + hash, end - hash - 1);
    return true;
}

bool Parser::take_if(Code kind) {
    // A word that read_token reads from the line as it stands, with no capital, naming no
    // definition and neither function nor include, is read again from its text as it was read
    // (see can_keep): leaving it in the line is reading it and putting it back.
    if constexpr (FAST_PATHS) {
        LineToken t;
        Code number[NUMBER_TEXT_CAPACITY];
        int p = 0;
        if (const Code* s = line_.line(); s != nullptr && token_after_blanks(s, t, p, number) &&
                                          t.kind == WORD_TOKEN && !has_capital(t.text, t.length) &&
                                          tokens_.leaves_unexpanded(t.text, t.length) &&
                                          TokenSource::is_plain_word(t.text, t.length)) {
            line_.take(p);
            return false;
        }
    }
    if (next_after_blanks(work_.data()) == kind) return true;
    put_back(work_.data());
    return false;
}

// condition -> "(" tokens with balanced parentheses ")"
void Parser::copy_condition() {
    Code t = next_after_blanks(work_.data());
    if (t != '(') {
        diag_.report_error("MISSING LEFT PAREN.");
        return;
    }
    out_.emit_text(work_.data());
    int depth = 1;
    for (;;) {
        t = copy_from_input(depth, 1, false);
        if (t == NO_TOKEN) t = next_on_line(work_.data());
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
void Parser::copy_statement_rest_from(Code t, int depth) {
    if (t == NO_TOKEN) t = next_on_line(work_.data());
    while (!ends_statement_rest(t, depth)) {
        if (is_continuation(t)) {
            read_past_continuation();
            if (t == '_') work_[0] = EOS;
            if (t == '(') ++depth;
        } else if (t == ')') {
            --depth;
        }
        out_.emit_text(work_.data());
        if (depth < 0) {  // after a ")"
            diag_.report_error("UNBALANCED PARENTHESES.");
            return;
        }
        t = next_rest_token(depth);
    }
}

// Whether the token t (its text in work_) ends the rest of a statement: a line end, ";", a brace
// or the end of the input, of which a brace or the end is put back, for the parser to read
// again. Parentheses left open there are reported.
bool Parser::ends_statement_rest(Code t, int depth) {
    if (t != NEWLINE && t != ';' && t != LEFT_BRACE && t != RIGHT_BRACE && t != EOF_CODE)
        return false;
    if (t == EOF_CODE) report_unexpected_eof();
    if (t == LEFT_BRACE || t == RIGHT_BRACE || t == EOF_CODE) put_back(work_.data());
    if (depth != 0) diag_.report_error("UNBALANCED PARENTHESES.");
    return true;
}

// After a continuation token the token after it is read past line ends and put back. When it is
// a blank from the line, reading it and putting back the one blank leaves the same tokens to
// come (the code after the blanks is put back either way), so the reading is left out. The token
// read ahead is kept for next_rest_token, which comes next, where can_keep says that reading it
// again gives the same token.
void Parser::read_past_continuation() {
    if (FAST_PATHS && line_.blanks_then_token_follow()) return;
    Code u;
    do u = next(ahead_.data());
    while (u == NEWLINE);
    if (u != EOF_CODE && can_keep(ahead_.data()))
        kept_ahead_ = u;
    else
        put_back(ahead_.data());
}

// The next token of a statement's rest, its text in work_: the one kept by
// read_past_continuation, or one read (by the fast path first, which follows depth).
Code Parser::next_rest_token(int& depth) {
    if (kept_ahead_ == 0) {
        Code t = copy_from_input(depth, 0, true);
        return t != NO_TOKEN ? t : next_on_line(work_.data());
    }
    Code t = kept_ahead_;
    kept_ahead_ = 0;
    int i = 0;
    do work_[static_cast<std::size_t>(i)] = ahead_[static_cast<std::size_t>(i)];
    while (ahead_[static_cast<std::size_t>(i++)] != EOS);
    return t;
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
    out_.clear_transfer();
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
