// The dependency file: one rule in Make syntax, `OUTPUT: INPUT INCLUDED...`, naming every file
// the run opened for reading, so that a build translates the source again when any of them
// changes; then an empty rule `INCLUDED:` for each file but the input, so that Make, when one of
// them has been deleted or renamed, translates again instead of stopping with "No rule to make
// target".
//
// While translating, each name opened for reading (the input, the standard definitions file,
// each included file as the include search opened it) is recorded once, in the order opened, in
// a fixed pool. After the run the rule is written: names escaped as Make and Ninja read them (a
// blank as "\ ", a tab as "\<tab>", '#' as "\#", ':' as "\:", '$' as "$$", '%' in a target as
// "\%", backslashes before a blank doubled), the list continued over lines ending in " \". A
// name that neither can read (a line end, ';', '|', a backslash before '#', ':' or '%' or at the
// end) is refused: on the command line as a usage error, found while translating as a failure
// to write the rule.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/capacities.h"
#include "files/file_slots.h"
#include "lexer/opened_files.h"

namespace pp {

// Why `name` cannot stand in a rule that GNU Make and Ninja both read (a line end, ';' or '|',
// a backslash before '#', ':' or '%' or at its end); empty when it can.
std::string unwritable_in_rule(std::string_view name);

class DependencyFile final : public OpenedFiles {
  public:
    // Names are recorded only while enabled (a dependency file was asked for).
    void set_enabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    void reset() {
        count_ = 0;
        first_included_ = 0;
        overflowed_ = false;
    }

    // Records a name opened for reading, unless it was recorded before.
    void record(std::string_view name) override;
    // Records the input, which gets no empty rule of its own: without it there is nothing to
    // translate, and Make should say so.
    void record_input(std::string_view name) {
        record(name);
        first_included_ = count_;
    }
    bool contains(std::string_view name) const;
    // contains, and also true when a recorded name is another name or a link for that file.
    bool contains_file(std::string_view name, const FileSlots& files) const;
    // False when more names were opened than the pool holds: the rule would be incomplete.
    bool complete() const { return !overflowed_; }

    // The rule for `target` and the empty rules, one line end after each line.
    std::string rule(std::string_view target) const;
    // Why the rule for `target` cannot be written as Make and Ninja both read it, with the name
    // that cannot (the target or a recorded name) in `name`; empty when it can.
    std::string unwritable(std::string_view target, std::string& name) const;
    // Writes the rule into the file `path` on `slot` and finishes it (FileSlots::finish): the
    // caller places it, or discards it. False when it cannot be written (nothing is then kept).
    bool write(FileSlots& files, int slot, std::string_view path, std::string_view target) const;

  private:
    std::string_view name(int k) const {
        return {pool_.data() + start_[static_cast<std::size_t>(k)],
                static_cast<std::size_t>(start_[static_cast<std::size_t>(k) + 1] -
                                         start_[static_cast<std::size_t>(k)])};
    }

    bool enabled_ = false;
    std::array<char, DEPENDENCY_POOL_CAPACITY> pool_{};
    std::array<int, DEPENDENCY_NAME_CAPACITY + 1>
        start_{};  // name k: pool_[start_[k], start_[k+1])
    int count_ = 0;
    int first_included_ = 0;  // names before it are the input's: no empty rule
    bool overflowed_ = false;
};

}  // namespace pp
