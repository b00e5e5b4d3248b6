// The bookkeeping of the open input files: nesting level, the slot and line counter of each level,
// and the stack of included file names that error lines print. Shared by the line reader (which
// counts lines), the token source (which opens and closes included files) and the diagnostics.
//
// A report names the place of the last character read from a file. Lines are counted as records
// are read: the count of a level is the line of the record last read from its file, so the line
// end of a line belongs to that line, and codes put back and read again (a lookahead, a macro's
// text) never move the count. The record being read may come from another level than the one being
// read next: the rest of an include line is read after the switch to the included file, and its
// place is still the include line until the included file's first record is read.
//
// The state is changed only through the named operations below, each called by one stage: the
// run starts a run and each source read at level 1 (reset, start_source) and takes the slot of
// a definitions file (take_slot, give_back_slot); the token source enters and leaves included
// files (take_slot, give_back_slot, enter_included, leave_level); the line reader counts records
// (record_read, set_line_codes, and mark_statement for the parser); the token source marks where
// a statement it acts on begins (mark_statement). Every other stage only asks.
#pragma once

#include <array>
#include <string_view>

#include "base/capacities.h"
#include "base/char_codes.h"
#include "base/one_based.h"
#include "files/slot_numbers.h"

namespace pp {

// A place of a source file that outlives the reading of it: the level of the file (1: the main
// input), the path it was opened by where it lies in the state's paths, the line and the column
// (0: not known). Level 0: no place.
struct SourcePlace {
    int level = 0;
    int path_start = 0;
    int path_length = 0;
    int path_round = 0;  // the state's path round when it was taken: its path is still there
    long line = 0;
    int column = 0;
};

// Room on the name stack for the main input's empty name and the longest name at every level.
static_assert(NAME_STACK_CAPACITY >= 1 + (MAX_FILE_LEVEL - 1) * NAME_CAPACITY);

class SourceState {
  public:
    // ---- asked ----

    // 1 = the main input, up to MAX_FILE_LEVEL; 0 after the main input ended.
    int file_level() const { return file_level_; }
    // The slot of the current level; after the main input ended, still the main input's slot.
    int current_slot() const { return file_slot_[file_level_ >= 1 ? file_level_ : 1]; }
    // The slot read at `level`, and the line of the record last read there (0 before the first).
    int file_slot(int level) const { return file_slot_[level]; }
    long line_count(int level) const { return line_count_[level]; }
    // Of the file read at `level` (above 1): the level holding the include line that opened it,
    // and that include line's line.
    int include_line_level(int level) const { return include_line_level_[level]; }
    long include_line(int level) const { return include_line_[level]; }

    // The level whose file the record last read came from.
    int record_level() const { return record_level_; }
    // The codes of the record last read (the line buffer of the input, from column 1), ended by
    // NEWLINE; null before the input is set up. Reports show it under their place.
    const Code* line_codes() const { return line_codes_; }
    // Where the statement being read began: the level and line of its first token and the column
    // of that token in the line (0: not known). A report on that line names that column.
    int statement_level() const { return statement_level_; }
    long statement_line() const { return statement_line_; }
    int statement_column() const { return statement_column_; }

    // The place of `column` in the record last read, to be named later.
    SourcePlace place_of_record(int column) const {
        return place(record_level_, line_count_[record_level_], column);
    }
    // The place of `column` of `line` in the file read at `level`, to be named later.
    SourcePlace place_of_level(int level, long line, int column) const {
        return place(level, line, column);
    }
    // The place of the statement being read, to be named later.
    SourcePlace statement_place() const {
        return place(statement_level_, statement_line_, statement_column_);
    }
    // The path of a place's file (empty for the main input, whose name the caller knows), and
    // whether it is still known.
    bool place_path(const SourcePlace& p, std::string_view& path) const {
        path = {};
        if (p.level <= 1) return p.level == 1;
        if (p.path_round != path_round_) return false;
        path = {path_chars_.data() + p.path_start, static_cast<std::size_t>(p.path_length)};
        return true;
    }

