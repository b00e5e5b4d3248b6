// Coverage-guided fuzzing entry point: one whole translation over in-memory files per input.
//
// tests/fuzz/run.sh builds it with clang++ and runs it for a bounded time, as CI does. By hand (the
// seeds in corpus/ are read, new inputs go to the first folder):
//   CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DPP_FUZZ=ON -DPP_BUILD_TESTS=OFF
//   ninja -C build-fuzz translate_fuzzer
//   build-fuzz/translate_fuzzer -timeout=5 -dict=tests/fuzz/dict.txt WORK_DIR tests/fuzz/corpus
//
// The input is split at its first two NUL bytes: the part before the first is the source "in.r",
// the part up to the second is the file "a", the rest is the file "b" (which may hold further NUL
// bytes). A source reaches the other two with `include a` and `include b`. An input that begins
// with the byte 1 has that byte dropped and runs with "a" as the standard definitions file, so that
// the parser runs twice, as in a build that names one. Besides the sanitizers, every run must end
// with a status from 0 to 2 and write no output record longer than 80 characters. The output file
// has a name longer than the 20 characters an include opens, so that no source can read the file it
// is writing. Runaway output is handled as checked_file_slots.h says.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "app/translator.h"
#include "base/capacities.h"
#include "tests/fuzz/checked_file_slots.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view parts[3];
    int count = 1;
    parts[0] = std::string_view(reinterpret_cast<const char*>(data), size);
    std::string_view std_defs_name;
    if (!parts[0].empty() && parts[0][0] == '\1') {
        parts[0].remove_prefix(1);
        std_defs_name = "a";
    }
    for (int i = 0; i < 2; ++i) {
        std::size_t nul = parts[i].find('\0');
        if (nul == std::string_view::npos) break;
        parts[i + 1] = parts[i].substr(nul + 1);
        parts[i] = parts[i].substr(0, nul);
        count = i + 2;
    }

    pp::fuzz::CheckedFileSlots files;
    static const char* const names[3] = {"in.r", "a", "b"};
    for (int i = 0; i < count; ++i) files.files[names[i]] = std::string(parts[i]);

    static constexpr const char* OUTPUT_NAME = "translation-output-file.f";
    static_assert(std::string_view(OUTPUT_NAME).size() > pp::OPEN_NAME_LENGTH);
    auto translator = std::make_unique<pp::Translator>(files, std_defs_name);
    files.engine = &translator->engine();
    std::ostringstream err;
    int status = translator->run("in.r", OUTPUT_NAME, err);
    if (status < 0 || status > 2)
        pp::fuzz::fail("exit status out of range", std::to_string(status));

    return 0;
}
