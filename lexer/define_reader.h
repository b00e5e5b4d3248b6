// The define reader: reads the name and the raw body of define, ifdef and ifnotdef.
//
// Parenthesised form: "(" name "," body ")", the body ending at the parenthesis that closes the
// list (raw count, line ends included). Bare form: name, then the body up to the line end, the end
// of input or a "#". The body is taken code by code, unexpanded; every failure is fatal.
#pragma once

#include <array>

#include "base/capacities.h"
#include "input/char_input.h"
#include "lexer/token_reader.h"
#include "report/diagnostics.h"

namespace pp {

class DefineReader {
  public:
    DefineReader(CharInput& in, TokenReader& reader, Diagnostics& diag)
        : in_(in), reader_(reader), diag_(diag) {}

    // Reads a name into name (capacity codes) and a body into definition (at most limit codes,
    // EOS included) from slot; the input stands just after the word define, ifdef or ifnotdef.
    void getdef(Code* name, int capacity, Code* definition, int limit, int slot);

  private:
    CharInput& in_;
    TokenReader& reader_;
    Diagnostics& diag_;
    std::array<Code, TOKEN_CAPACITY> scratch_;  // tokens only looked at: "(" and ","
};

}  // namespace pp
