// Program entry: without arguments the console dialogue on standard input and output; with
// arguments the command line, the source and the output on files or the standard streams.
#include <iostream>
#include <memory>

#include "driver/command_line.h"
#include "driver/dialogue.h"
#include "driver/translator.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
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
