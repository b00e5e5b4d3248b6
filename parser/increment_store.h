// The increment store: the increment clauses of the open for loops.
//
// A for loop's increment clause is read at its head but written after its body, so it waits here
// until the loop closes. The clauses stand back to back in one buffer of 200 codes, each ended by
// EOS, innermost last: a loop opened inside another's body pushes its clause after the outer one
// and takes it off again before the outer loop closes. A clause that does not fit stops the run
// with "FOR CLAUSE TOO LONG.".
#pragma once

#include "base/capacities.h"
#include "base/char_codes.h"
#include "base/one_based.h"
#include "report/diagnostics.h"

namespace pp {

class IncrementStore {
  public:
    explicit IncrementStore(Diagnostics& diag) : diag_(diag) {}

    void reset() { count_ = 0; }
    // Starts an empty clause after the stored ones.
    void push_clause();
    // Appends a token's text to the clause pushed last.
    void append(const Code* text);
    // The innermost clause, EOS-ended.
    const Code* innermost_clause() const { return &store_[clause_start(count_ - 1)]; }
    // Drops the innermost clause.
    void pop_clause() { --count_; }
    int clause_count() const { return count_; }

  private:
    // Position of clause k (0: the outermost) or, for k = clause_count(), of the next one.
    int clause_start(int k) const;

    Diagnostics& diag_;
    OneBased<Code, INCREMENT_STORE_CAPACITY> store_;
    int count_ = 0;  // clauses stored
    int end_ = 0;    // position of the EOS of the clause pushed last
};

}  // namespace pp
