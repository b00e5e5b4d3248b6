// Helpers shared by the tests: whole translations over in-memory files, and a rig that drives
// single stages on an in-memory input.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "driver/codes.h"
#include "driver/file_slots.h"
#include "driver/run_stopped.h"
#include "driver/translator.h"

namespace pp::test {

struct Translation {
    std::string output;   // the output file, records ended by line feeds
    int status = -1;      // exit status of the run
    std::string console;  // what went to standard error
};

// With PP_TEST_SOURCES_DIR set in the environment, every source that translate() is given is also
// written there, in a folder of its own with the files it may include, so that other builds of the
// program can be run on it (bench/compare_outputs.py). Sources read with a definitions file, and
// files whose names would leave the folder, are not written.
inline void save_test_source(const MemoryFileSlots& files, std::string_view std_defs_name) {
    const char* dir = std::getenv("PP_TEST_SOURCES_DIR");
    if (dir == nullptr || !std_defs_name.empty()) return;
    std::string tmpl = std::string(dir) + "/test-XXXXXX";
    if (mkdtemp(tmpl.data()) == nullptr) return;
    for (const auto& [name, content] : files.files) {
        if (name.empty() || name[0] == '/' || name.find("..") != std::string::npos) continue;
        std::filesystem::path p = std::filesystem::path(tmpl) / name;
        std::error_code ec;
        std::filesystem::create_directories(p.parent_path(), ec);
        std::ofstream(p, std::ios::binary) << content;
    }
}

// Translates `source` as the input file "in.r"; `files` may hold further files (includes, a
// definitions file). The output file is "out.f".
inline Translation translate(std::string_view source, MemoryFileSlots files = {},
                             std::string_view std_defs_name = "") {
    files.files["in.r"] = std::string(source);
    save_test_source(files, std_defs_name);
    auto t = std::make_unique<Translator>(files, std_defs_name);
    std::ostringstream err;
    Translation r;
    r.status = t->run("in.r", "out.f", err);
    r.output = files.files["out.f"];
    r.console = err.str();
    return r;
}

// Joins lines with line feeds, one after each: the expected content of an output file.
inline std::string lines(std::initializer_list<std::string_view> ls) {
    std::string s;
    for (std::string_view l : ls) {
        s += l;
        s += '\n';
    }
    return s;
}

// Codes of an ASCII text, ended by EOS.
inline std::vector<Code> codes(std::string_view s) {
    std::vector<Code> v;
    for (char c : s) v.push_back(static_cast<unsigned char>(c));
    v.push_back(EOS);
    return v;
}

// ASCII text of an EOS-ended code string (codes above 255 shown as their low byte).
inline std::string text(const Code* s) {
    std::string r;
    for (; *s != EOS; ++s) r.push_back(to_external(*s));
    return r;
}

// A translator whose input file "in.r" (slot 15) and output file "out.f" (slot 16) are open,
// built-ins installed and the per-source state reset, so single stages can be driven directly.
class Rig {
  public:
    explicit Rig(std::string_view source, MemoryFileSlots extra = {}) : files(std::move(extra)) {
        files.files["in.r"] = std::string(source);
        t = std::make_unique<Translator>(files, "");
        files.open_read(INPUT_SLOT, "in.r");
        files.open_write(OUTPUT_SLOT, "out.f");
        t->engine().install_builtins();
        t->writer().next_label = FIRST_GENERATED_LABEL;
        t->src().file_slot[1] = INPUT_SLOT;
        t->src().reset_run();
    }
    std::string output() {
        t->record().flush();
        return files.files["out.f"];
    }
    MemoryFileSlots files;
    std::unique_ptr<Translator> t;
};

// A scratch folder on disk, removed with everything in it at the end of the test.
struct TempDir {
    TempDir() {
        char tmpl[] = "/tmp/preprocessor_test_XXXXXX";
        char* d = mkdtemp(tmpl);
        if (d == nullptr) throw std::runtime_error("mkdtemp failed");
        path = d;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Writes a file of the folder; returns its path.
    std::string write(const std::string& name, const std::string& content) const {
        std::string p = path + "/" + name;
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }
    bool exists(const std::string& name) const {
        return std::filesystem::exists(path + "/" + name);
    }
    std::string read(const std::string& name) const {
        std::ifstream f(path + "/" + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    std::string path;
};

}  // namespace pp::test
