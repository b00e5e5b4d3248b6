// The main loop, keyword classification and the closing step.
#include "parser/parser.h"

#include <type_traits>

#include "base/statement_codes.h"
#include "base/token_kinds.h"

namespace pp {

namespace {

struct Keyword {
    const char* text;
    Code code;
};

constexpr Keyword KEYWORDS[] = {
    {"if", STMT_IF},
    {"else", STMT_ELSE},
    {"while", STMT_WHILE},
    {"do", STMT_DO},
    {"break", STMT_BREAK},
    {"next", STMT_NEXT},
    {"for", STMT_FOR},
    {"repeat", STMT_REPEAT},
    {"until", STMT_UNTIL},
    {"return", STMT_RETURN},
    {"string", STMT_STRING},
    {"switch", STMT_SWITCH},
    {"case", STMT_CASE},
    {"default", STMT_DEFAULT},
    // Not keywords: the words that the token source acts on (see TokenSource::is_plain_word),
    // which the fast path of classify_statement leaves to the general path.
    {FUNCTION_WORD, 0},
    {INCLUDE_WORD, 0},
};

constexpr int KEYWORD_MAX_LENGTH = 8;

constexpr int ascii_length(const char* s) {
    int n = 0;
    while (s[n] != '\0') ++n;
    return n;
}

// The first KEYWORD_MAX_LENGTH codes of a lowered word, each below 128, as one number: one code
// a byte, the first one highest. Words up to that length are told apart by it.
constexpr std::uint64_t word_key(std::uint64_t key, Code c) {
    return key << 8 | static_cast<std::uint64_t>(c);
}
constexpr std::uint64_t ascii_key(const char* s) {
    std::uint64_t key = 0;
    for (int i = 0; s[i] != '\0'; ++i) key = word_key(key, static_cast<unsigned char>(s[i]));
    return key;
}

// The words of the table with one lower-case first letter and one length up to
// KEYWORD_MAX_LENGTH (no more than two share both): their keys (0 for none) and codes, or
// STMT_OTHER where none is the word.
struct WordRow {
    std::array<std::uint64_t, 2> key{};
    std::array<Code, 2> code{STMT_OTHER, STMT_OTHER};

