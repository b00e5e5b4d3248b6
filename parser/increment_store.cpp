// Pushing, filling and walking the increment clauses.
#include "parser/increment_store.h"

#include "lexer/token_reader.h"

namespace pp {

int IncrementStore::clause_start(int k) const {
    int p = 1;
    // Each pass steps over one clause and its EOS: with "ab" and "c" stored, p goes 1, 4, 6.
    for (int i = 0; i < k; ++i) {
        while (store_[p] != EOS) ++p;
        ++p;
    }
    return p;
}

void IncrementStore::push_clause() {
    int p = clause_start(count_);
    // An empty clause may put its EOS at 200, the last position; the next push then gets 201.
    if (p > INCREMENT_STORE_CAPACITY) diag_.report_fatal("FOR CLAUSE TOO LONG.");
    ++count_;
    store_[p] = EOS;
    end_ = p;
}

void IncrementStore::append(const Code* text) {
    int length = text_length(text);
    if (end_ + length >= INCREMENT_STORE_CAPACITY) diag_.report_fatal("FOR CLAUSE TOO LONG.");
    // The first code overwrites the clause's old EOS, so successive tokens join up.
    for (int i = 0; i < length; ++i) store_[end_++] = text[i];
    store_[end_] = EOS;
}

}  // namespace pp
