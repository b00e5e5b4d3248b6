// Coverage-guided fuzzing of the command line and the file layer together: each input becomes the
// arguments of one run of the program and the files it reads, all in memory.
//
// The input is split at its first three NUL bytes into four parts:
//   0. the options: a first byte whose bits add fixed options (below), then further arguments,
//      one a line (-D definitions, -I folders, anything the command line may be given);
//   1. the main source, read from the file "in.r" or, when the options say so, standard input;
//   2. and 3. two more files, each a first line that is its name and then its text, which the
//      source reaches by including that name (or through an -I folder that the name starts with).
// The bits of the first byte: 1 --line-markers, 2 --character-constants, 4 --depfile deps.d,
// 8 -q, 16 --std-defs with the first extra file, 32 --no-std-defs, 64 the source on standard input,
// 128 the output on standard output. The input comes last, after the further arguments.
//
// Besides the sanitizers, every run must end with a status from 0 to 2 and write no statement
// record longer than 80 characters; runaway output is handled as checked_file_slots.h says.
// tests/fuzz/run.sh builds and runs it with the other target.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/settings.h"
#include "app/translator.h"
#include "tests/fuzz/checked_file_slots.h"

namespace {

constexpr std::size_t MAX_ARGUMENTS = 16;  // further arguments taken from the options part

// Splits `text` at its first line feed: the name before it, the text after it.
void add_file(pp::MemoryFileSlots& files, std::string_view part, std::string* name_out) {
    std::size_t nl = part.find('\n');
    std::string name(part.substr(0, nl));
    if (name.empty()) return;
    files.files[name] = nl == std::string_view::npos ? "" : std::string(part.substr(nl + 1));
    if (name_out != nullptr) *name_out = name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view parts[4];
    parts[0] = std::string_view(reinterpret_cast<const char*>(data), size);
    for (int i = 0; i < 3; ++i) {
        std::size_t nul = parts[i].find('\0');
        if (nul == std::string_view::npos) break;
        parts[i + 1] = parts[i].substr(nul + 1);
        parts[i] = parts[i].substr(0, nul);
    }
    const unsigned flags = parts[0].empty() ? 0 : static_cast<unsigned char>(parts[0][0]);
    std::string_view extra = parts[0].empty() ? parts[0] : parts[0].substr(1);

    pp::fuzz::CheckedFileSlots files;
    files.markers_allowed = (flags & 1) != 0;
    std::string first_extra;
    add_file(files, parts[2], &first_extra);
    add_file(files, parts[3], nullptr);
    if (flags & 64)
        files.standard_input = std::string(parts[1]);
    else
        files.files["in.r"] = std::string(parts[1]);

    std::vector<std::string> args{"preprocessor"};
    if (flags & 1) args.push_back("--line-markers");
    if (flags & 2) args.push_back("--character-constants");
    if (flags & 4) args.insert(args.end(), {"--depfile", "deps.d"});
    if (flags & 8) args.push_back("-q");
    if ((flags & 16) && !first_extra.empty()) args.insert(args.end(), {"--std-defs", first_extra});
    if (flags & 32) args.push_back("--no-std-defs");
    args.insert(args.end(), {"-o", (flags & 128) ? "-" : "translation-output-file.f"});
    while (!extra.empty() && args.size() < MAX_ARGUMENTS + 12) {
        std::size_t nl = extra.find('\n');
        args.emplace_back(extra.substr(0, nl));
        extra = nl == std::string_view::npos ? std::string_view() : extra.substr(nl + 1);
    }
    args.push_back((flags & 64) ? "-" : "in.r");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);

    pp::Settings settings;
    std::ostringstream out, err;
    pp::CommandLineResult parsed =
        pp::read_command_line(static_cast<int>(args.size()), argv.data(), settings, out, err);
    if (!parsed.run) {
        if (parsed.status != 0 && parsed.status != 2)
            pp::fuzz::fail("command line status out of range", std::to_string(parsed.status));
        return 0;
    }
    auto translator = std::make_unique<pp::Translator>(files);
    files.engine = &translator->engine();
    int status = translator->run(settings, err);
    if (status < 0 || status > 2)
        pp::fuzz::fail("exit status out of range", std::to_string(status));
    return 0;
}
