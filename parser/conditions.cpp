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

RestClass rest_class(Code c) {
    return static_cast<std::uint32_t>(c) < 128 ? REST_CLASS[static_cast<std::size_t>(c)]
                                               : RestClass::STOP;
}

// TokenReader::operator_text of each operator character, followed by "=" or not, upper-cased as
// the statement writer writes it.
struct UpperOperator {
    std::array<Code, 6> text{};
    int length = 0;
};
// The same in lower case, for the structured form, which writes the text as it comes.
template <bool upper>
constexpr std::array<std::array<UpperOperator, 2>, 128> operator_table() {
    std::array<std::array<UpperOperator, 2>, 128> t{};
    for (Code c = 0; c < 128; ++c) {
        if (!is_operator_char(c)) continue;
        for (int eq = 0; eq < 2; ++eq) {
            UpperOperator& op = t[static_cast<std::size_t>(c)][static_cast<std::size_t>(eq)];
            const Code* text = TokenReader::operator_text(c, eq != 0, op.length);
            for (int k = 0; k < op.length; ++k)
                op.text[static_cast<std::size_t>(k)] = upper ? upper_code(text[k]) : text[k];
        }
    }
    return t;
}
constexpr std::array<std::array<UpperOperator, 2>, 128> UPPER_OPERATOR = operator_table<true>();
constexpr std::array<std::array<UpperOperator, 2>, 128> LOWER_OPERATOR = operator_table<false>();

}  // namespace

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
// Each token is told as TokenReader::line_token tells it (and must agree with it and with
// read_token): its end must lie before limit when it was found at the code after it. Text that
// fits the line goes straight into the statement buffer, as emit_text puts it.
//
// After a continuation token the general loop reads the next token past line ends and puts it
// back or keeps it; that gives the same tokens only when the next one comes back as it stands: a
// blank, a number of digits only, a word without capitals that stands as it is, or a code of its
// own. So a continuation token is written provisionally: when the token after it is of another
// kind, or ends what is taken here, the statement buffer, the depth and the place are set back to
// before it, and the general loop takes over from there.
Code Parser::copy_input_tokens(const Code* s, int& depth, int stop_depth, bool in_statement) {
    bool pushed = s == nullptr;
    int d = depth;
    Code* column = out_.columns();
    int columns = out_.stmt_len();
    const DefinitionTable& defs = tokens_.definitions();  // what definition_of looks in
    Code number[NUMBER_TEXT_CAPACITY];
    // Words and operators in the case the writer gives them (see StatementWriter::keeps_case).
    const bool keep = out_.keeps_case();
    const Code* word_case = out_.case_table();
    const auto& operators = keep ? LOWER_OPERATOR : UPPER_OPERATOR;
    // A token is written after the columns in use only once it is known to fit the line: nothing
    // is written past column 72.
    for (;;) {  // one source after another: codes pushed back, the line, an expansion's result
        int limit = line_.line_limit();
        if (pushed) s = line_.pushed(limit);
        int i = 0;
        int cont_at = -1;  // where the provisional continuation token begins, or -1
        int cont_columns = 0;
        int cont_depth = 0;
        if (columns > STMT_COLUMNS) goto stop;
        for (;;) {
            Code c = s[i];
            int n = 1;  // codes of the token
            // Each token is written in its case when it fits the line, and the loop goes on.
            // Those that do not fit (none of them a continuation token in a statement, which
            // stops there, and none after a continuation token unless it stands) and based
            // numbers leave their text below, for the same effect.
            const Code* text = s + i;
            int text_length = 1;
            switch (rest_class(c)) {
                case RestClass::LETTER: {
                    n = TokenReader::word_end(s + i, 1);  // the word rule
                    // A longer word read_word reads in parts.
                    if (i + n >= limit || n >= TOKEN_CAPACITY - 2) goto stop;
                    int body_length = 0;
                    bool markers = false;
                    if (const Code* body = defs.find_text(s + i, n, body_length, markers)) {
                        // Left to the general loop after a continuation token, whose reading
                        // ahead it is. Else expanded here; the word is read where it lies, as
                        // codes taken stay where they are until a line is read or codes are
                        // pushed back, which the call does only after taking its name.
                        if (cont_at >= 0) goto stop;
                        out_.set_columns_used(columns);
                        line_.take_straight(i + n);
                        Code t = NO_TOKEN;
                        if (!tokens_.expand_word(body, body_length, markers, s + i, n, work_.data(),
                                                 TOKEN_CAPACITY, t)) {
                            depth = d;
                            return t;
                        }
                        columns = out_.stmt_len();
                        s = line_.line();
                        pushed = s == nullptr;
                        if (pushed && !line_.anything_pushed()) {
                            depth = d;
                            return NO_TOKEN;
                        }
                        goto next_source;
                    }
                    if (!TokenSource::is_plain_word(s + i, n)) goto stop;
                    if (cont_at >= 0 && has_capital(s + i, n)) goto stop;
                    if (columns + n <= STMT_COLUMNS) {
                        Code* w = column + columns + 1;
                        for (int k = 0; k < n; ++k)
                            w[k] = word_case[static_cast<std::size_t>(s[i + k])];
                        cont_at = -1;
                        columns += n;
                        i += n;
                        goto written;
                    }
                    text_length = n;
                    break;
                }
                case RestClass::DIGIT: {
                    std::uint32_t value = static_cast<std::uint32_t>(c - '0');
                    for (; is_decimal_digit(s[i + n]); ++n) value = append_digit(value, s[i + n]);
                    if (n >= TOKEN_CAPACITY - 2) goto stop;  // read_number reads it in parts
                    text_length = n;
                    if (s[i + n] == '%' && value >= 2 && value <= 36) {
                        n = TokenReader::based_number(s + i, n, value, number, text_length);
                        text = number;
                        if (i + n >= limit) goto stop;
                        if (cont_at >= 0) goto stop;  // it does not stand
                        break;
                    }
                    if (i + n >= limit) goto stop;
                    if (columns + n <= STMT_COLUMNS) {
                        Code* w = column + columns + 1;
                        for (int k = 0; k < n; ++k) w[k] = s[i + k];
                        cont_at = -1;
                        columns += n;
                        i += n;
                        goto written;
                    }
                    break;
                }
                case RestClass::BLANK:
                    while (s[i + n] == BLANK || s[i + n] == TAB) ++n;
                    if (s[i + n] == '#' || s[i + n] == NEWLINE || i + n >= limit) goto stop;
                    if (columns < STMT_COLUMNS) {
                        cont_at = -1;
                        column[++columns] = BLANK;
                        i += n;
                        continue;
                    }
                    text = &BLANK;
                    break;
                case RestClass::CLOSE:
                    if (d == stop_depth) goto stop;
                    --d;
                    [[fallthrough]];
                case RestClass::WRITE:  // no letter: written as it is
                    if (columns < STMT_COLUMNS) {
                        cont_at = -1;
                        column[++columns] = c;
                        ++i;
                        goto written;
                    }
                    break;
                case RestClass::OPEN:
                    ++d;
                    [[fallthrough]];
                case RestClass::CONTINUE:
                    // A continuation token of one code, which stands: as below.
                    if (in_statement) {
                        if (columns >= STMT_COLUMNS) {  // kept to where it can be undone
                            if (c == '(') --d;
                            goto stop;
                        }
                        cont_at = i;
                        cont_columns = columns;
                        cont_depth = c == '(' ? d - 1 : d;
                    } else {
                        if (columns >= STMT_COLUMNS) break;
                        cont_at = -1;
                    }
                    column[++columns] = c;
                    ++i;
                    goto written;
                case RestClass::OPERATOR: {
                    bool eq = s[i + 1] == '=';
                    n = eq ? 2 : 1;
                    const UpperOperator& op = operators[static_cast<std::size_t>(c)][eq ? 1U : 0U];
                    text = op.text.data();
                    text_length = op.length;
                    if (i + n >= limit) goto stop;
                    // It does not stand: as below.
                    if (cont_at >= 0) goto stop;
                    if (in_statement && continues(c)) {
                        if (columns + text_length > STMT_COLUMNS) goto stop;
                        cont_at = i;
                        cont_columns = columns;
                        cont_depth = d;
                    } else if (columns + text_length > STMT_COLUMNS) {
                        break;
                    }
                    for (int k = 0; k < text_length; ++k) column[columns + 1 + k] = text[k];
                    columns += text_length;
                    i += n;
                    goto written;
                }
                default: {
                    // A quoted string closed on this line, as read_quoted reads it with nothing
                    // continued, cut or reported; written where it lies as emit_text writes it, as
                    // the general loop does (neither the quote nor EOS, which no input holds,
                    // stands inside it).
                    if (c != '\'' && c != '"') goto stop;
                    while (i + n < limit && s[i + n] != c && s[i + n] != NEWLINE) ++n;
                    if (i + n >= limit || s[i + n] != c || n + 1 >= TOKEN_CAPACITY - 1) goto stop;
                    ++n;
                    out_.set_columns_used(columns);
                    out_.emit_quoted(s + i, n);
                    columns = out_.stmt_len();
                    cont_at = -1;
                    i += n;
                    goto written;
                }
            }
            cont_at = -1;
            if (text_length == 1 && columns < STMT_COLUMNS) {
                column[++columns] = keep ? text[0] : upper_code(text[0]);
            } else if (columns + text_length <= STMT_COLUMNS) {
                for (int k = 0; k < text_length; ++k)
                    column[columns + 1 + k] = keep ? text[k] : upper_code(text[k]);
                columns += text_length;
            } else {
                out_.set_columns_used(columns);
                out_.emit_plain(text, text_length);
                columns = out_.stmt_len();
            }
            i += n;
        written:
            // One blank before a further token, as the blank case takes it, taken here after the
            // token before it (the commonest pair) without a dispatch of its own.
            if (s[i] == BLANK && s[i + 1] != BLANK && s[i + 1] != TAB && s[i + 1] != '#' &&
                s[i + 1] != NEWLINE && i + 1 < limit && columns < STMT_COLUMNS) {
                cont_at = -1;
                column[++columns] = BLANK;
                ++i;
            }
        }
    stop:
        // A continuation token that ends the codes pushed back stands when blanks and a token
        // follow in the line, where the general loop finds them and does not read ahead.
        if (cont_at >= 0 && !(pushed && i == limit && line_.line_blanks_then_token())) {
            i = cont_at;
            columns = cont_columns;
            d = cont_depth;
        }
        out_.set_columns_used(columns);
        depth = d;
        if (pushed) {
            line_.take_pushed(i);
            if (i < limit || (s = line_.line()) == nullptr) return NO_TOKEN;
            pushed = false;
            continue;
        }
        {
            int hash = -1;
            if (int end = in_statement ? TokenReader::line_end_at(s + i, &hash) : -1; end >= 0) {
                // The line end, blanks or a comment before it: read_token gives NEWLINE.
                line_.take_through_end(s, i + end + 1, hash < 0 ? -1 : i + hash);
                return NEWLINE;
            }
        }
        line_.take(i);
        return NO_TOKEN;
    next_source:;
    }
}

Code Parser::token_on_line(Code* buf) {
    // Neither a code of its own nor a number of decimal digits is acted on by the engine or the
    // token source: next_token gives it as read_token reads it.
    if (!FAST_PATHS) return 0;
    const Code* s = line_.line();
    LineToken t;
    int p = 0;
    if (s == nullptr || !token_after_blanks(s, t, p)) return 0;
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
        int p = 0;
        if (const Code* s = line_.line(); s != nullptr && token_after_blanks(s, t, p) &&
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