    constexpr Code code_of(std::uint64_t word) const {
        return word == key[0] ? code[0] : word == key[1] ? code[1] : STMT_OTHER;
    }
};
constexpr bool table_fits() {
    for (const Keyword& k : KEYWORDS) {
        int shared = 0;
        for (const Keyword& j : KEYWORDS)
            shared += j.text[0] == k.text[0] && ascii_length(j.text) == ascii_length(k.text);
        if (k.text[0] < 'a' || k.text[0] > 'z' || ascii_length(k.text) > KEYWORD_MAX_LENGTH ||
            shared > 2)
            return false;
    }
    return true;
}
static_assert(table_fits());
constexpr std::array<std::array<WordRow, KEYWORD_MAX_LENGTH + 1>, 26> WORDS_BY_START = [] {
    std::array<std::array<WordRow, KEYWORD_MAX_LENGTH + 1>, 26> t{};
    for (const Keyword& k : KEYWORDS) {
        auto& row = t[static_cast<std::size_t>(k.text[0] - 'a')]
                     [static_cast<std::size_t>(ascii_length(k.text))];
        std::size_t i = row.key[0] == 0 ? 0 : 1;
        row.key[i] = ascii_key(k.text);
        row.code[i] = k.code;
    }
    return t;
}();

// The code of the lowered word of n codes whose first one is a letter and whose key is key (see
// word_key): a keyword's, 0 for the words the token source acts on, else STMT_OTHER.
inline Code table_code(Code first, int n, std::uint64_t key) {
    std::uint32_t letter = static_cast<std::uint32_t>(first - 'a');
    if (letter >= 26 || n > KEYWORD_MAX_LENGTH) return STMT_OTHER;
    return WORDS_BY_START[letter][static_cast<std::size_t>(n)].code_of(key);
}

}  // namespace

void Parser::reset_run() {
    out_.reset();
    strings_.clear();
    in_.reset_pushback();
    increments_.reset();
    tokens_.reset();
    switches_.reset();
    stack_top_ = 1;
    stack_[1] = Entry{EOF_CODE, 0, false};
    current_label_ = 0;
    kept_ahead_ = 0;
    names_given_ = 0;
    head_depth_ = 0;
    head_record_ = 0;
    head_own_end_ = true;
    pending_else_ = 0;
    site_count_ = 0;
    from_line_ = false;
    token_word_length_ = 0;
}

Code Parser::classify_statement(Code* buf) {
    if (Code code = classify_from_line(buf); code != 0) return code;
    return classify_general(buf);
}

Code Parser::classify_general(Code* buf) {
    from_line_ = false;
    if (buf == token_.data()) token_word_length_ = 0;
    for (;;) {
        skip_blanks();
        // Where a token begins (not a line end or a comment, which the fast path passes over).
        if (Code c = in_.code_read_next(); c != NEWLINE && c != '#')
            in_.mark_statement(in_.next_column());
        long record = in_.records_read();
        Code t = next_at_statement_start(buf);
        // A token found past a line end (the end of an included file): its column is that of the
        // code after it, less its length, where that code is the line's.
        if (in_.records_read() != record && t != NEWLINE && t != EOF_CODE) {
            int after = in_.next_column();
            int length = text_length(buf);
            in_.mark_statement(after > length && (t == WORD_TOKEN || length == 1) ? after - length
                                                                                  : 0);
        }
        switch (t) {
            case NUMBER_TOKEN:
                return STMT_LABEL;
            case NEWLINE:
                // A line end read here (after an include, say): what follows may again be taken
                // by the fast path.
                if (Code code = classify_from_line(buf); code != 0) return code;
                continue;
            case '%':
                return STMT_LITERAL;
            case ';':
            case LEFT_BRACE:
            case RIGHT_BRACE:
            case EOF_CODE:
                return t;
            default:
                return statement_code(buf);
        }
    }
}

Code Parser::statement_code(const Code* word) {
    // Must agree with the fast path of classify_statement.
    std::uint64_t key = 0;
    int n = 0;
    for (; n <= KEYWORD_MAX_LENGTH && word[n] != EOS; ++n) {
        if (static_cast<std::uint32_t>(word[n]) >= 128) return STMT_OTHER;
        key = word_key(key, lower_code(word[n]));  // a word keeps its case in the structured form
    }
    Code code = table_code(lower_code(word[0]), n, key);
    return code != 0 ? code : STMT_OTHER;
}

// The fast path of classify_statement: with nothing pushed back, lines of blanks or a comment
// (each a NEWLINE token, TokenReader::line_end_at) are passed over and a first word that leaves
// the token source as it stands, or a code of its own (reads_alone), is taken, all straight from
// the lines as TokenReader::line_token tells them; the next record is read where next_char would
// read it. 0 where the general path must go on: any other first token, or the end of the file.
// The word is what next_token gives: naming no definition (MacroEngine::next_expanded_token),
// lowered, and neither function nor include (TokenSource::is_plain_word); its code is
// statement_code's. Forced inline into its callers (g++ keeps it a call otherwise): the call
// costs 2.2% more instructions on plain source.
[[gnu::always_inline]] inline Code Parser::classify_from_line(Code* buf) {
    if (!FAST_PATHS) return 0;
    for (;;) {
        const Code* s = line_.line_or_next();
        if (s == nullptr) return 0;
        int hash = -1;
        if (int end = TokenReader::line_end_at(s, &hash); end >= 0) {
            line_.take_through_end(s, end + 1, hash);
            continue;
        }
        LineToken t;
        int p = 0;
        if (!token_after_blanks(s, t, p) || t.kind != WORD_TOKEN) {
            if (line_class(s[p]) != LineClass::ALONE) {
                line_.take(p);
                return 0;
            }
            // A code of its own, which read_token takes alone and reads again the same (see
            // can_keep); its code as classify_general gives it.
            Code c = s[p];
            buf[0] = c;
            buf[1] = EOS;
            in_.mark_statement(in_.column_at(s + p));
            line_.take(p + 1);
            from_line_ = true;
            word_as_read_ = true;
            if (buf == token_.data()) token_word_length_ = 0;
            if (c == ';' || c == LEFT_BRACE || c == RIGHT_BRACE) return c;
            return c == '%' ? STMT_LITERAL : STMT_OTHER;
        }
        // The word lowered with its key (see word_key); capitals tells whether lowering changed
        // it. Its codes are below 128, and it fits buf: a line holds fewer codes than a token.
        static_assert(MAX_LINE_COLUMNS < TOKEN_CAPACITY - 2);
        int n = t.length;
        Code capitals = 0;
        std::uint64_t key = 0;
        // The structured form keeps the word as written, as the token source gives it then.
        auto take_word = [&](auto keep_case) {
            for (int i = 0; i < n; ++i) {
                Code lowered = lower_code(t.text[i]);
                buf[i] = keep_case ? t.text[i] : lowered;
                capitals |= t.text[i] ^ lowered;
                key = word_key(key, lowered);
            }
        };
        if (structured_)
            take_word(std::true_type{});
        else
            take_word(std::false_type{});
        Code code = table_code(lower_code(buf[0]), n, key);
        if (code == 0 || !tokens_.leaves_unexpanded(t.text, n)) {
            line_.take(p);
            return 0;
        }
        buf[n] = EOS;
        in_.mark_statement(in_.column_at(s + p));
        line_.take(p + n);
        from_line_ = true;
        if (buf == token_.data()) token_word_length_ = n;
        // Read again from its lowered text it is the same word when nothing was lowered.
        word_as_read_ = capitals == 0 || structured_;
        return code;
    }
}

void Parser::push(Code kind, long label, bool has_clause) {
    if (stack_top_ >= CONSTRUCT_STACK_CAPACITY) diag_.report_fatal("STACK OVERFLOW IN PARSER.");
    Entry& e = stack_[++stack_top_];
    e = Entry{kind, label, has_clause};
    e.depth = head_depth_;  // the structured form's (see structured.cpp)
    e.head = head_record_;
    e.own_end = head_own_end_;
    e.place = src_.statement_place();
    head_own_end_ = true;
    head_record_ = 0;
}

void Parser::report_unexpected_eof() {
    if (diag_.wants_notes()) {
        for (int i = stack_top_; i > 1; --i) {
            const Entry& e = stack_[i];
            const char* what = "statement label";
            switch (e.kind) {
                case LEFT_BRACE:
                    what = "{";
                    break;
                case STMT_IF:
                    what = "if";
                    break;
                case STMT_ELSE:
                    what = "else";
                    break;
                case STMT_WHILE:
                    what = "while";
                    break;
                case STMT_FOR:
                    what = "for";
                    break;
                case STMT_REPEAT:
                    what = "repeat";
                    break;
                case STMT_DO:
                    what = "do";
                    break;
                case STMT_SWITCH:
                    what = "switch";
                    break;
                default:
                    break;
            }
            diag_.add_note_at(e.place, "'", what, "' opened here is not closed");
        }
    }
    diag_.report_error("UNEXPECTED EOF.", Diagnostics::NO_COLUMN);
}

bool Parser::can_keep(const Code* text) const {
    if (!FAST_PATHS) return false;
    if (in_.pushback_count() + text_length(text) > PUSHBACK_CAPACITY) return false;
    if (tokens_.word_as_read(text)) return true;
    return text[1] == EOS && reads_alone(text[0]);
}

// Forced inline into the dispatch loop (g++ keeps it a call otherwise): the call costs 1.5% more
// instructions on plain source.
[[gnu::always_inline]] inline Code Parser::closing_step() {
    Code look = classify_from_line(token_.data());
    if (look == 0) look = classify_general(token_.data());
    // The token read ahead is kept in token_ for the dispatch loop, which reads it next, instead
    // of being put back and read again, where can_keep says that gives the same token and
    // statement code. An until kept there and taken by a repeat that close_constructs closes is
    // used up there (see close_repeat), before close_constructs reads anything else.
    bool kept = from_line_ ? word_as_read_ : can_keep(token_.data());
    if (!kept) put_back(token_.data());
    Lookahead ahead(look, kept);
    // Where close_constructs would stop at once: the bottom marker, a brace or a switch on top.
    Code top = stack_[stack_top_].kind;
    if (stack_top_ != 1 && top != LEFT_BRACE && top != STMT_SWITCH) close_constructs(ahead);
    return ahead.kept_code();
}

// "}" of a brace block or a switch; anything else on top of the stack has no brace to close
void Parser::close_brace() {
    Entry& top = stack_[stack_top_];
    if (top.kind == LEFT_BRACE) {
        --stack_top_;
    } else if (top.kind == STMT_SWITCH) {
        close_switch(top.label);
        --stack_top_;
    } else {
        diag_.report_error("ILLEGAL RIGHT BRACE.");
    }
}

long Parser::innermost_switch_label() const {
    int i = stack_top_;
    while (i > 1 && stack_[i].kind != STMT_SWITCH) --i;
    return i > 1 ? stack_[i].label : 0;
}

void Parser::parse_source() {
    reset_run();
    Code kept = 0;  // statement code of the token that closing_step kept in token_, or 0
    for (;;) {
        Code code = kept != 0 ? kept : classify_statement(token_.data());
        kept = 0;
        if (code == EOF_CODE) break;
        bool chain = false;  // the structured form: an if written as "else if"
        if (pending_else_ != 0) {
            chain = code == STMT_IF;
            write_pending_else(chain);
        }
        out_.begin_source_statement();
        // The statements that complete themselves go on to the closing step after the switch;
        // those that open a construct or wait for a statement of their own go round at once.
        if (code == STMT_OTHER) {  // the commonest statement, before the switch's tests
            copy_statement(token_.data(), token_word_length_);
        } else {
            switch (code) {
                case STMT_IF:
                    if (structured_)
                        structured_if();
                    else
                        current_label_ = gen_if();
                    push(code, current_label_);
                    stack_[stack_top_].chained = chain;
                    continue;
                case STMT_ELSE:
                    // A stray else is reported and dropped: what follows it is an ordinary
                    // statement, with no construct of its own to close.
                    if (stack_[stack_top_].kind != STMT_IF) {
                        diag_.report_error("ILLEGAL ELSE.");
                        continue;
                    }
                    if (structured_) {
                        // Its line is written when the next statement shows whether it is an
                        // "else if".
                        head_depth_ = stack_[stack_top_].depth;
                        head_own_end_ = !stack_[stack_top_].chained;
                        pending_else_ = stack_top_ + 1;
                    } else {
                        gen_else(stack_[stack_top_].label);
                    }
                    push(code, current_label_);
                    continue;
                case STMT_WHILE:
                    if (structured_)
                        structured_while();
                    else
                        current_label_ = gen_while();
                    push(code, current_label_);
                    continue;
                case STMT_REPEAT:
                    if (structured_)
                        structured_repeat();
                    else
                        current_label_ = gen_repeat();
                    push(code, current_label_);
                    continue;
                case STMT_DO:
                    if (structured_)
                        structured_do();
                    else
                        current_label_ = gen_do();
                    push(code, current_label_);
                    continue;
                case STMT_FOR: {
                    bool has_clause = false;
                    current_label_ = gen_for(has_clause);
                    push(code, current_label_, has_clause);
                    continue;
                }
                case STMT_SWITCH:
                    if (structured_)
                        structured_switch();
                    else
                        current_label_ = gen_switch();
                    push(code, current_label_);
                    continue;
                case STMT_LABEL:
                    out_.check_user_label(token_.data());
                    push(code, current_label_);
                    continue;
                case LEFT_BRACE:
                    push(code, current_label_);
                    continue;
                case STMT_CASE:
                case STMT_DEFAULT:
                    if (long label = innermost_switch_label(); label != 0)
                        gen_case(label, code);
                    else
                        diag_.report_error("ILLEGAL CASE OR DEFAULT.");
                    continue;
                case STMT_LITERAL:
                    copy_literal_line();
                    break;
                case RIGHT_BRACE:
                    close_brace();
                    break;
                case STMT_BREAK:
                case STMT_NEXT:
                    gen_break_next(code);
                    break;
                case STMT_RETURN:
                    gen_return();
                    break;
                case STMT_STRING:
                    gen_string();
                    break;
                default:  // ";" and until: nothing to write
                    break;
            }
        }
        if (structured_ && out_.holding_records() && out_.held_room() < HELD_OUTPUT_MARGIN)
            after_statement_held();
        kept = closing_step();
    }
    if (structured_) finish_structured();
    if (stack_top_ != 1) report_unexpected_eof();
}

void Parser::close_constructs(Lookahead& look) {
    // An until closing a repeat uses up its condition; the next statement is read as the new
    // lookahead only when an entry below asks for it (an if waiting for else, another repeat).
    while (stack_top_ > 1) {
        const Entry& top = stack_[stack_top_];
        if (look.stale() && (top.kind == STMT_IF || top.kind == STMT_REPEAT)) {
            look.read_again(classify_statement(look_.data()));
            put_back(look_.data());
        }
        if (structured_ && top.kind != LEFT_BRACE && top.kind != STMT_SWITCH) {
            if (top.kind == STMT_IF && look.code() == STMT_ELSE) return;
            structured_close(top, look);
            --stack_top_;
            continue;
        }
        switch (top.kind) {
            case LEFT_BRACE:
            case STMT_SWITCH:
                return;
            case STMT_IF:
                if (look.code() == STMT_ELSE) return;
                close_if(top.label);
                break;
            case STMT_ELSE:
                close_else();
                break;
            case STMT_DO:
                close_do(top.label);
                break;
            case STMT_WHILE:
                close_while(top.label);
                break;
            case STMT_FOR:
                close_for(top.label, top.has_clause);
                break;
            case STMT_REPEAT:
                close_repeat(top.label, look);
                break;
            default:
                break;  // STMT_LABEL: nothing to write
        }
        --stack_top_;
    }
}

}  // namespace pp
