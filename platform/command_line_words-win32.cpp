// The command-line words on Windows: the process's UTF-16 command line split
// by CommandLineToArgvW and converted to UTF-8 (main's argv would hold them in
// the ANSI code page, losing what it cannot hold).
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/command_line_words.h"
#include "platform/wide_text-win32.h"

namespace vantrel {

bool is_platform_help_word(std::string_view word) { return word == "/?"; }

std::vector<std::string> command_line_words(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return std::vector<std::string>(argv + 1, argv + argc);
    std::vector<std::string> words;
    for (int i = 1; i < count; ++i) words.push_back(narrow(wide[i]));
    LocalFree(wide);
    return words;
}

}  // namespace vantrel
