// Recording the files opened, and the rule written from them.
#include "app/dependency_file.h"

#include <cstring>

namespace pp {

namespace {

// Lines of the rule are continued before they pass this many characters.
constexpr std::size_t RULE_LINE_LENGTH = 78;

// Writes `name` as GNU Make and Ninja read it: a blank or a tab as "\ " or "\<tab>", with
// the backslashes before it doubled (2N + 1 backslashes stand for N and the blank); '#' and ':'
// after a backslash; '$' doubled; in a target, '%' after a backslash too, which would otherwise
// make the rule a pattern rule. Other backslashes stand for themselves. The name is one that
// unwritable_in_rule accepts.
void append_escaped(std::string& out, std::string_view name, bool target) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '\\') {
            std::size_t end = name.find_first_not_of('\\', i);
            const std::size_t run = (end == std::string_view::npos ? name.size() : end) - i;
            const bool blank =
                end != std::string_view::npos && (name[end] == ' ' || name[end] == '\t');
            out.append(blank ? 2 * run : run, '\\');
            i += run - 1;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '#' || c == ':' || (target && c == '%')) out += '\\';
        if (c == '$') out += '$';
        out += c;
    }
}

}  // namespace

std::string unwritable_in_rule(std::string_view name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        switch (name[i]) {
            case '\n':
                return "holds a line feed";
            case '\r':
                return "holds a carriage return";
            case ';':
                return "holds ';'";
            case '|':
                return "holds '|'";
            case '\\': {
                std::size_t end = name.find_first_not_of('\\', i);
                if (end == std::string_view::npos) return "ends in a backslash";
                if (name[end] == '#' || name[end] == ':' || name[end] == '%')
                    return std::string("holds a backslash before '") + name[end] + "'";
                i = end - 1;
                break;
            }
            default:
                break;
        }
    }
    return {};
}

std::string DependencyFile::unwritable(std::string_view target, std::string& name) const {
    std::string reason = unwritable_in_rule(target);
    name = target;
    for (int k = 0; k < count_ && reason.empty(); ++k) {
        reason = unwritable_in_rule(this->name(k));
        name = this->name(k);
    }
    return reason;
}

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
    append_escaped(text, target, true);
    text += ':';
    std::size_t line_start = 0;
    for (int k = 0; k < count_; ++k) {
        std::string escaped;
        append_escaped(escaped, name(k), false);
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
        append_escaped(text, name(k), true);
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
    if (!written) {
        files.discard(slot);
        return false;
    }
    return files.finish(slot);
}

}  // namespace pp
