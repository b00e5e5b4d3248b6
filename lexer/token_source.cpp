// include, function, and the end of the input.
#include "lexer/token_source.h"

#include "base/token_kinds.h"

namespace pp {

static_assert(FILE_SLOT_COUNT >= FIRST_NESTED_SLOT + MAX_FILE_LEVEL,
              "a slot for every nested level, below the standard definitions file too");

Code TokenSource::handle_token(Code t, Code* buf, int capacity, bool statement_start) {
    for (;;) {
        while (t != EOF_CODE) {
            // Most tokens are told apart from both words by their first code.
            // A word is lowered here unless the case is kept (see MacroEngine::set_keep_case):
            // lowered, it is function or include.
            if ((buf[0] | 32) == FUNCTION_WORD[0] && lowered_equals(buf, FUNCTION_WORD)) {
                mark_word(buf);
                handle_function();
                return WORD_TOKEN;
            }
            if ((buf[0] | 32) != INCLUDE_WORD[0] || !lowered_equals(buf, INCLUDE_WORD)) return t;
            mark_word(buf);
            handle_include();
            t = engine_.next_expanded_token(buf, capacity, src_.current_slot());
        }
        if (src_.file_level() > 1) files_.close(src_.current_slot());
        if (src_.leave_level() < 1) return after_main_input(buf, capacity);
        if (statement_start) in_.skip_blanks(src_.current_slot());
        t = engine_.next_expanded_token(buf, capacity, src_.current_slot());
    }
}

void TokenSource::mark_word(const Code* word) {
    // Read from the line, the word ends just before the code read next there.
    int after = in_.next_column();
    int length = text_length(word);
    src_.mark_statement(after > length ? after - length : 0);
}

Code TokenSource::after_main_input(Code* buf, int capacity) {
    // The main input has ended. Text still pushed back (a declaration's closing data, say) is
    // served first; the main input's slot keeps answering end of file.
    while (in_.pushback_count() > 0) {
        Code t = engine_.next_expanded_token(buf, capacity, src_.current_slot());
        if (t != EOF_CODE) return t;
    }
    buf[0] = EOF_CODE;
    buf[1] = EOS;
    return EOF_CODE;
}

void TokenSource::handle_include() {
    int slot = src_.current_slot();
    in_.skip_blanks(slot);
    Code* name = include_name_.data();
    // A quoted name is read whole, so that one too long for the room gives one report and
    // leaves nothing of itself to be read as a statement.
    Code kind = in_.next_char(slot);
    bool too_long = false;
    if (kind == '\'' || kind == '"') {
        name[engine_.read_whole_quoted(kind, name, NAME_CAPACITY, slot, too_long)] = EOS;
    } else {
        in_.put_back_char(kind);
        kind = engine_.next_expanded_token(name, NAME_CAPACITY, slot);
    }
    if (too_long) {
        diag_.add_note("the name is longer than a path can be");
        diag_.report_error("CAN'T OPEN INCLUDE.");
        return;
    }
    if (kind == '\'' || kind == '"') {
        int n = text_length(name);
        if (n <= 2) {
            name[0] = EOS;
        } else {
            for (int i = 0; i < n - 2; ++i) name[i] = name[i + 1];
            name[n - 2] = EOS;
        }
    }
    // Past the deepest level the run stops: real sources never come near it, and a file that
    // includes itself more than once would otherwise be read a number of times that doubles
    // with every level.
    if (src_.file_level() >= MAX_FILE_LEVEL) diag_.report_fatal("INCLUDES NESTED TOO DEEPLY.");
    int new_slot = src_.take_slot();
    if (!search_.open(new_slot, name, src_.file_level())) {
        // The slot is given back, so failed includes do not use up slot numbers.
        src_.give_back_slot();
        search_.note_candidates(diag_, name, src_.file_level());
        diag_.report_error("CAN'T OPEN INCLUDE.");
        return;
    }
    src_.enter_included(new_slot, name, search_.opened_path());
    in_.start_file(new_slot);
}

void TokenSource::handle_function() {
    int slot = src_.current_slot();
    in_.skip_blanks(slot);
    Code kind = engine_.next_expanded_token(function_name_.data(), NAME_CAPACITY, slot);
    in_.put_back_text(function_name_.data());
    if (kind != WORD_TOKEN) diag_.report_error("MISSING FUNCTION NAME.");
    in_.put_back_char(BLANK);
}

}  // namespace pp
