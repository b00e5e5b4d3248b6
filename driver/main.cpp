// Program entry: the console dialogue on standard input and output.
#include <iostream>
#include <memory>

#include "driver/dialogue.h"
#include "driver/translator.h"

int main() {
    std::ios::sync_with_stdio(false);
    auto files = std::make_unique<pp::DiskFileSlots>();
    return pp::run_program(std::cin, std::cout, std::cerr, *files, pp::built_in_definitions_name());
}
