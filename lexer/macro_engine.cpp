// Collecting macro calls and substituting their arguments.
#include "lexer/macro_engine.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "base/numbers.h"
#include "base/token_kinds.h"
#include "lexer/builtin_codes.h"

namespace pp {

namespace {

const Code EMPTY_TEXT[] = {EOS};
const Code EMPTY_ARGUMENTS[] = {'(', ')'};
constexpr int EMPTY_ARGUMENTS_LENGTH = 2;

// The codes that read alone (LineClass::ALONE) that a collecting call only appends: all but "(",
// ")" and ",".
constexpr std::array<bool, 128> ONLY_APPENDED = [] {
    std::array<bool, 128> t{};
    for (Code c = 0; c < 128; ++c) t[static_cast<std::size_t>(c)] = reads_alone(c);
    t['('] = t[')'] = t[','] = false;
    return t;
}();
inline bool only_appended(Code c) {
    return static_cast<std::uint32_t>(c) < 128 && ONLY_APPENDED[static_cast<std::size_t>(c)];
}

}  // namespace

bool MacroEngine::lower_token(Code* token) {
    bool unchanged = true;
    for (; *token != EOS; ++token)
        if (*token != lower_code(*token)) {
            *token = lower_code(*token);
            unchanged = false;
        }
    return unchanged;
}

bool MacroEngine::takes_arguments(const Code* d) {
    return takes_arguments(d[0], DefinitionTable::has_markers(d));
}

bool MacroEngine::takes_arguments(Code first, bool markers) {
    if (markers) return true;
    const Builtin* b = find_builtin(first);
    return b != nullptr && b->evaluate != nullptr;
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

// append_text for n codes with no EOS among them. When they all fit: one test of the room and a
// copy (a block copy for longer runs, most tokens being a code or two); else code by code
// through append_code, so that the overflow is reported at the same code.
inline void MacroEngine::append_run(const Code* s, int n) {
    if (eval_next_ + n - 1 <= EVAL_STACK_CAPACITY) {
        Code* to = eval_stack_.data() + eval_next_;
        if (n <= 4)
            for (int i = 0; i < n; ++i) to[i] = s[i];
        else
            std::memcpy(to, s, sizeof(Code) * static_cast<std::size_t>(n));
        eval_next_ += n;
        return;
    }
    for (int i = 0; i < n; ++i) append_code(s[i]);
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

int MacroEngine::argument_length(int first, int last, int k) const {
    int slot = first + 1 + k;
    if (slot > last) return 0;
    int end = slot < last ? arg_stack_[slot + 1] : eval_next_;
    return end - 1 - arg_stack_[slot];
}

// The fast path of the argument collection below: while a call collects, the tokens that the
// loop would only append (words that name no definition, numbers, blanks, operators, codes of
// their own, and parentheses inside the arguments) are taken straight from the codes pushed back
// and then from the line, and appended as the loop appends them; so is a "," that ends an
// argument, with what the loop does for it. It stops at the ")" that closes the call, which it
// takes, and before a token the loop must see itself: a defined word, "$(", a quote, a line end,
// a token whose end lies past the codes pushed back, or one that would not fit buf (capacity
// codes) with room to spare.
// The one rule for "(", ")" and "," in a call, for expand_from and collect_straight alike;
// inline, as it runs for every token of every argument.
[[gnu::always_inline]] inline bool MacroEngine::collect_token(Code kind, const Code* text,
                                                              int length) {
    int& depth = paren_depth_[call_depth_];
    if (kind == '(') {
        if (depth++ > 0) append_run(text, length);
    } else if (kind == ')' && depth > 0) {
        if (depth == 1) return true;
        --depth;
        append_run(text, length);
    } else if (kind == ',' && depth == 1) {
        append_code(EOS);
        open_entry();
    } else {
        append_run(text, length);
    }
    return false;
}

bool MacroEngine::collect_straight(int capacity) {
    for (;;) {
        int limit = 0;
        const Code* s = in_.straight_codes(limit);
        // No token fits a smaller buffer with room to spare.
        if (s == nullptr || capacity < 4) return false;
        int used = 0;
        LineToken t;
        for (;;) {
            // A code that reads alone is a token of one code, and the loop appends every such
            // token but "(", ")" and ",": a run of those is appended in one piece, and the three
            // go to collect_token without the tests a longer token needs. The work per code stays
            // small when a recursive call hands long arguments on from one expansion to the next.
            // Neither this nor the run below reaches limit: the codes pushed back are followed by
            // an EOS, a line's codes end with its NEWLINE.
            if (line_class(s[used]) == LineClass::ALONE) {
                int run = used;
                while (only_appended(s[run])) ++run;
                if (run > used) {
                    append_run(s + used, run - used);
                    used = run;
                    continue;
                }
                if (collect_token(s[used], s + used, 1)) {
                    in_.take_straight(used + 1);
                    return true;
                }
                ++used;
                continue;
            }
            if (!TokenReader::line_token(s + used, t, number_.data()) ||
                used + t.length + t.reads_on > limit || t.length + 3 > capacity ||
                t.text_length + 3 > capacity)
                break;
            if (t.kind == WORD_TOKEN && defs_.is_defined(t.text, t.text_length)) break;
            if (collect_token(t.kind, t.text, t.text_length)) {
                // The ")" that closes the call: taken, and left to expand_from to act on.
                in_.take_straight(used + 1);
                return true;
            }
            used += t.length;
        }
        bool pushed = in_.pushback_count() > 0;
        in_.take_straight(used);
        if (!pushed || used < limit) return false;
    }
}

Code MacroEngine::expand_from(Code t, Code* buf, int capacity, int slot, bool until_closed) {
    for (;; t = next_raw_token(buf, capacity, slot)) {
        if (t == EOF_CODE) return EOF_CODE;  // a call still collecting is dropped
        if (t == WORD_TOKEN) {
            int body_length = 0;
            bool markers = false;
            if (const Code* body =
                    defs_.find_text(buf, reader_.token_length(), body_length, markers)) {
                act_on_definition(body, body_length, markers, buf, buf, capacity, slot);
                continue;
            }
            if (call_depth_ == 0) {
                if (!keep_case_) lower_token(buf);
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
        // A ")" from collect_straight, which closes the call, leaves buf as it was: its text is
        // not used.
        if (collect_token(t, buf, reader_.token_length())) {
            close_call();
            if (until_closed && call_depth_ == 0) return ')';
        }
    }
}

// The definition is read where the table keeps it and copied once, onto the evaluation stack,
// as find_definition would give it (at most DEFINITION_CAPACITY-1 codes).
void MacroEngine::act_on_definition(const Code* body, int body_length, bool markers,
                                    const Code* name, Code* buf, int capacity, int slot) {
    Code code = body[0];
    if (code == DEFINE_CODE) {
        count_expansion();
        define_.getdef(buf, capacity, definition_.data(), DEFINITION_CAPACITY, slot);
        defs_.install_definition(buf, definition_.data());
    } else if (code == IFDEF_CODE || code == IFNOTDEF_CODE) {
        count_expansion();
        define_.getdef(buf, capacity, definition_.data(), DEFINITION_CAPACITY, slot);
        if (defs_.is_defined(buf) == (code == IFDEF_CODE)) in_.put_back_text(definition_.data());
    } else {
        open_call(body,
                  body_length < DEFINITION_CAPACITY - 1 ? body_length : DEFINITION_CAPACITY - 1,
                  markers, name, buf, capacity, slot);
    }
}

// push_call and put_back_following are forced into open_call, their one caller (g++ keeps them
// out of line otherwise): calls of their own cost 2% more instructions on macro-heavy source.
[[gnu::always_inline]] inline void MacroEngine::push_call(const Code* body, int body_length,
                                                          const Code* name) {
    if (call_depth_ >= CALL_STACK_CAPACITY) diag_.report_fatal("CALL STACK OVERFLOW.");
    ++call_depth_;
    call_stack_[call_depth_] = arg_next_;
    open_entry();
    append_run(body, body_length);
    append_code(EOS);
    open_entry();
    append_run(name, reader_.token_length());
    append_code(EOS);
    open_entry();
}

// The token as TokenReader::line_token tells it from the codes read next, when it decides the
// token there and read_token would report nothing: taken, then what read_token puts back (the
// code it reads one too far, when that is no line end) and the token's text go back, as
// read_token and put_back_text do it.
[[gnu::always_inline]] inline bool MacroEngine::put_back_following(Code* buf, int capacity,
                                                                   int slot, bool& in_place) {
    if constexpr (FAST_PATHS) {
        int limit = 0;
        LineToken t;
        if (const Code* s = in_.straight_codes(limit);
            s != nullptr && TokenReader::line_token(s, t, number_.data()) &&
            t.length + t.reads_on <= limit && t.length + 3 <= capacity &&
            t.text_length + 3 <= capacity && (t.reads_on == 0 || s[t.length] != NEWLINE)) {
            if (t.kind == '(') {
                in_place = true;  // read next from where it lies, as if put back
                return true;
            }
            Code after = s[t.length];
            in_.take_straight(t.length + t.reads_on);
            if (t.reads_on == 1) in_.put_back_char(after);
            in_.put_back_run(t.text, t.text_length);
            return false;
        }
    }
    bool paren = reader_.read_token(buf, capacity, slot) == '(';
    in_.put_back_text(buf);
    return paren;
}

bool MacroEngine::expansion_over() const {
    // The expansion is over once a code below its text is read: one pushed back before it, or
    // one of the line (which moves the line's position). Its last token just read still belongs
    // to it. A fresh call with no call collecting was dropped (the input ended inside its
    // arguments).
    return call_fresh_ || in_.pushback_count() < expansion_floor_ ||
           in_.records_read() != expansion_record_ ||
           in_.line_position() != expansion_line_position_;
}

void MacroEngine::note_call(const Code* body) {
    // A name read from the text of an expansion still being read: a call inside it.
    if (expanding_ && !expansion_over()) return;
    // Read from the line, the name ends just before the code read next there.
    int length = reader_.token_length();
    int after = in_.next_column();
    if (after <= length) return;  // from text pushed back
    expanding_ = true;
    call_fresh_ = true;
    call_body_ = body;
    call_level_ = src_.record_level();
    call_line_ = src_.line_count(call_level_);
    call_column_ = after - length;
}

bool MacroEngine::expansion(SourcePlace& call, std::string_view& name) {
    if (!expanding_) return false;
    if (call_depth_ == 0 && expansion_over()) {
        expanding_ = false;
        call_fresh_ = false;
        return false;
    }
    call = src_.place_of_level(call_level_, call_line_, call_column_);
    int length = 0;
    const Code* n = defs_.name_of_text(call_body_, length);
    if (length > CALL_NAME_CAPACITY) length = CALL_NAME_CAPACITY;
    for (int i = 0; i < length; ++i) call_name_[static_cast<std::size_t>(i)] = to_external(n[i]);
    name = {call_name_.data(), static_cast<std::size_t>(length)};
    return true;
}

void MacroEngine::open_call(const Code* body, int body_length, bool markers, const Code* name,
                            Code* buf, int capacity, int slot) {
    if (call_depth_ == 0) note_call(body);
    push_call(body, body_length, name);
    // A call without a "(" right after its name, or whose body uses no argument, gets an empty
    // argument list; what followed the name stays in the input, under the expansion.
    bool in_place = false;
    bool paren = put_back_following(buf, capacity, slot, in_place);
    paren_depth_[call_depth_] = 0;
    if (paren && takes_arguments(body[0], markers)) return;  // the "(" read next opens the list
    if (in_place) {
        in_.take_straight(1);
        in_.put_back_char('(');
    }
    // The empty argument list "()" that the loop would read back at once and close the call
    // with: the call is closed here instead, as that ")" closes it, when the two codes would fit
    // on the push-back stack (else they go back, for its overflow to be reported).
    if (!FAST_PATHS || in_.pushback_count() + 2 > PUSHBACK_CAPACITY) {
        in_.put_back_run(EMPTY_ARGUMENTS, EMPTY_ARGUMENTS_LENGTH);
        return;
    }
    close_call();
}

void MacroEngine::close_call() {
    append_code(EOS);
    int first = call_stack_[call_depth_];
    evaluate_call(first, arg_next_ - 1);
    arg_next_ = first;
    eval_next_ = arg_stack_[first];
    --call_depth_;
}

void MacroEngine::evaluate_call(int first, int last) {
    count_expansion();
    if (call_fresh_ && call_depth_ == 1) {
        // The outermost call's text goes back above what is pushed back now.
        call_fresh_ = false;
        expansion_floor_ = in_.pushback_count();
        expansion_record_ = in_.records_read();
        expansion_line_position_ = in_.line_position();
    }
    const Code* d = &eval_stack_[arg_stack_[first]];
    int n = last - first - 1;
    if (const Builtin* b = find_builtin(d[0]); b != nullptr && b->evaluate != nullptr) {
        (this->*b->evaluate)(first, last);
        return;
    }
    // Push the body back from its end, each marker-digit pair replaced by its argument.
    // The body is entry 0 and the name entry 1 follows it, so its length (text_length(d)) is
    // known from where the name begins: the codes in between, less the body's EOS.
    // Codes that are not part of a marker go back as one run (put_back_run pushes from its end,
    // as the code-by-code loop would).
    int k = arg_stack_[first + 1] - arg_stack_[first] - 1;
    while (k >= 2) {
        int run_end = k;
        while (k >= 2 && d[k - 2] != '$') --k;
        if (k < 2) k = 0;
        in_.put_back_run(d + k, run_end - k);
        if (k < 2) break;
        if (is_decimal_digit(d[k - 1]) && d[k - 1] - '0' <= n) {
            int a = d[k - 1] - '0';  // its length is known without a scan
            in_.put_back_run(argument(first, last, a), argument_length(first, last, a));
        }
        k -= 2;
    }
    if (k == 1) in_.put_back_char(d[0]);
}

}  // namespace pp
