// Prompts and replies.
#include "app/dialogue.h"

#include <istream>
#include <ostream>

#include "app/translator.h"
#include "base/capacities.h"

namespace pp {

// Reads lines until one holds something other than blanks and tabs, then takes the name from that
// line alone. True can come with an empty name, as for a reply of a lone comma.
bool read_reply(std::istream& in, std::string& name) {
    std::string line;
    name.clear();
    for (;;) {
        if (!std::getline(in, line)) return false;
        // Input with CR LF line ends leaves the CR on the line, and it would otherwise become part
        // of an unquoted name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos) continue;  // a blank line gives no value yet
        char first = line[i];
        if (first == '\'' || first == '"') {
            for (++i; i < line.size(); ++i) {
                // 'it''s' gives it's. Text after the closing quote is ignored, and without a
                // closing quote the name runs to the line's end.
                if (line[i] == first) {
                    if (i + 1 < line.size() && line[i + 1] == first) {
                        ++i;  // a doubled quote is one quote of the name
                    } else {
                        break;
                    }
                }
                name.push_back(line[i]);
            }
        } else {
            for (; i < line.size(); ++i) {
                char c = line[i];
                // An unquoted src/a.f gives src, so a path with slashes has to be quoted.
                if (c == ' ' || c == '\t' || c == ',' || c == '/') break;
                name.push_back(c);
            }
        }
        // Quoted names lose their trailing blanks too; one of blanks only becomes empty.
        std::size_t end = name.find_last_not_of(' ');
        name.resize(end == std::string::npos ? 0 : end + 1);
        return true;
    }
}

int run_program(std::istream& in, std::ostream& out, std::ostream& err, FileSlots& files,
                std::string_view std_defs_name) {
    std::string input_name, output_name;
    // The prompt ends without a line feed, so the flush makes it appear before the read waits.
    out << INPUT_PROMPT << std::flush;
    if (!read_reply(in, input_name)) {
        err << "\npreprocessor: standard input ended before the input file name\n";
        return 2;
    }
    out << OUTPUT_PROMPT << std::flush;
    if (!read_reply(in, output_name)) {
        err << "\npreprocessor: standard input ended before the output file name\n";
        return 2;
    }
    // A name cut to what a reply holds would be another file's name.
    const std::size_t longest = static_cast<std::size_t>(REPLY_CAPACITY);
    // Checked once both replies are in; if both are too long, the message names the input.
    if (input_name.size() > longest || output_name.size() > longest) {
        err << "\npreprocessor: the " << (input_name.size() > longest ? "input" : "output")
            << " file name is longer than " << longest << " characters\n";
        return 2;
    }
    return run(dialogue_settings(input_name, output_name, std_defs_name), files, err);
}

}  // namespace pp
