// The token source of the parser and the generators.
//
// Takes expanded tokens from the macro engine and acts on two words before anyone else sees them:
// include switches the input to the file the include search finds for the name (two nested
// levels below the main input, slots from 20 up) until that file ends; function remembers the token
// after it as the function name, which return with a value assigns to. After the main input ended
// it answers EOF, once whatever was still pushed back has been served.
#pragma once

#include <array>

#include "base/capacities.h"
#include "base/fast_paths.h"
#include "files/file_slots.h"
#include "input/char_input.h"
#include "lexer/include_search.h"
#include "lexer/macro_engine.h"
#include "report/diagnostics.h"
#include "report/source_state.h"

namespace pp {

// The two words the token source acts on: every stage that needs to know them reads them here.
inline constexpr char FUNCTION_WORD[] = "function";
inline constexpr char INCLUDE_WORD[] = "include";

class TokenSource {
  public:
    TokenSource(MacroEngine& engine, CharInput& in, SourceState& src, FileSlots& files,
                IncludeSearch& search, Diagnostics& diag)
        : engine_(engine), in_(in), src_(src), files_(files), search_(search), diag_(diag) {
        function_name_[0] = EOS;
    }

    // The next token after expansion, include handling and function names; its text in buf.
    // statement_start: the token begins a statement, and blanks before it were skipped; where a
    // file ends on the way, the blanks that begin the including file's next line are skipped as
    // well, as they would have been had that line been read then.
    Code next_token(Code* buf, int capacity, bool statement_start = false) {
        if (src_.file_level() < 1) return after_main_input(buf, capacity);
        Code t = engine_.next_expanded_token(buf, capacity, src_.current_slot());
        // The usual token, returned at once: not the end of a file, and told apart from both
        // words acted on here by its first code. handle_token does the same for it.
        if (FAST_PATHS && t != EOF_CODE && (buf[0] | 32) != FUNCTION_WORD[0] &&
            (buf[0] | 32) != INCLUDE_WORD[0])
            return t;
        return handle_token(t, buf, capacity, statement_start);
    }

    // True when the last token is a word that, put back and read again, gives the same token with
    // nothing reported, counted or acted on (see MacroEngine::word_as_read); function is acted on.
    bool word_as_read(const Code* buf) const {
        return engine_.word_as_read() && !lowered_equals(buf, FUNCTION_WORD);
    }

    // True when the word at s (length codes, as the token reader read it from the line) names no
    // definition, so that the engine delivers it lowered (MacroEngine::leaves_unexpanded).
    bool leaves_unexpanded(const Code* s, int length) const {
        return engine_.leaves_unexpanded(s, length);
    }
    // True when the word at s (length codes) would leave next_token with nothing done but its
    // lowering, when it names no definition: lowered it is neither function nor include.
    static bool is_plain_word(const Code* s, int length) {
        Code first = s[0] | 32;  // the letter lowered
        if (length == sizeof FUNCTION_WORD - 1 && first == FUNCTION_WORD[0])
            return !is_lowered(s, length, FUNCTION_WORD);
        if (length == sizeof INCLUDE_WORD - 1 && first == INCLUDE_WORD[0])
            return !is_lowered(s, length, INCLUDE_WORD);
        return true;
    }
    // The definition the word at s (length codes) names, as MacroEngine::definition_of gives it.
    const Code* definition_of(const Code* s, int length, int& body_length, bool& markers) const {
        return engine_.definition_of(s, length, body_length, markers);
    }
    // The table definition_of looks in, for a loop that looks up many words.
    const DefinitionTable& definitions() const { return engine_.definitions(); }
    // next_token for a word that names this definition, taken from the input by the parser's
    // fast path (its length codes at name), up to where its expansion is complete (see
    // MacroEngine::expand_word): true then, with the token after it left unread. Else the token
    // next_token gives is in t and buf (capacity codes).
    bool expand_word(const Code* body, int body_length, bool markers, const Code* name, int length,
                     Code* buf, int capacity, Code& t) {
        if (engine_.expand_word(body, body_length, markers, name, length, buf, capacity,
                                src_.current_slot()))
            return true;
        t = handle_token(EOF_CODE, buf, capacity);
        return false;
    }

    const Code* function_name() const { return function_name_.data(); }
    void reset() { function_name_[0] = EOS; }

  private:
    // The word just read (include or function) begins a statement: its place is the one reports
    // about it name.
    void mark_word(const Code* word);
    // True when the EOS-ended text s, lowered, is the ASCII word w.
    static bool lowered_equals(const Code* s, const char* w) {
        int i = 0;
        for (; w[i] != '\0'; ++i)
            if (lower_code(s[i]) != static_cast<unsigned char>(w[i])) return false;
        return s[i] == EOS;
    }
    // True when the word at s, lowered, is the ASCII word w.
    static bool is_lowered(const Code* s, int length, const char* w) {
        int i = 0;
        for (; i < length && w[i] != '\0'; ++i) {
            if (lower_code(s[i]) != static_cast<unsigned char>(w[i])) return false;
        }
        return i == length && w[i] == '\0';
    }
    // next_token from the token t just read at the current level.
    Code handle_token(Code t, Code* buf, int capacity, bool statement_start = false);
    Code after_main_input(Code* buf, int capacity);
    void handle_include();
    void handle_function();

    MacroEngine& engine_;
    CharInput& in_;
    SourceState& src_;
    FileSlots& files_;
    IncludeSearch& search_;
    Diagnostics& diag_;
    std::array<Code, NAME_CAPACITY> function_name_;  // name after the last function word
    std::array<Code, NAME_CAPACITY> include_name_;
};

}  // namespace pp
