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
#pragma once

#include <array>
#include <string_view>

#include "base/capacities.h"
#include "base/char_codes.h"
#include "base/one_based.h"
#include "files/slot_numbers.h"

namespace pp {

// A place of a source file that outlives the reading of it: the level of the file (1: the main
// input), the path it was opened by where it lies in SourceState::path_chars, the line and the
// column (0: not known). Level 0: no place.
struct SourcePlace {
    int level = 0;
    int path_start = 0;
    int path_length = 0;
    int path_round = 0;  // SourceState::path_round when it was taken: its path is still there
    long line = 0;
    int column = 0;
};

// Room on the name stack for the main input's empty name and the longest name at every level.
static_assert(NAME_STACK_CAPACITY >= 1 + (MAX_FILE_LEVEL - 1) * NAME_CAPACITY);

struct SourceState {
    int file_level = 1;  // 1 = the main input, up to MAX_FILE_LEVEL; 0 after the main input ended
    OneBased<int, MAX_FILE_LEVEL> file_slot{};    // slot read at each level (position 0 unused)
    OneBased<long, MAX_FILE_LEVEL> line_count{};  // per level: line of the record last read there
                                                  // (0 before the first; position 0 unused)
    int record_level = 1;  // the level whose file the record being read came from
    OneBased<Code, NAME_STACK_CAPACITY> name_stack;      // names, EOS-ended; position 1 is the EOS
                                                         // of the main input's empty name
    int name_stack_next = 2;                             // next free position of name_stack
    int last_slot_number = FIRST_NESTED_SLOT - 1;        // highest slot taken by a nested source
    OneBased<int, MAX_FILE_LEVEL> include_line_level{};  // per level: the level holding the
                                                         // include line that opened it
    OneBased<long, MAX_FILE_LEVEL> include_line{};       // per level: that include line's line
    std::array<char, NAME_STACK_CAPACITY> path_chars;    // the opened paths, level after level
                                                         // (not cleared: read only where written)
    OneBased<int, MAX_FILE_LEVEL> path_start{};          // per level above 1: its path's start
    OneBased<int, MAX_FILE_LEVEL> path_length{};         // and length in path_chars

    // The codes of the record last read (the line buffer of the input, from column 1), ended by
    // NEWLINE; null before the input is set up. Reports show it under their place.
    const Code* line_codes = nullptr;
    // Where the statement being read began: the level and line of its first token and the column
    // of that token in the line (0: not known). A report on that line names that column.
    int statement_level = 0;
    long statement_line = 0;
    int statement_column = 0;
    // The paths of the files entered in a run lie one after the other in path_chars, so that the
    // place of a file already closed still names it (an open construct's, say); when they fill
    // it, a level's path goes after the one below it, over closed ones, and the round changes.
    int path_end = 0;
    int path_round = 0;

    // The first token of a statement stands at `column` of the record last read (0: the column
    // is not known, as in text a macro gave: a column found before on the same line stays).
    void mark_statement(int column) {
        long line = line_count[record_level];
        if (column <= 0 && statement_level == record_level && statement_line == line) return;
        statement_level = record_level;
        statement_line = line;
        statement_column = column > 0 ? column : 0;
    }
    // The place of `column` in the record last read, to be named later.
    SourcePlace place_of_record(int column) const {
        SourcePlace p;
        p.level = record_level;
        if (record_level > 1) {
            p.path_start = path_start[record_level];
            p.path_length = path_length[record_level];
        }
        p.path_round = path_round;
        p.line = line_count[record_level];
        p.column = column;
        return p;
    }
    // The place of the statement being read, to be named later.
    SourcePlace statement_place() const {
        SourcePlace p;
        p.level = statement_level;
        if (statement_level > 1) {
            p.path_start = path_start[statement_level];
            p.path_length = path_length[statement_level];
        }
        p.path_round = path_round;
        p.line = statement_line;
        p.column = statement_column;
        return p;
    }
    // The path of a place's file (empty for the main input, whose name the caller knows), and
    // whether it is still known.
    bool place_path(const SourcePlace& p, std::string_view& path) const {
        path = {};
        if (p.level <= 1) return p.level == 1;
        if (p.path_round != path_round) return false;
        path = {path_chars.data() + p.path_start, static_cast<std::size_t>(p.path_length)};
        return true;
    }

