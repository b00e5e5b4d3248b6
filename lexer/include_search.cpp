// Trying the candidate paths of an included file.
#include "lexer/include_search.h"

#include <cstring>

#include "input/char_input.h"

namespace pp {

void IncludeSearch::remember_folder(int level, std::string_view path) {
    std::size_t slash = path.rfind('/');
    std::size_t length = slash == std::string_view::npos ? 0 : slash + 1;
    if (length > PATH_CAPACITY) length = 0;  // never opened: no path is that long
    if (length > 0)
        std::memcpy(folder_[static_cast<std::size_t>(level)].data(), path.data(), length);
    folder_length_[static_cast<std::size_t>(level)] = static_cast<int>(length);
}

bool IncludeSearch::try_path(int slot, int level, std::string_view folder, std::string_view name) {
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
        if (output_included_ == 0 && !output_.empty() && files_.same_file(path, output_)) {
            std::memcpy(included_.data(), p, length);
            output_included_ = static_cast<int>(length);
        }
        return false;
    }
    deps_.record(path);
    opened_length_ = static_cast<int>(length);
    remember_folder(level + 1, path);
    return true;
}

bool IncludeSearch::open(int slot, const Code* name, int level) {
    int length = 0;
    while (name[length] != EOS && length < NAME_CAPACITY) {
        name_[static_cast<std::size_t>(length)] = to_external(name[length]);
        ++length;
    }
    std::string_view whole(name_.data(), static_cast<std::size_t>(length));
    if (try_path(slot, level, {}, whole)) return true;
    if (length > OPEN_NAME_LENGTH && try_path(slot, level, {}, whole.substr(0, OPEN_NAME_LENGTH)))
        return true;
    if (length == 0 || whole[0] == '/') return false;
    int own = folder_length_[static_cast<std::size_t>(level)];
    if (own > 0 && try_path(slot, level,
                            std::string_view(folder_[static_cast<std::size_t>(level)].data(),
                                             static_cast<std::size_t>(own)),
                            whole))
        return true;
    for (const std::string& folder : folders_)
        if (try_path(slot, level, folder, whole)) return true;
    return false;
}

}  // namespace pp
