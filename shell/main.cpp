// vantrel: compares two text files or folder trees into a review workbook.
#include <string>
#include <vector>

#include "shell/dispatch.h"

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    return vantrel::run_program(words);
}
