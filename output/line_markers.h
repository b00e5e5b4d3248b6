// Line markers: lines `# LINE "FILE"` that make a compiler reading the output count the lines of
// the structured source instead of its own.
//
// After a marker, the compiler takes the next output line to be line LINE of FILE and counts on by
// one for every line after it. Every output statement belongs to the source statement being
// translated when its first line is written: the file and line of that statement's first token,
// as an error reported there would name them. The statement writer passes on where each source
// statement begins and, before writing a statement's first line, asks this stage for a marker,
// which is written when that place is not the one the compiler would count on its own: at the
// start, after an include starts or ends, after source lines that gave no output or several
// lines, and so on. The record writer's count of records gives the line the compiler has reached.
// Continuation lines never get a marker before them. Text read in one place and written later (a
// for loop's increment clause, written where the loop closes) keeps the place it was read at.
#pragma once

#include <array>
#include <string_view>

#include "base/capacities.h"
#include "base/char_codes.h"
#include "files/record_writer.h"
#include "report/diagnostics.h"
#include "report/source_state.h"

namespace pp {

class LineMarkers : public MessagePlacement {
  public:
    LineMarkers(RecordWriter& out, const SourceState& src) : out_(out), src_(src) {
        start_.name[0] = marker_.name[0] = EOS;
    }

    void set_enabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    // Start of a source: `main_name` names its main file (level 1) in the markers; it must stay
    // valid while the source is translated. The first statement gets a marker.
    void start_source(std::string_view main_name) {
        main_name_ = main_name;
        marked_ = false;
        kept_count_ = 0;
        main_text_len_ = 0;
        for (char c : main_name.substr(0, PATH_CAPACITY))
            main_text_len_ += escape_name_char(c, main_text_.data() + main_text_len_);
    }

    // A source statement begins: remembers its file and line.
    void note_statement_start() {
        if (enabled_) remember_start();
    }
    // Keeps the current place on a stack, for text read here and written later (the increment
    // clause of each open for loop); the lines written from then on belong to the place kept
    // last, which is dropped.
    void keep_place() {
        if (enabled_) push_place();
    }
    void resume_kept_place() {
        if (enabled_) pop_place();
    }
    // The first line of a statement is about to be written: a marker goes before it when the
    // compiler would not count that line as the current source statement's place.
    void place_marker();
    // A message line is about to be written: a marker goes before it when the compiler would
    // not count it as the line the message names. The statement's place is kept.
    void place_message() override {
        if (!enabled_) return;
        const Place statement = start_;
        remember_start();
        place_marker();
        start_ = statement;
    }

  private:
    // Its name is not cleared: only the codes up to its EOS are read, and copied.
    struct Place {
        long line = 0;
        bool in_main = true;                   // in the main file, else in name
        std::array<Code, NAME_CAPACITY> name;  // included file's name, EOS-ended
    };
    static void copy_place(Place& to, const Place& from);

    void remember_start();
    void push_place();
    void pop_place();
    static bool same_file(const Place& a, const Place& b, std::string_view main_name);
    // Writes the bytes that stand for c in a marker's name at out and returns their count (at
    // most NAME_CHAR_ROOM): '"' and '\\' after a backslash, a line feed or a carriage return as
    // its octal escape (\012, \015), as compilers write them, so that the marker stays one line.
    static constexpr int NAME_CHAR_ROOM = 4;
    static int escape_name_char(char c, char* out);
    void append(char c);
    void append_name(char c);

    RecordWriter& out_;
    const SourceState& src_;
    bool enabled_ = false;
    std::string_view main_name_;
    Place start_;   // where the source statement being translated began
    Place marker_;  // the place named by the last marker
    std::array<Place, KEPT_PLACE_CAPACITY> kept_;  // places kept, innermost last
    int kept_count_ = 0;
    bool marked_ = false;     // a marker was written in this source
    long marker_record_ = 0;  // records written up to and including the last marker

    // The marker line: "# ", the line, " \"", the name escaped, "\"".
    std::array<char, NAME_CHAR_ROOM * PATH_CAPACITY + 32> text_{};
    int text_len_ = 0;
    // The main file's name as the marker line holds it, escaped once for the source.
    std::array<char, NAME_CHAR_ROOM * PATH_CAPACITY> main_text_{};
    int main_text_len_ = 0;
};

}  // namespace pp
