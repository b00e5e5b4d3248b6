// The main loop, keyword classification and the closing step.
#include "parser/parser.h"

namespace pp {

namespace {

struct Keyword {
    const char* text;
    Code code;
};

// Compared in this order.
constexpr Keyword KEYWORDS[] = {
    {"if", STMT_IF},         {"else", STMT_ELSE},       {"while", STMT_WHILE},
    {"do", STMT_DO},         {"break", STMT_BREAK},     {"next", STMT_NEXT},
    {"for", STMT_FOR},       {"repeat", STMT_REPEAT},   {"until", STMT_UNTIL},
    {"return", STMT_RETURN}, {"string", STMT_STRING},   {"switch", STMT_SWITCH},
    {"case", STMT_CASE},     {"default", STMT_DEFAULT},
};

constexpr int KEYWORD_COUNT = static_cast<int>(std::size(KEYWORDS));

// For each first code, the keywords that begin with it, in the order of the table: their
// indexes, ended by -1 (no two keywords share more than two first letters).
constexpr std::array<std::array<signed char, 3>, 128> KEYWORDS_BY_START = [] {
    std::array<std::array<signed char, 3>, 128> t{};
    for (auto& row : t) row = {-1, -1, -1};
    for (int i = 0; i < KEYWORD_COUNT; ++i) {
        auto& row = t[static_cast<unsigned char>(KEYWORDS[i].text[0])];
        int k = 0;
        while (row[static_cast<std::size_t>(k)] >= 0) ++k;
        row[static_cast<std::size_t>(k)] = static_cast<signed char>(i);
    }
    return t;
}();

}  // namespace

void Parser::reset_run() {
    src_.reset_run();
    out_.reset();
    strings_.clear();
    in_.reset_pushback();
    increments_.reset();
    tokens_.reset();
    switches_.reset();
    stack_top_ = 1;
    stack_[1] = Entry{EOF_CODE, 0, false};
    current_label_ = 0;
    kept_look_ = 0;
    kept_ahead_ = 0;
    from_line_ = false;
}

Code Parser::classify_statement(Code* buf) {
    if (kept_look_ != 0) {
        // The token kept by closing_step, as reading it again would give it (see there).
        Code look = kept_look_;
        kept_look_ = 0;
        int i = 0;
        do buf[i] = look_[static_cast<std::size_t>(i)];
        while (look_[static_cast<std::size_t>(i++)] != EOS);
        return look;
    }
    if (Code code = classify_from_line(buf); code != 0) return code;
    from_line_ = false;
    for (;;) {
        skip_blanks();
        Code t = next(buf);
        switch (t) {
            case NUMBER_TOKEN:
                return STMT_LABEL;
            case NEWLINE:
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
    // A word is compared only with the keywords that begin with its first code.
    if (word[0] < 0 || word[0] >= 128) return STMT_OTHER;
    const auto& row = KEYWORDS_BY_START[static_cast<std::size_t>(word[0])];
    if (row[0] < 0) return STMT_OTHER;
    for (std::size_t k = 0; k < row.size() && row[k] >= 0; ++k)
        if (text_equals(word, KEYWORDS[row[k]].text)) return KEYWORDS[row[k]].code;
    return STMT_OTHER;
}

// The fast path of classify_statement: with nothing pushed back, lines of blanks or a comment
// (each a NEWLINE token) are passed over and a first word that leaves the token source as it
// stands is taken, all straight from the lines; the next record is read where next_char would
// read it. 0 where the general path must go on: any other first token, or the end of the file.
Code Parser::classify_from_line(Code* buf) {
    if (src_.file_level < 1) return 0;
    for (;;) {
        const Code* s = in_.unread_line();
        if (s == nullptr) {
            if (in_.pushback_count() != 0 || !in_.read_next_line(src_.current_slot())) return 0;
            s = in_.unread_line();
        }
        int p = 0;
        while (s[p] == BLANK || s[p] == TAB) ++p;
        if (s[p] == '#' || s[p] == NEWLINE) {
            while (s[p] != NEWLINE) ++p;
            in_.take_line_end(p + 1);
            continue;
        }
        if (line_class(s[p]) != LineClass::LETTER) {
            in_.take_line_codes(p);
            return 0;
        }
        int n = 1;
        while (in_word(s[p + n])) ++n;
        if (!tokens_.passes_as_word(s + p, n, false)) {
            in_.take_line_codes(p);
            return 0;
        }
        // The word as the engine delivers it, lowered; read again from that text it is the
        // same word when nothing was lowered.
        bool lowered = false;
        for (int i = 0; i < n; ++i) {
            Code c = s[p + i];
            lowered |= c != lower_code(c);
            buf[i] = lower_code(c);
        }
        buf[n] = EOS;
        in_.take_line_codes(p + n);
        from_line_ = true;
        word_as_read_ = !lowered;
        return statement_code(buf);
    }
}

void Parser::push(Code kind, long label, bool has_clause) {
    if (stack_top_ >= CONSTRUCT_STACK_CAPACITY) diag_.report_fatal("STACK OVERFLOW IN PARSER.");
    stack_[++stack_top_] = Entry{kind, label, has_clause};
}

bool Parser::can_keep(const Code* text) const {
    if (in_.pushback_count() + text_length(text) > PUSHBACK_CAPACITY) return false;
    if (tokens_.word_as_read(text)) return true;
    return text[1] == EOS && reads_alone(text[0]);
}

void Parser::closing_step() {
    Code look = classify_statement(look_.data());
    // The token read ahead is kept for the next classify_statement instead of being put back and
    // read again, where can_keep says that gives the same token and statement code. Only an
    // until makes close_constructs read the input; the general path is then taken.
    if (look != STMT_UNTIL && (from_line_ ? word_as_read_ : can_keep(look_.data()))) {
        kept_look_ = look;
        close_constructs(look);
        return;
    }
    put_back(look_.data());
    close_constructs(look);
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
    for (;;) {
        Code code = classify_statement(token_.data());
        if (code == EOF_CODE) break;
        out_.begin_source_statement();
        switch (code) {
            case STMT_IF:
                current_label_ = gen_if();
                push(code, current_label_);
                break;
            case STMT_ELSE:
                if (stack_[stack_top_].kind == STMT_IF)
                    gen_else(stack_[stack_top_].label);
                else
                    diag_.report_error("ILLEGAL ELSE.");
                push(code, current_label_);
                break;
            case STMT_WHILE:
                current_label_ = gen_while();
                push(code, current_label_);
                break;
            case STMT_REPEAT:
                current_label_ = gen_repeat();
                push(code, current_label_);
                break;
            case STMT_DO:
                current_label_ = gen_do();
                push(code, current_label_);
                break;
            case STMT_FOR: {
                bool has_clause = false;
                current_label_ = gen_for(has_clause);
                push(code, current_label_, has_clause);
                break;
            }
            case STMT_SWITCH:
                current_label_ = gen_switch();
                push(code, current_label_);
                break;
            case STMT_LABEL:
                out_.check_user_label(token_.data());
                push(code, current_label_);
                break;
            case LEFT_BRACE:
                push(code, current_label_);
                break;
            case STMT_CASE:
            case STMT_DEFAULT:
                if (long label = innermost_switch_label(); label != 0)
                    gen_case(label, code);
                else
                    diag_.report_error("ILLEGAL CASE OR DEFAULT.");
                break;
            case STMT_LITERAL:
                copy_literal_line();
                closing_step();
                break;
            case RIGHT_BRACE:
                close_brace();
                closing_step();
                break;
            case STMT_BREAK:
            case STMT_NEXT:
                gen_break_next(code);
                closing_step();
                break;
            case STMT_RETURN:
                gen_return();
                closing_step();
                break;
            case STMT_STRING:
                gen_string();
                closing_step();
                break;
            case ';':
            case STMT_UNTIL:
                closing_step();
                break;
            default:  // STMT_OTHER
                copy_statement(token_.data());
                closing_step();
                break;
        }
    }
    if (stack_top_ != 1) diag_.report_error("UNEXPECTED EOF.");
}

void Parser::close_constructs(Code look) {
    // An until closing a repeat uses up its condition; the next statement is read as the new
    // lookahead only when an entry below asks for it (an if waiting for else, another repeat).
    bool stale = false;
    while (stack_top_ > 1) {
        const Entry& top = stack_[stack_top_];
        if (stale && (top.kind == STMT_IF || top.kind == STMT_REPEAT)) {
            look = classify_statement(look_.data());
            put_back(look_.data());
            stale = false;
        }
        switch (top.kind) {
            case LEFT_BRACE:
            case STMT_SWITCH:
                return;
            case STMT_IF:
                if (look == STMT_ELSE) return;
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
                stale = look == STMT_UNTIL;
                break;
            default:
                break;  // STMT_LABEL: nothing to write
        }
        --stack_top_;
    }
}

}  // namespace pp
