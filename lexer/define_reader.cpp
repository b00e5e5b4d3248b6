// Reading definition headers and bodies.
#include "lexer/define_reader.h"

#include "base/token_kinds.h"

namespace pp {

// Splits a definition into its name and raw body. One token of look-ahead picks the form: a "(" is
// consumed, anything else goes back to be read again as the name. Both forms collect codes into
// definition with the terminator included, and the last line overwrites that terminator with EOS.
void DefineReader::getdef(Code* name, int capacity, Code* definition, int limit, int slot) {
    in_.skip_blanks(slot);
    bool parenthesised = reader_.read_token(scratch_.data(), TOKEN_CAPACITY, slot) == '(';
    if (!parenthesised) in_.put_back_text(scratch_.data());
    in_.skip_blanks(slot);
    if (reader_.read_token(name, capacity, slot) != WORD_TOKEN)
        diag_.report_fatal("NON-ALPHANUMERIC NAME.");
    in_.skip_blanks(slot);
    Code t = reader_.read_token(scratch_.data(), TOKEN_CAPACITY, slot);
    int n = 0;
    if (!parenthesised) {
        in_.put_back_text(scratch_.data());
        for (;;) {
            Code c = in_.next_char(slot);
            // The terminator takes a position too: with a limit of 5, four body codes and their
            // terminator fit.
            if (n >= limit) diag_.report_fatal("DEFINITION TOO LONG.");
            definition[n++] = c;
            if (c == NEWLINE || c == EOF_CODE) break;
            if (c == '#') {
                // The comment it starts is read as a comment afterwards.
                in_.put_back_char('#');
                break;
            }
        }
    } else {
        if (t != ',') diag_.report_fatal("MISSING COMMA IN DEFINE.");
        int nesting = 0;
        for (;;) {
            Code c = in_.next_char(slot);
            if (n >= limit) diag_.report_fatal("DEFINITION TOO LONG.");
            definition[n++] = c;
            if (c == EOF_CODE) diag_.report_fatal("MISSING RIGHT PAREN.");
            if (c == '(') ++nesting;
            // For the body f(x) and its closing parenthesis the count goes 1, 0, -1, and -1 ends
            // the list.
            if (c == ')' && --nesting < 0) break;
        }
    }
    definition[n - 1] = EOS;
}

}  // namespace pp
