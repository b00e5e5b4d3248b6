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

// Runs a shell command with standard output and error in `log`; returns its exit status, or -1
// when it did not exit.
inline int run_logged(const std::string& command, const std::filesystem::path& log) {
    const int raw = std::system((command + " >" + quoted(log.string()) + " 2>&1").c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace pp::test
