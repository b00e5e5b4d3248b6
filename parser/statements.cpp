// return with a value and literal lines (ordinary statements: copy_statement, in parser.h).
#include "base/token_kinds.h"
#include "parser/parser.h"

namespace pp {

// return -> "return" [value]; the value is assigned to the function's name first
void Parser::gen_return() {
    Code t = next_after_blanks(work_.data());
    if (t == RIGHT_BRACE) {
        put_back(work_.data());
    } else if (t != ';' && t != NEWLINE) {
        put_back(work_.data());
        out_.emit_indent();
        out_.emit_text(tokens_.function_name());
        if (out_.structured())
            out_.emit_ascii(" = ");
        else
            out_.emit_char('=');
        copy_statement_rest();
        out_.end_statement();
    }
    out_.emit_indent();
    out_.emit_ascii("return");
    out_.end_statement();
    out_.mark_transfer();
}

// literal -> "%" the rest of the line, copied as it stands
void Parser::copy_literal_line() {
    if (out_.stmt_len() > 0) out_.end_statement();
    int slot = src_.current_slot();
    for (;;) {
        Code c = in_.next_char(slot);
        if (c == NEWLINE || c == EOF_CODE) break;
        out_.append_raw(c);
    }
    out_.end_statement();
}

}  // namespace pp