    // The level whose file reports name and its line: where the last character read from a file
    // stands. Once the level of that file has ended, the place of the include line is the last
    // one read in a file still open. Line 1 before anything was read.
    int reported_level(long& line) const {
        int open = file_level_ >= 1 ? file_level_ : 1;
        int level = record_level_ >= 1 && record_level_ <= open ? record_level_ : open;
        line = line_count_[level] > 0 ? line_count_[level] : 1;
        return level;
    }

    // The path the file read at `level` (above 1) was opened by.
    std::string_view level_path(int level) const {
        return {path_chars_.data() + path_start_[level],
                static_cast<std::size_t>(path_length_[level])};
    }
    // Position on the name stack of the name of the file read at `level` (1 for the main input,
    // whose name is empty). Leaving the innermost level frees the stack from there on.
    int name_start(int level) const {
        int p = 1;
        for (int l = 1; l < level && p <= NAME_STACK_CAPACITY; ++l) {
            while (name_stack_[p] != EOS) ++p;
            ++p;
        }
        return p <= NAME_STACK_CAPACITY ? p : NAME_STACK_CAPACITY;
    }
    // The name of the file read at `level`: empty for the main input, else its include name.
    const Code* level_name(int level) const { return &name_stack_[name_start(level)]; }
    // The next free position of the name stack (at most one past its end).
    int name_stack_next() const { return name_stack_next_; }

    // ---- changed by the run ----

    // Start of a translation run: only the main input, unnamed, nothing read from it yet.
    // The state of a run's start, without touching the name stack or the paths beyond their
    // first places (an assignment from a fresh object would write every page of both).
    void reset() {
        file_level_ = 1;
        file_slot_.fill(0);
        line_count_.fill(0);
        record_level_ = 1;
        name_stack_[1] = EOS;
        name_stack_next_ = 2;
        last_slot_number_ = FIRST_NESTED_SLOT - 1;
        include_line_level_.fill(0);
        include_line_.fill(0);
        path_start_.fill(0);
        path_length_.fill(0);
        path_end_ = 0;
        ++path_round_;
        clear_statement();
    }
    // A source (the main input, or a definitions file) is about to be read at level 1 from
    // `slot`: no line of it read yet, no included file open.
    void start_source(int slot) {
        file_slot_[1] = slot;
        file_level_ = 1;
        record_level_ = 1;
        line_count_[1] = 0;
        name_stack_[1] = EOS;
        name_stack_next_ = 2;
        clear_statement();
    }

    // ---- changed by the run and the token source ----

    // The slot for the next nested source, above every one taken and not given back.
    int take_slot() { return ++last_slot_number_; }
    // Gives back the slot take_slot gave last (its file failed to open, or is closed).
    void give_back_slot() { --last_slot_number_; }

    // ---- changed by the token source ----

    // Enters the included file `name` just opened on `slot` (see take_slot); `path` is the path
    // it was opened by, which the console and the line markers name.
    void enter_included(int slot, const Code* name, std::string_view path = {}) {
        push_name(name);
        long line = 0;
        int holder = reported_level(line);
        int level = ++file_level_;
        file_slot_[level] = slot;
        line_count_[level] = 0;
        include_line_level_[level] = holder;
        include_line_[level] = line;
        // The paths of a run lie one after the other, so that the place of a file already closed
        // still names it (an open construct's, say); when they fill the room, a level's path goes
        // after the one below it, over closed ones, and the round changes.
        int n = static_cast<int>(path.size());
        int start = path_end_;
        if (n > static_cast<int>(path_chars_.size()) - start) {
            start = level > 2 ? path_start_[level - 1] + path_length_[level - 1] : 0;
            ++path_round_;
        }
        if (n > static_cast<int>(path_chars_.size()) - start)
            n = static_cast<int>(path_chars_.size()) - start;
        path_end_ = start + n;
        for (int i = 0; i < n; ++i) path_chars_[static_cast<std::size_t>(start + i)] = path[i];
        path_start_[level] = start;
        path_length_[level] = n;
    }
    // The file of the current level has ended (its file closed by the caller): an included
    // file's name is dropped and its slot given back; returns the level read from now on, 0 when
    // the main input ended.
    int leave_level() {
        if (file_level_ > 1) {
            give_back_slot();
            name_stack_next_ = name_start(file_level_);
        }
        return --file_level_;
    }

