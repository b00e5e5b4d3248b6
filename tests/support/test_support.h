// Helpers shared by the tests: whole translations over in-memory files, and a rig that drives
// single stages on an in-memory input.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/translator.h"
#include "base/char_codes.h"
#include "base/run_stopped.h"
#include "files/slot_numbers.h"
#include "tests/support/memory_file_slots.h"

namespace pp::test {

// True when the shell finds the command (a compiler the tests run, say).
inline bool have_command(const std::string& name) {
    return std::system(("command -v '" + name + "' >/dev/null 2>&1").c_str()) == 0;
}

// Whether a missing Fortran compiler fails the tests that need it instead of skipping them: on in
// a build configured with PP_REQUIRE_FORTRAN=ON (as the CI script does) or when the environment
// variable PP_REQUIRE_FORTRAN is 1.
inline bool fortran_required() {
#if defined(PP_REQUIRE_FORTRAN) && PP_REQUIRE_FORTRAN
    return true;
#else
    const char* v = std::getenv("PP_REQUIRE_FORTRAN");
    return v != nullptr && std::string_view(v) == "1";
#endif
}

}  // namespace pp::test

// In a test that needs the Fortran compiler `name`: skips the test when it is missing, or fails it
// when fortran_required().
#define PP_NEED_FORTRAN_COMPILER(name)                                                  \
    do {                                                                                \
        if (!::pp::test::have_command(name)) {                                          \
            if (::pp::test::fortran_required())                                         \
                FAIL() << (name) << " is not installed, and PP_REQUIRE_FORTRAN is set"; \
            GTEST_SKIP() << (name) << " is not installed";                              \
        }                                                                               \
    } while (0)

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

// One run from "in.r" into "out.f" over `files`, buffered as they are set.
inline Translation translate_once(MemoryFileSlots& files, std::string_view std_defs_name) {
    auto t = std::make_unique<Translator>(files, std_defs_name);
    std::ostringstream err;
    Translation r;
    r.status = t->run("in.r", "out.f", err);
    r.output = files.files["out.f"];
    r.console = err.str();
    return r;
}

// The buffer sizes of the runs translate() makes besides the one with the disk layer's size: one
// byte, so that every record arrives in stretches and every CR LF pair is split between two, and
// a size just above the stretches the line reader maps at once (144 bytes for 132 columns), so
// that records are split from the bytes held and buffer edges fall among them.
inline constexpr std::size_t SMALL_BUFFER_SIZES[] = {1, 200};

// Translates `source` as the input file "in.r"; `files` may hold further files (includes, a
// definitions file). The output file is "out.f". The run is made with the disk layer's buffer
// size and again with each of SMALL_BUFFER_SIZES, which must give the same output, status and
// console: the path a user's run takes at a buffer edge is taken by every test source.
inline Translation translate(std::string_view source, MemoryFileSlots files = {},
                             std::string_view std_defs_name = "") {
    files.files["in.r"] = std::string(source);
    save_test_source(files, std_defs_name);
    std::vector<MemoryFileSlots> small(std::size(SMALL_BUFFER_SIZES), files);
    const Translation r = translate_once(files, std_defs_name);
    for (std::size_t i = 0; i < small.size(); ++i) {
        small[i].buffer_size = SMALL_BUFFER_SIZES[i];
        const Translation s = translate_once(small[i], std_defs_name);
        EXPECT_EQ(s.output, r.output) << "with buffers of " << SMALL_BUFFER_SIZES[i] << " bytes";
        EXPECT_EQ(s.status, r.status) << "with buffers of " << SMALL_BUFFER_SIZES[i] << " bytes";
        EXPECT_EQ(s.console, r.console) << "with buffers of " << SMALL_BUFFER_SIZES[i] << " bytes";
    }
    return r;
}

// The settings of a run from "in.r" into "out.f" as the dialogue makes them, for a test to add
// options to.
inline Settings run_settings(std::string_view std_defs_name = "") {
    return dialogue_settings("in.r", "out.f", std_defs_name);
}

// One run with `settings` over `files` (which then hold what the run left); the output is the file
// the settings name.
inline Translation translate_with(const Settings& settings, MemoryFileSlots& files) {
    auto t = std::make_unique<Translator>(files);
    std::ostringstream err;
    Translation r;
    r.status = t->run(settings, err);
    r.output = files.files[settings.output];
    r.console = err.str();
    return r;
}

// What a run from main.r into out.f reports: its status, the output file and standard error.
struct Reported {
    int status = -1;
    std::string output, err;
};

// Runs `source` as main.r into out.f, with `others` beside it, under `settings` (its input and
// output are set here), with the reports on standard error as the command line writes them but
// without the source line and caret under each (report_place_test.cpp has those).
inline Reported report_run(const std::string& source,
                           const std::map<std::string, std::string>& others = {},
                           Settings settings = {}) {
    MemoryFileSlots files;
    files.files = others;
    files.files["main.r"] = source;
    settings.input = "main.r";
    settings.output = "out.f";
    settings.show_caret = false;
    std::ostringstream err;
    Reported r;
    r.status = run(settings, files, err);
    r.output = files.files["out.f"];
    r.err = err.str();
    return r;
}

// One whole translation as a table row: a source, its whole output file written out by hand from
// the rules, and the exit status of the run (0 clean, 1 errors reported, 2 run stopped). Generated
// labels start at 23000; label field in columns 1-5, statement text from column 7.
struct TranslationCase {
    std::string name;
    std::string source;
    std::string expected;  // the whole output file
    int status;
};

inline void PrintTo(const TranslationCase& c, std::ostream* os) {
    *os << c.name;
}

inline std::string case_name(const ::testing::TestParamInfo<TranslationCase>& info) {
    return info.param.name;
}

// The suite of a table of translation cases: translates the row's source and compares the whole
// output file, the exit status, and the console (nothing goes there).
class TranslationTest : public ::testing::TestWithParam<TranslationCase> {
  protected:
    void check() const {
        const TranslationCase& c = GetParam();
        Translation r = translate(c.source);
        EXPECT_EQ(r.output, c.expected);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.console, "");
    }
};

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
        t->src().start_source(INPUT_SLOT);
    }
    std::string output() {
        t->record().flush();
        files.write_out(OUTPUT_SLOT);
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
