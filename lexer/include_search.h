// The include search: finds the file an include names.
//
// The candidates are tried in order, and the first that opens is the included file: the name as
// written, whole; the name cut to its first 20 characters (older sources rely on that cut); the
// name in the folder of the file that holds the include; the name in each extra include folder,
// in the order given. A name starting with a slash is tried only as written and cut. A candidate
// that is the output file being written cannot be read; it is noted, so that the run refuses that
// output as well and the included file is not replaced. Every path
// is built in a fixed buffer, and the folder of each open file is kept per level, so that a file
// included from there searches its own folder in turn. The path that opened is recorded for the
// dependency file.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/capacities.h"
#include "base/char_codes.h"
#include "files/file_slots.h"
#include "lexer/opened_files.h"
#include "report/diagnostics.h"

namespace pp {

class IncludeSearch {
  public:
    IncludeSearch(FileSlots& files, OpenedFiles& deps) : files_(files), deps_(deps) {}

    // The extra folders searched after the including file's own, in order (set before a run).
    void set_folders(std::vector<std::string> folders) { folders_ = std::move(folders); }
    // The main input of the translation about to run was opened as `path` (empty: standard
    // input); its includes search the folder of that path.
    void set_main_file(std::string_view path) { remember_folder(1, path); }
    // The output file of the run (empty: standard output), which no include may name; set
    // before a run.
    void set_output(std::string_view path) {
        output_ = path;
        output_included_ = 0;
    }
    // After the run: the first candidate that named the output file (empty when none did).
    std::string_view output_included() const {
        return {included_.data(), static_cast<std::size_t>(output_included_)};
    }

    // Opens the file named by `name` (EOS-ended codes), included from the file read at `level`,
    // on `slot`; returns false when no candidate opens.
    bool open(int slot, const Code* name, int level);
    // The path the last open() that succeeded opened the file by.
    std::string_view opened_path() const {
        return {path_.data(), static_cast<std::size_t>(opened_length_)};
    }

    // After an open() that failed: a note for the next report for each path it tried.
    void note_candidates(Diagnostics& diag, const Code* name, int level);

  private:
    // Calls try_one(folder, name, where) for each candidate in order until one answers true
    // (then true); `where` tells a note where the candidate was looked for.
    template <class Try>
    bool each_candidate(const Code* name, int level, Try try_one);
    bool try_path(int slot, int level, std::string_view folder, std::string_view name);
    void remember_folder(int level, std::string_view path);

    FileSlots& files_;
    OpenedFiles& deps_;  // told of each file opened
    std::vector<std::string> folders_;
    std::string_view output_;
    std::array<char, PATH_CAPACITY> included_;  // a candidate that was the output file
    int output_included_ = 0;                   // its length
    int opened_length_ = 0;                     // length of the path that opened, in path_
    std::array<char, NAME_CAPACITY> name_;      // the name as characters
    std::array<char, PATH_CAPACITY> path_;      // the candidate being tried
    std::array<std::array<char, PATH_CAPACITY>, MAX_FILE_LEVEL + 1> folder_;  // per level
    std::array<int, MAX_FILE_LEVEL + 1> folder_length_{};  // 0: the working directory
};

}  // namespace pp