    // ---- changed by the token source, and by the parser through the line reader ----

    // The first token of a statement stands at `column` of the record last read (0: the column
    // is not known, as in text a macro gave: a column found before on the same line stays).
    void mark_statement(int column) {
        long line = line_count_[record_level_];
        if (column <= 0 && statement_level_ == record_level_ && statement_line_ == line) return;
        statement_level_ = record_level_;
        statement_line_ = line;
        statement_column_ = column > 0 ? column : 0;
    }

    // ---- changed by the line reader ----

    // The line buffer, set up once.
    void set_line_codes(const Code* codes) { line_codes_ = codes; }

    // A record was read from the current level's file: it is that file's next line.
    void record_read() {
        if (file_level_ < 1) return;
        ++line_count_[file_level_];
        record_level_ = file_level_;
    }

  private:
    SourcePlace place(int level, long line, int column) const {
        SourcePlace p;
        p.level = level;
        if (level > 1) {
            p.path_start = path_start_[level];
            p.path_length = path_length_[level];
        }
        p.path_round = path_round_;
        p.line = line;
        p.column = column;
        return p;
    }
    void clear_statement() {
        statement_level_ = 0;
        statement_line_ = 0;
        statement_column_ = 0;
    }

    // Pushes the name of the included file about to be entered, cut to the room left so that its
    // EOS lies inside the stack; a name that finds no room at all reads as empty (name_start
    // gives it the EOS at the stack's end). The capacities give every level room for the longest
    // name, so this happens only if they stop doing so.
    void push_name(const Code* name) {
        int p = name_stack_next_;
        if (p > NAME_STACK_CAPACITY) return;
        for (int i = 0; name[i] != EOS && p < NAME_STACK_CAPACITY; ++i) name_stack_[p++] = name[i];
        name_stack_[p++] = EOS;
        name_stack_next_ = p;
    }

    int file_level_ = 1;
    OneBased<int, MAX_FILE_LEVEL> file_slot_{};    // slot read at each level (position 0 unused)
    OneBased<long, MAX_FILE_LEVEL> line_count_{};  // per level: line of the record last read there
                                                   // (0 before the first; position 0 unused)
    int record_level_ = 1;  // the level whose file the record being read came from
    OneBased<Code, NAME_STACK_CAPACITY> name_stack_;      // names, EOS-ended; position 1 is the
                                                          // EOS of the main input's empty name
    int name_stack_next_ = 2;                             // next free position of name_stack_
    int last_slot_number_ = FIRST_NESTED_SLOT - 1;        // highest slot taken by a nested source
    OneBased<int, MAX_FILE_LEVEL> include_line_level_{};  // per level: the level holding the
                                                          // include line that opened it
    OneBased<long, MAX_FILE_LEVEL> include_line_{};       // per level: that include line's line
    std::array<char, NAME_STACK_CAPACITY> path_chars_;    // the opened paths, level after level
                                                          // (not cleared: read only where written)
    OneBased<int, MAX_FILE_LEVEL> path_start_{};          // per level above 1: its path's start
    OneBased<int, MAX_FILE_LEVEL> path_length_{};         // and length in path_chars_
    int path_end_ = 0;    // the end of the paths of the run in path_chars_
    int path_round_ = 0;  // changes when a path goes over others
    const Code* line_codes_ = nullptr;
    int statement_level_ = 0;
    long statement_line_ = 0;
    int statement_column_ = 0;
};

}  // namespace pp
