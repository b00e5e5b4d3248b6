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
// is writing. A runaway expansion may legitimately write tens of megabytes before its limit stops
// it; the output is cut off after a few megabytes (the write then fails and the run ends with
// status 2), which keeps such inputs cheap, while output that grows without any input being read or
// any macro being expanded counts as an endless loop.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "driver/capacities.h"
#include "driver/file_slots.h"
#include "driver/translator.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "translate_fuzzer: %s: %s\n", what, detail.c_str());
    std::abort();
}

// In-memory files whose output records are checked as they are written. Output is cut off after
// OUTPUT_LIMIT bytes; before that, a stretch of STALL_LIMIT bytes written while no input record
// was read and no macro was expanded can only come from an endless loop, and stops the fuzzer.
class CheckedFileSlots : public pp::MemoryFileSlots {
  public:
    const pp::CharInput* input = nullptr;

    pp::ReadStatus read_record(int slot, char* out, int capacity, int& length) override {
        ++reads_;
        return pp::MemoryFileSlots::read_record(slot, out, capacity, length);
    }

    bool write_record(int slot, const char* data, int length) override {
        if (length < 0 || length > pp::RECORD_COLUMNS)
            fail("output record longer than 80 characters",
                 std::string(data, static_cast<std::size_t>(length < 0 ? 0 : length)));
        std::size_t bytes = static_cast<std::size_t>(length) + 1;
        written_ += bytes;
        if (written_ > OUTPUT_LIMIT) return false;
        long expansions = input != nullptr ? input->expansions_since_record : 0;
        if (reads_ != stall_reads_ || expansions != stall_expansions_) {
            stall_reads_ = reads_;
            stall_expansions_ = expansions;
            stalled_ = 0;
        }
        stalled_ += bytes;
        if (stalled_ > STALL_LIMIT)
            fail("output keeps growing without input or expansion",
                 std::string(data, static_cast<std::size_t>(length)));
        return pp::MemoryFileSlots::write_record(slot, data, length);
    }

  private:
    static constexpr std::size_t OUTPUT_LIMIT = 4u << 20;
    static constexpr std::size_t STALL_LIMIT = 256u << 10;
    std::size_t written_ = 0;
    long reads_ = 0, stall_reads_ = -1, stall_expansions_ = -1;
    std::size_t stalled_ = 0;
};

}  // namespace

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

    CheckedFileSlots files;
    static const char* const names[3] = {"in.r", "a", "b"};
    for (int i = 0; i < count; ++i) files.files[names[i]] = std::string(parts[i]);

    static constexpr const char* OUTPUT_NAME = "translation-output-file.f";
    static_assert(std::string_view(OUTPUT_NAME).size() > pp::OPEN_NAME_LENGTH);
    auto translator = std::make_unique<pp::Translator>(files, std_defs_name);
    files.input = &translator->input();
    std::ostringstream err;
    int status = translator->run("in.r", OUTPUT_NAME, err);
    if (status < 0 || status > 2) fail("exit status out of range", std::to_string(status));

    return 0;
}
