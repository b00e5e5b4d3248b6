// Opening, filling and closing the tables of the open switches.
#include "parser/switch_table.h"

namespace pp {

void SwitchTable::open_switch() {
    check_room();
    table_[free_ + HEADER_ENCLOSING] = top_;
    table_[free_ + HEADER_COUNT] = 0;
    table_[free_ + HEADER_DEFAULT] = 0;
    top_ = free_;
    free_ += HEADER_SIZE;
}

void SwitchTable::close_switch() {
    free_ = top_;
    top_ = static_cast<int>(table_[top_ + HEADER_ENCLOSING]);
}

void SwitchTable::insert_case(std::int64_t low, std::int64_t high, std::int64_t label) {
    check_room();
    // Find the place of the new entry; report overlaps with the entries around it.
    int end = first_entry() + ENTRY_SIZE * case_count();
    int at = first_entry();
    while (at < end && table_[at + ENTRY_LOW] < low) {
        if (table_[at + ENTRY_HIGH] >= low) diag_.report_error("DUPLICATE CASE LABEL.");
        at += ENTRY_SIZE;
    }
    if (at < end && high >= table_[at + ENTRY_LOW]) diag_.report_error("DUPLICATE CASE LABEL.");
    for (int p = end + ENTRY_SIZE - 1; p >= at + ENTRY_SIZE; --p)
        table_[p] = table_[p - ENTRY_SIZE];
    table_[at + ENTRY_LOW] = low;
    table_[at + ENTRY_HIGH] = high;
    table_[at + ENTRY_LABEL] = label;
    table_[top_ + HEADER_COUNT] += 1;
    free_ += ENTRY_SIZE;
}

}  // namespace pp
