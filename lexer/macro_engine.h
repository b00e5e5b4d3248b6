// The macro expansion engine, between the token reader and the token source.
//
// It reads raw tokens and looks every word up in the definition table. A defined name opens a call:
// its definition, the name and its arguments are collected as entries on three fixed stacks (calls,
// argument entries, entry text), with parentheses counted and "$(" .. "$)" stretches taken without
// expansion. When the argument list closes, the call is evaluated: a built-in runs, or the body is
// pushed back into the input with $0..$9 replaced, right to left, so that the result is read and
// expanded again. Only tokens that need no expansion leave the engine; undefined words leave it in
// lower case. define, ifdef and ifnotdef are acted on as soon as they are read.
#pragma once

#include <array>

#include "base/capacities.h"
#include "base/fast_paths.h"
#include "base/one_based.h"
#include "base/token_kinds.h"
#include "input/char_input.h"
#include "lexer/define_reader.h"
#include "lexer/definition_table.h"
#include "lexer/token_reader.h"
#include "report/diagnostics.h"

namespace pp {

class MacroEngine : public ExpansionContext {
  public:
    MacroEngine(CharInput& in, TokenReader& reader, DefinitionTable& defs, DefineReader& define,
                Diagnostics& diag, const SourceState& src)
        : in_(in), reader_(reader), defs_(defs), define_(define), diag_(diag), src_(src) {}

    // The call read from a file whose text is being read (its arguments, or its expansion and
    // what that expands to), for the reports made there: its name and place.
    bool expansion(SourcePlace& call, std::string_view& name) override;

    // Reads and expands until one token can be delivered; returns its kind, its text in buf.
    Code next_expanded_token(Code* buf, int capacity, int slot) {
        start_token();
        Code t = reader_.read_token(buf, capacity, slot);
        // The usual token needs no expansion and leaves at once: neither a word nor "$(", or a
        // word that names no definition. expand_from does the same with it.
        if (!FAST_PATHS) return expand_from(t, buf, capacity, slot);
        if (t != WORD_TOKEN && t != LITERAL_OPEN_TOKEN) return t;
        if (t == WORD_TOKEN) {
            int body_length = 0;
            bool markers = false;
            const Code* body = defs_.find_text(buf, reader_.token_length(), body_length, markers);
            if (body == nullptr) {
                word_as_read_ = keep_case_ || lower_token(buf);
                return WORD_TOKEN;
            }
            act_on_definition(body, body_length, markers, buf, buf, capacity, slot);
            t = next_raw_token(buf, capacity, slot);
        }
        return expand_from(t, buf, capacity, slot);
    }

    // next_expanded_token for a word that names a definition (body, body_length and markers as
    // find_text gives them), taken from the input by the parser's fast path: its length codes
    // at name, as read_token reads them, which stay there until the call has taken them. The
    // same work is done up to where the expansion is complete, pushed back with no call
    // collecting; true then, and the token after it is left unread: read by anyone, it is read
    // as expand_from would read it. False when the input ended while a call was collecting,
    // where next_expanded_token gives EOF_CODE. buf is the token buffer the work uses.
    bool expand_word(const Code* body, int body_length, bool markers, const Code* name, int length,
                     Code* buf, int capacity, int slot) {
        start_token();
        reader_.took_word(length);
        act_on_definition(body, body_length, markers, name, buf, capacity, slot);
        if (call_depth_ == 0) return true;
        return expand_from(next_raw_token(buf, capacity, slot), buf, capacity, slot, true) !=
               EOF_CODE;
    }
    // The definition of the word at s (length codes) where the table keeps it, as find_text
    // gives it; nullptr when it names none.
    const Code* definition_of(const Code* s, int length, int& body_length, bool& markers) const {
        return defs_.find_text(s, length, body_length, markers);
    }
    const DefinitionTable& definitions() const { return defs_; }

    // True when the word at s (length codes, as the token reader read it) names no definition,
    // so that it leaves the engine as it is, lowered.
    bool leaves_unexpanded(const Code* s, int length) const { return !defs_.is_defined(s, length); }

    // Empties the definition table and installs the eight built-in names in both cases.
    void install_builtins();

    // True when a "(" after a name with this definition opens an argument list.
    static bool takes_arguments(const Code* definition);
    // The same from the definition's first code and whether it holds an argument marker.
    static bool takes_arguments(Code first, bool markers);
    // Lowers the letters of token; true when it had no capital, so that its text is unchanged.
    static bool lower_token(Code* token);
    // Words that name no definition leave as they were written, not lowered (the structured
    // form keeps the source's letter case).
    void set_keep_case(bool on) { keep_case_ = on; }
    bool keeps_case() const { return keep_case_; }

    // True when the last token delivered is a word that was read as it stands: undefined, with no
    // capital, and not the result of an expansion. Read again from its own text it gives the same
    // word, with nothing reported or counted on the way.
    bool word_as_read() const { return word_as_read_; }

    // Expansions carried out since the last record was read from any file; more than
    // MAX_EXPANSIONS stop the run, which ends a definition that expands into itself for ever.
    long expansions_since_record() const {
        return budget_record_ == in_.records_read() ? expansions_ : 0;
    }

    // TokenReader::read_whole_quoted: quoted text is never expanded.
    int read_whole_quoted(Code quote, Code* buf, int capacity, int slot, bool& too_long) {
        return reader_.read_whole_quoted(quote, buf, capacity, slot, too_long);
    }

