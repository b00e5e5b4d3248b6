// The definition table: macro names and their definition texts.
//
// Entries are only ever added, into a pool of 9000 codes (name, EOS, text, EOS, back to back) and
// a list of 900 entries chained by a hash of the first and last code of the name into 37 chains,
// newest first, so a later definition of a name hides the earlier one. A full table reports
// "name : TOO MANY DEFINITIONS." through the diagnostics and stores nothing.
#pragma once

#include <array>
#include <cstdint>

#include "base/capacities.h"
#include "base/char_codes.h"
#include "base/one_based.h"
#include "lexer/token_reader.h"
#include "report/diagnostics.h"

namespace pp {

class DefinitionTable {
  public:
    explicit DefinitionTable(Diagnostics& diag) : diag_(diag) {}

    void clear();
    void install_definition(const Code* name, const Code* text);
    // The name of the definition whose text find_text gave (a name and its text lie one after
    // the other, each ended by EOS), and its length.
    const Code* name_of_text(const Code* text, int& length) const {
        const Code* first = pool_.data() + 1;
        const Code* p = text - 1;  // the EOS after the name
        while (p > first && p[-1] != EOS) --p;
        length = static_cast<int>(text - 1 - p);
        return p;
    }
    // Copies the newest definition of exactly this name into result (at most capacity codes,
    // EOS included) and returns true; false when the name is not defined.
    bool find_definition(const Code* name, Code* result, int capacity) const {
        return find_definition(name, text_length(name), result, capacity);
    }
    bool is_defined(const Code* name) const { return is_defined(name, text_length(name)); }
    // The same for a name whose length is known (the codes before its EOS).
    bool find_definition(const Code* name, int length, Code* result, int capacity) const;
    // The newest definition of this name where the table keeps it (EOS-ended, its length in
    // text_length), for reading without a copy; nullptr when the name is not defined. Valid
    // until the next definition is installed.
    const Code* find_text(const Code* name, int length, int& text_length) const {
        bool markers = false;
        return find_text(name, length, text_length, markers);
    }
    // The same, and in markers whether the text holds an argument marker (has_markers).
    const Code* find_text(const Code* name, int length, int& text_length, bool& markers) const {
        if (!may_be_defined(name, length)) return nullptr;
        int e = find_entry(name, length, def_heads_[static_cast<std::size_t>(hash(name, length))]);
        if (e == 0) return nullptr;
        text_length = text_len_[e];
        markers = has_markers_[e];
        return &pool_[text_pos_[e]];
    }
    // True when the EOS-ended text holds an argument marker: "$" and one digit, no digit after.
    static bool has_markers(const Code* text);
    bool is_defined(const Code* name, int length) const {
        if (!may_be_defined(name, length)) return false;
        int e = def_heads_[static_cast<std::size_t>(hash(name, length))];
        return e > 0 && find_entry(name, length, e) > 0;
    }

    static int hash(const Code* name) { return hash(name, text_length(name)); }
    // (first code + last code) % DEF_CHAINS; EOS stands for both in the empty name.
    static int hash(const Code* name, int length) {
        long long first = length > 0 ? name[0] : EOS;
        long long last = length > 0 ? name[length - 1] : EOS;
        return static_cast<int>((first + last) % DEF_CHAINS);
    }
    // The pool positions that an entry of a name of name_length codes and a text of text_length
    // codes takes: both, each with its EOS.
    static constexpr long entry_positions(long name_length, long text_length) {
        return name_length + text_length + 2;
    }
    int def_count() const { return def_count_; }
    int def_text_next() const { return def_text_next_; }

  private:
    // False when no name of this first code and length has been installed, which answers most
    // look-ups without a search; true otherwise (the chain then decides).
    bool may_be_defined(const Code* name, int length) const {
        if (length <= 0 || static_cast<std::uint32_t>(name[0]) >= NAME_LENGTH_FIRSTS) return true;
        return (name_lengths_[static_cast<std::size_t>(name[0])] >> length_bit(length)) & 1U;
    }
    static int length_bit(int length) { return length < 63 ? length : 63; }

    // The newest entry of exactly this name (length codes, no EOS needed after them) in the
    // chain that starts at entry e, or 0.
    int find_entry(const Code* name, int length, int e) const;

    Diagnostics& diag_;
    OneBased<Code, DEF_POOL_CAPACITY> pool_;
    int def_text_next_ = 0;                           // last pool position in use
    OneBased<int, DEF_ENTRY_CAPACITY> next_older_;    // chain link of each entry
    OneBased<int, DEF_ENTRY_CAPACITY> name_pos_;      // pool position of each entry's name
    OneBased<int, DEF_ENTRY_CAPACITY> text_pos_;      // pool position of its definition text
    OneBased<int, DEF_ENTRY_CAPACITY> text_len_;      // codes of that text, before its EOS
    OneBased<bool, DEF_ENTRY_CAPACITY> has_markers_;  // has_markers of that text
    int def_count_ = 0;
    std::array<int, DEF_CHAINS> def_heads_{};  // newest entry of each chain, chains 0..36
    static constexpr int NAME_LENGTH_FIRSTS = 128;
    // For each first code below 128, bit n set when a name of n codes (63: 63 or more) with that
    // first code has been installed.
    std::array<std::uint64_t, NAME_LENGTH_FIRSTS> name_lengths_{};
};

}  // namespace pp
