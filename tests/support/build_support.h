// Helpers of the tests that drive outside tools (CMake, make, gfortran) in folders on disk.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/test_support.h"

namespace pp::test {

// A text in single quotes for the shell.
inline std::string quoted(const std::string& s) {
    std::string r = "'";
    for (char c : s) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return r + "'";
}

inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The body of the first block opened with ```LANGUAGE in a Markdown file ("" when there is none).
inline std::string code_block(const std::string& markdown, const std::string& language) {
    const std::string open = "```" + language + "\n";
    const std::size_t start = markdown.find(open);
    if (start == std::string::npos) return "";
    const std::size_t body = start + open.size();
    const std::size_t end = markdown.find("```\n", body);
    return end == std::string::npos ? "" : markdown.substr(body, end - body);
}

// Runs a shell command with standard output and error in `log`; returns its exit status, or -1
// when it did not exit.
inline int run_logged(const std::string& command, const std::filesystem::path& log) {
    const int raw = std::system((command + " >" + quoted(log.string()) + " 2>&1").c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Whether a missing build tool or editor (meson, vim, vscode-tmgrammar-test) fails the tests that
// drive it instead of skipping them: on in a build configured with PP_REQUIRE_TOOLS=ON (as the CI
// script does) or when the environment variable PP_REQUIRE_TOOLS is 1.
inline bool tools_required() {
#if defined(PP_REQUIRE_TOOLS) && PP_REQUIRE_TOOLS
    return true;
#else
    const char* v = std::getenv("PP_REQUIRE_TOOLS");
    return v != nullptr && std::string_view(v) == "1";
#endif
}

// The interpreter whose jsonschema module validates the documents: Debian's, where the package
// python3-jsonschema installs it, else the first python3 of the path that has it; empty: none.
inline std::string python_with_jsonschema() {
    for (const char* python : {"/usr/bin/python3", "python3"})
        if (std::system(
                (std::string(python) + " -c 'import jsonschema' >/dev/null 2>&1").c_str()) == 0)
            return python;
    return "";
}

}  // namespace pp::test

// In a test that drives the tool `name`: skips the test when it is missing, or fails it when
// tools_required().
#define PP_NEED_TOOL(name)                                                            \
    do {                                                                              \
        if (!::pp::test::have_command(name)) {                                        \
            if (::pp::test::tools_required())                                         \
                FAIL() << (name) << " is not installed, and PP_REQUIRE_TOOLS is set"; \
            GTEST_SKIP() << (name) << " is not installed";                            \
        }                                                                             \
    } while (0)
