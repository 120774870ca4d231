// The program's folder on Linux, from the /proc link to the running file.
#include <filesystem>
#include <system_error>

#include "platform/program_folder.h"

namespace vantrel {

std::optional<std::string> program_folder() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    return program.parent_path().string();
}

}  // namespace vantrel
