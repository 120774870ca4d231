// vantrel: compares two text files or folder trees into a review workbook.
#include <string>
#include <vector>

#include "platform/interrupt_cleanup.h"
#include "platform/open_file_limit.h"
#include "shell/dispatch.h"

int main(int argc, char** argv) {
    vantrel::raise_open_file_limit();
    vantrel::install_interrupt_cleanup();
    std::vector<std::string> words(argv + 1, argv + argc);
    return vantrel::run_program(words);
}
