// The definition table: macro names and their definition texts.
//
// Entries are only ever added, into a pool of 9000 codes (name, EOS, text, EOS, back to back) and
// a list of 900 entries chained by a hash of the first and last code of the name into 37 chains,
// newest first, so a later definition of a name hides the earlier one. A full table writes
// "name : TOO MANY DEFINITIONS." and stores nothing.
#pragma once

#include <array>

#include "driver/capacities.h"
#include "driver/codes.h"
#include "driver/diagnostics.h"
#include "driver/one_based.h"
#include "driver/record_writer.h"

namespace pp {

class DefinitionTable {
  public:
    DefinitionTable(RecordWriter& out, Diagnostics& diag) : out_(out), diag_(diag) {}

    void clear();
    void install_definition(const Code* name, const Code* text);
    // Copies the newest definition of exactly this name into result (at most capacity codes,
    // EOS included) and returns true; false when the name is not defined.
    bool find_definition(const Code* name, Code* result, int capacity) const;
    bool is_defined(const Code* name) const { return find_entry(name) > 0; }

    static int hash(const Code* name);
    int def_count() const { return def_count_; }
    int def_text_next() const { return def_text_next_; }

  private:
    int find_entry(const Code* name) const;

    RecordWriter& out_;
    Diagnostics& diag_;
    OneBased<Code, DEF_POOL_CAPACITY> pool_{};
    int def_text_next_ = 0;                           // last pool position in use
    OneBased<int, DEF_ENTRY_CAPACITY> next_older_{};  // chain link of each entry
    OneBased<int, DEF_ENTRY_CAPACITY> name_pos_{};    // pool position of each entry's name
    int def_count_ = 0;
    std::array<int, DEF_CHAINS> def_heads_{};  // newest entry of each chain, chains 0..36
};

}  // namespace pp
