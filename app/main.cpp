// Program entry: without arguments the console dialogue on standard input and output; with
// arguments the command line, the source and the output on files or the standard streams.
#include <csignal>
#include <iostream>
#include <memory>

#include "app/command_line.h"
#include "app/dialogue.h"
#include "app/translator.h"
#include "files/disk_file_slots.h"
#include "files/temporary_names.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // A reader that closes the pipe early (preprocessor a.r | head -1) makes the next write fail
    // with EPIPE, which ends the run quietly with status 2, instead of killing the program.
    std::signal(SIGPIPE, SIG_IGN);
    // A signal that ends the run (an interrupt, a hang-up, a termination) leaves no temporary file.
    pp::TemporaryNames::remove_on_signals();
    auto files = std::make_unique<pp::DiskFileSlots>();
    if (argc <= 1)
        return pp::run_program(std::cin, std::cout, std::cerr, *files,
                               pp::built_in_definitions_name());
    pp::Settings settings;
    pp::CommandLineResult parsed =
        pp::read_command_line(argc, argv, settings, std::cout, std::cerr);
    if (!parsed.run) return parsed.status;
    return pp::run(settings, *files, std::cerr);
}
