// Recording the files opened, and the rule written from them.
#include "app/dependency_file.h"

#include <cstring>

namespace pp {

namespace {

// Lines of the rule are continued before they pass this many characters.
constexpr std::size_t RULE_LINE_LENGTH = 78;

void append_escaped(std::string& out, std::string_view name) {
    for (char c : name) {
        if (c == ' ' || c == '#' || c == ':') out += '\\';
        if (c == '$') out += '$';
        out += c;
    }
}

}  // namespace

bool DependencyFile::contains(std::string_view name) const {
    for (int k = 0; k < count_; ++k)
        if (this->name(k) == name) return true;
    return false;
}

bool DependencyFile::contains_file(std::string_view name, const FileSlots& files) const {
    for (int k = 0; k < count_; ++k)
        if (this->name(k) == name || files.same_file(this->name(k), name)) return true;
    return false;
}

void DependencyFile::record(std::string_view name) {
    if (!enabled_ || contains(name)) return;
    int begin = start_[static_cast<std::size_t>(count_)];
    if (count_ >= DEPENDENCY_NAME_CAPACITY ||
        name.size() > static_cast<std::size_t>(DEPENDENCY_POOL_CAPACITY - begin)) {
        overflowed_ = true;
        return;
    }
    std::memcpy(pool_.data() + begin, name.data(), name.size());
    ++count_;
    start_[static_cast<std::size_t>(count_)] = begin + static_cast<int>(name.size());
}

std::string DependencyFile::rule(std::string_view target) const {
    std::string text;
    append_escaped(text, target);
    text += ':';
    std::size_t line_start = 0;
    for (int k = 0; k < count_; ++k) {
        std::string escaped;
        append_escaped(escaped, name(k));
        // The first name stays on the target's line, so a rule always has one.
        if (k > 0 && text.size() - line_start + 1 + escaped.size() + 2 > RULE_LINE_LENGTH) {
            text += " \\\n";
            line_start = text.size();
        }
        text += ' ';
        text += escaped;
    }
    text += '\n';
    // As compilers write them with -MP: a blank line, then `NAME:`.
    for (int k = first_included_; k < count_; ++k) {
        text += '\n';
        append_escaped(text, name(k));
        text += ":\n";
    }
    return text;
}

bool DependencyFile::write(FileSlots& files, int slot, std::string_view path,
                           std::string_view target) const {
    if (!files.open_write(slot, path)) return false;
    const std::string text = rule(target);
    bool written = true;
    for (std::size_t begin = 0; written && begin < text.size();) {
        std::size_t end = text.find('\n', begin);
        written = files.write_record(slot, text.data() + begin, static_cast<int>(end - begin));
        begin = end + 1;
    }
    return files.close(slot) && written;
}

}  // namespace pp
