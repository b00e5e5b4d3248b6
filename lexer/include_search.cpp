// Trying the candidate paths of an included file.
#include "lexer/include_search.h"

#include <cstring>

#include "input/char_input.h"

namespace pp {

// Finds an included file by trying candidate paths in a fixed order until one opens. The walk over
// the candidates is shared: opening passes it a step that tries each path, and the notes for a
// failed include pass one that only reports it, so both see the same order. Each opened file
// leaves its folder under its nesting level, where the includes inside that file look for it.
void IncludeSearch::remember_folder(int level, std::string_view path) {
    std::size_t slash = path.rfind('/');
    // The slash stays in the folder: "src/a.h" gives "src/", 4 characters. A path without a slash
    // gives 0, and each_candidate then skips the folder step.
    std::size_t length = slash == std::string_view::npos ? 0 : slash + 1;
    if (length > PATH_CAPACITY) length = 0;  // never opened: no path is that long
    if (length > 0)
        std::memcpy(folder_[static_cast<std::size_t>(level)].data(), path.data(), length);
    folder_length_[static_cast<std::size_t>(level)] = static_cast<int>(length);
}

bool IncludeSearch::try_path(int slot, int level, std::string_view folder, std::string_view name) {
    // Folder "inc" and name "a.h" need a separator and give 3 + 1 + 3 = 7 characters; "inc/" needs
    // none.
    bool separator = !folder.empty() && folder.back() != '/';
    std::size_t length = folder.size() + (separator ? 1 : 0) + name.size();
    if (length > PATH_CAPACITY) return false;
    char* p = path_.data();
    // An empty view (no folder, standard input) may hold no pointer, which memcpy must not get.
    if (!folder.empty()) std::memcpy(p, folder.data(), folder.size());
    if (separator) p[folder.size()] = '/';
    std::memcpy(p + length - name.size(), name.data(), name.size());
    std::string_view path(p, length);
    if (!files_.open_read(slot, path)) {
        // Keeps the first candidate that failed to open and is the output file itself; a nonzero
        // length marks it as already kept.
        if (output_included_ == 0 && !output_.empty() && files_.same_file(path, output_)) {
            std::memcpy(included_.data(), p, length);
            output_included_ = static_cast<int>(length);
        }
        return false;
    }
    // Reached only after a successful open, so candidates that failed are not recorded as
    // dependencies.
    deps_.record(path);
    opened_length_ = static_cast<int>(length);
    // The opened file is one level deeper than the file that includes it, so its own includes are
    // searched with level + 1.
    remember_folder(level + 1, path);
    return true;
}

template <class Try>
bool IncludeSearch::each_candidate(const Code* name, int level, Try try_one) {
    int length = 0;
    // A name longer than NAME_CAPACITY is cut here, and the candidates are built from the cut
    // name.
    while (name[length] != EOS && length < NAME_CAPACITY) {
        name_[static_cast<std::size_t>(length)] = to_external(name[length]);
        ++length;
    }
    std::string_view whole(name_.data(), static_cast<std::size_t>(length));
    // `where` closes the quote around the path in a note, and says where it was looked for.
    if (try_one({}, whole, "' (as written)")) return true;
    if (length > OPEN_NAME_LENGTH &&
        try_one({}, whole.substr(0, OPEN_NAME_LENGTH), "' (the name cut to 20 characters)"))
        return true;
    // An empty name or an absolute path is tried without a folder only.
    if (length == 0 || whole[0] == '/') return false;
    int own = folder_length_[static_cast<std::size_t>(level)];
    if (own > 0 && try_one(std::string_view(folder_[static_cast<std::size_t>(level)].data(),
                                            static_cast<std::size_t>(own)),
                           whole, "' (the including file's folder)"))
        return true;
    // The first folder in the list that has the file wins, so their order matters.
    for (const std::string& folder : folders_)
        if (try_one(folder, whole, "' (an -I folder)")) return true;
    return false;
}

bool IncludeSearch::open(int slot, const Code* name, int level) {
    // The result is false when no candidate opens.
    return each_candidate(name, level,
                          [&](std::string_view folder, std::string_view file, std::string_view) {
                              return try_path(slot, level, folder, file);
                          });
}

void IncludeSearch::note_candidates(Diagnostics& diag, const Code* name, int level) {
    if (!diag.wants_notes()) return;
    each_candidate(name, level,
                   [&](std::string_view folder, std::string_view file, std::string_view where) {
                       if (folder.empty()) {
                           diag.add_note("not found as '", file, where);
                           // Returning false keeps the walk going, so the remaining candidates are
                           // noted too.
                           return false;
                       }
                       bool separator = folder.back() != '/';
                       std::size_t length = folder.size() + (separator ? 1 : 0) + file.size();
                       // try_path rejects a path this long before opening it, so it gets no note.
                       if (length > PATH_CAPACITY) return false;
                       char* p = path_.data();
                       std::memcpy(p, folder.data(), folder.size());
                       if (separator) p[folder.size()] = '/';
                       std::memcpy(p + length - file.size(), file.data(), file.size());
                       diag.add_note("not found as '", std::string_view(p, length), where);
                       return false;
                   });
}

}  // namespace pp
