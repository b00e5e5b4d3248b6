// The switch table: the case labels of the open switches.
//
// Each open switch owns a stretch of one table of 1000 values: a header (the position of the
// enclosing switch's header, the number of entries, the default label) followed by its case
// entries (low, high, block label), kept sorted by low value as they are inserted. A switch opened
// inside a case block starts its stretch after the enclosing one's and gives it back when it
// closes, so the enclosing switch's entries always end where the inner header begins. A header or
// entry that would start past position 997 stops the run with "SWITCH TABLE OVERFLOW.".
#pragma once

#include <cstdint>

#include "base/capacities.h"
#include "base/one_based.h"
#include "report/diagnostics.h"

namespace pp {

struct CaseEntry {
    std::int64_t low, high;  // the values low..high go to
    std::int64_t label;      // the label of the case block
};

class SwitchTable {
  public:
    explicit SwitchTable(Diagnostics& diag) : diag_(diag) {}

    void reset() {
        top_ = 0;
        free_ = 1;
    }
    // Opens the table of a new innermost switch, without entries or default.
    void open_switch();
    // Closes the innermost switch: the enclosing one is innermost again.
    void close_switch();
    bool has_open_switch() const { return top_ != 0; }

    // Inserts low..high -> label into the innermost switch in order of low, reporting
    // "DUPLICATE CASE LABEL." for each stored entry it overlaps.
    void insert_case(std::int64_t low, std::int64_t high, std::int64_t label);
    void set_default(std::int64_t label) { table_[top_ + HEADER_DEFAULT] = label; }
    // The innermost switch's default label (0: none yet), its entries and entry i (0-based).
    std::int64_t default_label() const { return table_[top_ + HEADER_DEFAULT]; }
    int case_count() const { return static_cast<int>(table_[top_ + HEADER_COUNT]); }
    CaseEntry entry(int i) const {
        int e = first_entry() + ENTRY_SIZE * i;
        return CaseEntry{table_[e + ENTRY_LOW], table_[e + ENTRY_HIGH], table_[e + ENTRY_LABEL]};
    }

  private:
    // Fields of a header and of an entry, from its first position.
    static constexpr int HEADER_ENCLOSING = 0, HEADER_COUNT = 1, HEADER_DEFAULT = 2;
    static constexpr int HEADER_SIZE = 3;
    static constexpr int ENTRY_LOW = 0, ENTRY_HIGH = 1, ENTRY_LABEL = 2;
    static constexpr int ENTRY_SIZE = 3;

    int first_entry() const { return top_ + HEADER_SIZE; }
    void check_room() {
        if (free_ > SWITCH_TABLE_LIMIT) diag_.report_fatal("SWITCH TABLE OVERFLOW.");
    }

    Diagnostics& diag_;
    OneBased<std::int64_t, SWITCH_TABLE_CAPACITY> table_;
    int top_ = 0;   // header of the innermost open switch (0: none)
    int free_ = 1;  // first free position
};

}  // namespace pp
