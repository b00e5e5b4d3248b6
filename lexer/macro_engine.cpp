// Collecting macro calls and substituting their arguments.
#include "lexer/macro_engine.h"

namespace pp {

namespace {

const Code EMPTY_TEXT[] = {EOS};
const Code EMPTY_ARGUMENTS[] = {'(', ')', EOS};

bool is_digit(Code c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool MacroEngine::lower_token(Code* token) {
    bool unchanged = true;
    for (; *token != EOS; ++token)
        if (*token >= 'A' && *token <= 'Z') {
            *token += 32;
            unchanged = false;
        }
    return unchanged;
}

bool MacroEngine::takes_arguments(const Code* d) {
    const Builtin* b = find_builtin(d[0]);
    if (b != nullptr && b->evaluate != nullptr) return true;
    for (int i = 0; d[i] != EOS; ++i)
        if (d[i] == '$' && is_digit(d[i + 1]) && !is_digit(d[i + 2])) return true;
    return false;
}

void MacroEngine::count_expansion() {
    if (budget_record_ != in_.records_read()) {
        budget_record_ = in_.records_read();
        expansions_ = 0;
    }
    if (++expansions_ > MAX_EXPANSIONS) diag_.report_fatal("TOO MANY MACRO EXPANSIONS.");
}

void MacroEngine::append_code(Code c) {
    if (eval_next_ > EVAL_STACK_CAPACITY) diag_.report_fatal("EVALUATION STACK OVERFLOW.");
    eval_stack_[eval_next_++] = c;
}

void MacroEngine::append_text(const Code* s) {
    for (; *s != EOS; ++s) append_code(*s);
}

void MacroEngine::open_entry() {
    if (arg_next_ > ARG_STACK_CAPACITY) diag_.report_fatal("ARG STACK OVERFLOW.");
    arg_stack_[arg_next_++] = eval_next_;
}

const Code* MacroEngine::argument(int first, int last, int k) const {
    int slot = first + 1 + k;
    if (slot > last) return EMPTY_TEXT;
    return &eval_stack_[arg_stack_[slot]];
}

Code MacroEngine::expand_from(Code t, Code* buf, int capacity, int slot) {
    for (;; t = reader_.read_token(buf, capacity, slot)) {
        if (t == EOF_CODE) return EOF_CODE;  // a call still collecting is dropped
        if (t == WORD_TOKEN) {
            if (defs_.find_definition(buf, reader_.token_length(), definition_.data(),
                                      DEFINITION_CAPACITY)) {
                Code code = definition_[0];
                if (code == DEFINE_CODE) {
                    count_expansion();
                    define_.getdef(buf, capacity, definition_.data(), DEFINITION_CAPACITY, slot);
                    defs_.install_definition(buf, definition_.data());
                } else if (code == IFDEF_CODE || code == IFNOTDEF_CODE) {
                    count_expansion();
                    define_.getdef(buf, capacity, definition_.data(), DEFINITION_CAPACITY, slot);
                    if (defs_.is_defined(buf) == (code == IFDEF_CODE))
                        in_.put_back_text(definition_.data());
                } else {
                    open_call(buf, capacity, slot);
                }
                continue;
            }
            if (call_depth_ == 0) {
                lower_token(buf);
                return WORD_TOKEN;
            }
            append_text(buf);
            continue;
        }
        if (t == LITERAL_OPEN_TOKEN) {
            // A quoted stretch: collected as it stands, without its outermost marks.
            int nesting = 1;
            for (;;) {
                Code u = reader_.read_token(buf, capacity, slot);
                if (u == EOF_CODE) diag_.report_fatal("EOF IN STRING.");
                if (u == LITERAL_OPEN_TOKEN) ++nesting;
                if (u == LITERAL_CLOSE_TOKEN && --nesting == 0) break;
                append_text(buf);
            }
            continue;
        }
        if (call_depth_ == 0) return t;
        int& depth = paren_depth_[call_depth_];
        if (t == '(') {
            if (depth > 0) append_text(buf);
            ++depth;
        } else if (t == ')' && depth > 0) {
            if (--depth > 0) {
                append_text(buf);
                continue;
            }
            append_code(EOS);
            int first = call_stack_[call_depth_];
            evaluate_call(first, arg_next_ - 1);
            arg_next_ = first;
            eval_next_ = arg_stack_[first];
            --call_depth_;
        } else if (t == ',' && depth == 1) {
            append_code(EOS);
            open_entry();
        } else {
            append_text(buf);
        }
    }
}

void MacroEngine::open_call(Code* buf, int capacity, int slot) {
    if (call_depth_ >= CALL_STACK_CAPACITY) diag_.report_fatal("CALL STACK OVERFLOW.");
    ++call_depth_;
    call_stack_[call_depth_] = arg_next_;
    open_entry();
    append_text(definition_.data());
    append_code(EOS);
    open_entry();
    append_text(buf);
    append_code(EOS);
    open_entry();
    // A call without a "(" right after its name, or whose body uses no argument, gets an empty
    // argument list; what followed the name stays in the input after the expansion.
    bool paren = reader_.read_token(buf, capacity, slot) == '(';
    in_.put_back_text(buf);
    const Code* d = &eval_stack_[arg_stack_[call_stack_[call_depth_]]];
    if (!paren || !takes_arguments(d)) in_.put_back_text(EMPTY_ARGUMENTS);
    paren_depth_[call_depth_] = 0;
}

void MacroEngine::evaluate_call(int first, int last) {
    count_expansion();
    const Code* d = &eval_stack_[arg_stack_[first]];
    int n = last - first - 1;
    if (const Builtin* b = find_builtin(d[0]); b != nullptr && b->evaluate != nullptr) {
        (this->*b->evaluate)(first, last);
        return;
    }
    // Push the body back from its end, each marker-digit pair replaced by its argument.
    int k = text_length(d);
    while (k >= 2) {
        if (d[k - 2] != '$') {
            in_.put_back_char(d[k - 1]);
            --k;
            continue;
        }
        if (is_digit(d[k - 1]) && d[k - 1] - '0' <= n)
            in_.put_back_text(argument(first, last, d[k - 1] - '0'));
        k -= 2;
    }
    if (k == 1) in_.put_back_char(d[0]);
}

}  // namespace pp
