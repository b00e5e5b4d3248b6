// Installing and finding definitions.
#include "lexer/definition_table.h"

#include "base/numbers.h"
#include "lexer/token_reader.h"

namespace pp {

// Stores definitions and finds them by name. Installing appends name and text to the pool and
// makes the entry the head of its hash chain, so a look-up meets the newest entry first. Entries
// are numbered from 1, which leaves 0 to mark the end of a chain; clearing therefore only resets
// counters, chain heads and length bits, and old pool contents become unreachable.
void DefinitionTable::clear() {
    def_count_ = 0;
    def_text_next_ = 0;
    def_heads_.fill(0);
    name_lengths_.fill(0);
}

void DefinitionTable::install_definition(const Code* name, const Code* text) {
    int l1 = text_length(name);
    int l2 = text_length(text);
    if (def_text_next_ + entry_positions(l1, l2) > DEF_POOL_CAPACITY ||
        def_count_ >= DEF_ENTRY_CAPACITY) {
        diag_.report_message(name, " : TOO MANY DEFINITIONS.");
        return;
    }
    int entry = ++def_count_;
    int& head = def_heads_[static_cast<std::size_t>(hash(name))];
    name_pos_[entry] = def_text_next_ + 1;
    // In an empty table, name "ab" with text "xyz" gets name position 1 and text position 4, and
    // the pool is then used up to 7.
    text_pos_[entry] = def_text_next_ + l1 + 2;
    text_len_[entry] = l2;
    has_markers_[entry] = has_markers(text);
    next_older_[entry] = head;
    head = entry;
    // may_be_defined relies on this bit: without it the entry would never be found.
    if (l1 > 0 && static_cast<std::uint32_t>(name[0]) < NAME_LENGTH_FIRSTS)
        name_lengths_[static_cast<std::size_t>(name[0])] |= std::uint64_t{1} << length_bit(l1);
    int p = def_text_next_;
    for (int i = 0; i < l1; ++i) pool_[++p] = name[i];
    pool_[++p] = EOS;
    for (int i = 0; i < l2; ++i) pool_[++p] = text[i];
    pool_[++p] = EOS;
    def_text_next_ = p;
}

bool DefinitionTable::has_markers(const Code* text) {
    for (int i = 0; text[i] != EOS; ++i)
        if (text[i] == '$' && is_decimal_digit(text[i + 1]) && !is_decimal_digit(text[i + 2]))
            return true;
    return false;
}

int DefinitionTable::find_entry(const Code* name, int length, int e) const {
    for (; e > 0; e = next_older_[e]) {
        const Code* stored = &pool_[name_pos_[e]];
        int i = 0;
        while (i < length && stored[i] == name[i]) ++i;
        // The EOS test keeps "ab" from matching a stored "abc".
        if (i == length && stored[i] == EOS) return e;
    }
    return 0;
}

bool DefinitionTable::find_definition(const Code* name, int length, Code* result,
                                      int capacity) const {
    int len = 0;
    const Code* stored = find_text(name, length, len);
    if (stored == nullptr) return false;
    // The text's length is kept with the entry, so it is copied without looking for its EOS:
    // at most capacity-1 codes, then EOS.
    int n = len < capacity - 1 ? len : capacity - 1;
    for (int i = 0; i < n; ++i) result[i] = stored[i];
    result[n] = EOS;
    return true;
}

}  // namespace pp