  private:
    // The engine as every token's reading begins: no call open, both stacks empty.
    void start_token() {
        call_depth_ = 0;
        eval_next_ = 1;
        arg_next_ = 1;
        word_as_read_ = false;
    }
    // next_expanded_token from the raw token t just read. With until_closed, entered with a
    // call collecting, it returns ')' as soon as the calls are closed, before reading on.
    Code expand_from(Code t, Code* buf, int capacity, int slot, bool until_closed = false);
    // True when it took the ")" that closes the innermost call (buf is then left as it was).
    bool collect_straight(int capacity);
    // What a token (its kind, and its text of length codes) does to the innermost call that
    // collects its arguments: a "(" or ")" inside them is counted and appended, a "," outside
    // any of those ends an argument, any other token is appended. True for the ")" that closes
    // the call, which is left to the caller to act on.
    bool collect_token(Code kind, const Code* text, int length);
    // The next raw token for expand_from, what a collecting call only appends taken first.
    Code next_raw_token(Code* buf, int capacity, int slot) {
        if (FAST_PATHS && call_depth_ > 0 && collect_straight(capacity)) return ')';
        return reader_.read_token(buf, capacity, slot);
    }
    // What expand_from does with a word that names the definition body (body_length codes,
    // markers: whether it holds an argument marker), the word at name (the last token read, in
    // buf or where the parser found it): define, ifdef and ifnotdef are acted on, any other opens
    // a call. buf (capacity codes) is the token buffer the work uses.
    void act_on_definition(const Code* body, int body_length, bool markers, const Code* name,
                           Code* buf, int capacity, int slot);
    // Opens a call of the definition body named by the word at name.
    void open_call(const Code* body, int body_length, bool markers, const Code* name, Code* buf,
                   int capacity, int slot);
    // A call of the definition `body` opened with no call collecting: when its name was read
    // from the line, it is the call whose expansion reports name (see expansion()). Its place is
    // taken now, its name (in the definition table) only when a report asks.
    void note_call(const Code* body);
    // With no call collecting: the call's text has been read, and what follows it.
    bool expansion_over() const;
    // The call's first entries: its body and its name (the last token read).
    void push_call(const Code* body, int body_length, const Code* name);
    // Reads the token after a call's name and puts it back: true when it is "(". A "(" that
    // comes next as it lies is left there instead (in_place), to be read next or put back.
    bool put_back_following(Code* buf, int capacity, int slot, bool& in_place);
    void evaluate_call(int first, int last);
    // Ends the innermost call's last argument and evaluates the call.
    void close_call();
    void count_expansion();
    // Stack primitives with their overflow tests.
    void append_code(Code c);
    void append_text(const Code* s);
    void append_run(const Code* s, int n);
    void open_entry();
    // Text of argument k of the call at arg_stack slots first..last (k = 0: the name); an
    // argument the call did not get reads as the empty text.
    const Code* argument(int first, int last, int k) const;
    // Its length: each entry ends with the EOS before the next one begins, the last with the
    // EOS before eval_next_.
    int argument_length(int first, int last, int k) const;

    // The built-in macros, in the order of installation: name, one-code definition, and the
    // evaluator run on the collected entries (none for define, ifdef and ifnotdef, which are acted
    // on when read). Evaluators push their results back.
    struct Builtin {
        const char* name;
        Code code;
        void (MacroEngine::*evaluate)(int first, int last);
    };
    static constexpr int BUILTIN_COUNT = 8;
    static const Builtin BUILTINS[BUILTIN_COUNT];

  public:
    // The entries and pool positions that install_builtins takes in the definition table.
    static void builtin_table_use(int& entries, long& positions);

  private:
    // The built-in with this one-code definition; nullptr for any other code.
    static const Builtin* find_builtin(Code code);

    void builtin_mdefine(int first, int last);
    void builtin_incr(int first, int last);
    void builtin_substr(int first, int last);
    void builtin_ifelse(int first, int last);
    void builtin_arith(int first, int last);
    void push_decimal(std::int32_t value);

    CharInput& in_;
    TokenReader& reader_;
    DefinitionTable& defs_;
    DefineReader& define_;
    Diagnostics& diag_;
    const SourceState& src_;

    // The call from a file being expanded: its place and name, whether its text is still to be
    // pushed back (fresh) or is being read (above floor codes of the push-back stack).
    bool expanding_ = false;
    bool call_fresh_ = false;
    int expansion_floor_ = 0;
    long expansion_record_ = 0;        // the input's record and position in its line when the
    int expansion_line_position_ = 0;  // text went back
    const Code* call_body_ = nullptr;
    int call_level_ = 0;
    long call_line_ = 0;
    int call_column_ = 0;
    std::array<char, CALL_NAME_CAPACITY> call_name_{};  // the name, when a report asks

    int call_depth_ = 0;                              // calls with open argument lists
    OneBased<int, CALL_STACK_CAPACITY> call_stack_;   // first arg_stack slot of each call
    OneBased<int, CALL_STACK_CAPACITY> paren_depth_;  // parenthesis depth of each call
    OneBased<int, ARG_STACK_CAPACITY> arg_stack_;     // eval_stack start of each entry
    int arg_next_ = 1;
    OneBased<Code, EVAL_STACK_CAPACITY> eval_stack_;  // text of all entries
    int eval_next_ = 1;
    std::array<Code, DEFINITION_CAPACITY> definition_;  // body read by define, ifdef or ifnotdef
    bool keep_case_ = false;
    bool word_as_read_ = false;                        // see word_as_read()
    std::array<Code, NUMBER_TEXT_CAPACITY> number_{};  // a based number's text (fast path)
    long expansions_ = 0;     // expansions counted since record budget_record_ was read
    long budget_record_ = 0;  // records_read() when expansions_ was last started again
};

}  // namespace pp
