// vantrel: compares two text files or folder trees into a review workbook.
#include <string>
#include <vector>

#include "platform/allocator_tuning.h"
#include "platform/command_line_words.h"
#include "platform/console_output.h"
#include "platform/cpu_count.h"
#include "platform/interrupt_cleanup.h"
#include "platform/open_file_limit.h"
#include "shell/dispatch.h"
#include "ui/error_box.h"

int main(int argc, char** argv) {
    vantrel::connect_console_output();
    vantrel::raise_open_file_limit();
    vantrel::tune_allocator_for_many_sheets();
    vantrel::install_interrupt_cleanup();
    std::vector<std::string> words = vantrel::command_line_words(argc, argv);
    // The one place where the program decides how many threads may work.
    return vantrel::run_program(words, {vantrel::started_from_desktop(), vantrel::show_error_box,
                                        vantrel::usable_cpu_count()});
}