    // The slot of the current level; after the main input ended, still the main input's slot.
    int current_slot() const { return file_slot[file_level >= 1 ? file_level : 1]; }

    // A record was read from the current level's file: it is that file's next line.
    void record_read() {
        if (file_level < 1) return;
        ++line_count[file_level];
        record_level = file_level;
    }

    // Pushes the name of the included file about to be entered, cut to the room left so that its
    // EOS lies inside the stack; a name that finds no room at all reads as empty (name_start
    // gives it the EOS at the stack's end). The capacities give every level room for the longest
    // name, so this happens only if they stop doing so.
    void push_name(const Code* name) {
        int p = name_stack_next;
        if (p > NAME_STACK_CAPACITY) return;
        for (int i = 0; name[i] != EOS && p < NAME_STACK_CAPACITY; ++i) name_stack[p++] = name[i];
        name_stack[p++] = EOS;
        name_stack_next = p;
    }

    // Enters the included file just opened on `slot` (its name already pushed on name_stack).
    // `path` is the path it was opened by, which the console and the line markers name.
    void enter_included(int slot, std::string_view path = {}) {
        long line = 0;
        int holder = reported_level(line);
        int level = ++file_level;
        file_slot[level] = slot;
        line_count[level] = 0;
        include_line_level[level] = holder;
        include_line[level] = line;
        int n = static_cast<int>(path.size());
        int start = path_end;
        if (n > static_cast<int>(path_chars.size()) - start) {
            start = level > 2 ? path_start[level - 1] + path_length[level - 1] : 0;
            ++path_round;
        }
        if (n > static_cast<int>(path_chars.size()) - start)
            n = static_cast<int>(path_chars.size()) - start;
        path_end = start + n;
        for (int i = 0; i < n; ++i) path_chars[static_cast<std::size_t>(start + i)] = path[i];
        path_start[level] = start;
        path_length[level] = n;
    }
    // The path the file read at `level` (above 1) was opened by.
    std::string_view level_path(int level) const {
        return {path_chars.data() + path_start[level],
                static_cast<std::size_t>(path_length[level])};
    }

    // The level whose file reports name and its line: where the last character read from a file
    // stands. Once the level of that file has ended, the place of the include line is the last
    // one read in a file still open. Line 1 before anything was read.
    int reported_level(long& line) const {
        int open = file_level >= 1 ? file_level : 1;
        int level = record_level >= 1 && record_level <= open ? record_level : open;
        line = line_count[level] > 0 ? line_count[level] : 1;
        return level;
    }

    // Position on name_stack of the name of the file read at `level` (1 for the main input,
    // whose name is empty). Closing the innermost level frees name_stack from there on.
    int name_start(int level) const {
        int p = 1;
        for (int l = 1; l < level && p <= NAME_STACK_CAPACITY; ++l) {
            while (name_stack[p] != EOS) ++p;
            ++p;
        }
        return p <= NAME_STACK_CAPACITY ? p : NAME_STACK_CAPACITY;
    }
    // The name of the file read at `level`: empty for the main input, else its include name.
    const Code* level_name(int level) const { return &name_stack[name_start(level)]; }

    // Start of a translation run: only the main input, unnamed, nothing read from it yet.
    // The state of a run's start, without touching the name stack or the paths beyond their
    // first places (an assignment from a fresh object would write every page of both).
    void reset() {
        file_level = 1;
        file_slot.fill(0);
        line_count.fill(0);
        record_level = 1;
        name_stack[1] = EOS;
        name_stack_next = 2;
        last_slot_number = FIRST_NESTED_SLOT - 1;
        include_line_level.fill(0);
        include_line.fill(0);
        path_start.fill(0);
        path_length.fill(0);
        statement_level = 0;
        statement_line = 0;
        statement_column = 0;
        path_end = 0;
        ++path_round;
    }

    void reset_run() {
        file_level = 1;
        record_level = 1;
        line_count[1] = 0;
        name_stack[1] = EOS;
        name_stack_next = 2;
        statement_level = 0;
        statement_line = 0;
        statement_column = 0;
        path_end = 0;
        ++path_round;
    }
};

}  // namespace pp
