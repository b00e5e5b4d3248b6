// The command line: preprocessor [OPTION]... INPUT, read into the settings of the run.
//
// The options are parsed by CLI11, here and nowhere else. A usage error (an unknown option, a
// missing value, a second input, no input, a definition that a define could not hold) is one
// line on standard error naming the problem and pointing at --help; --help and --version print
// on standard output. Nothing is opened here, so a usage error touches no file.
#pragma once

#include <iosfwd>

#include "app/settings.h"

namespace pp {

struct CommandLineResult {
    bool run = false;  // the settings are complete: go on with the run
    int status = 0;    // otherwise the exit status: 0 after --help or --version, 2 usage error
};

// Fills `settings` from argv[1..argc); prints help and version on out, usage errors on err.
CommandLineResult read_command_line(int argc, const char* const* argv, Settings& settings,
                                    std::ostream& out, std::ostream& err);

// The program's version, from the build.
const char* program_version();

}  // namespace pp
