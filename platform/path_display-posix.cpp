// Path pieces on POSIX, where "/" is the only separator.
#include "platform/path_display.h"

namespace vantrel {

// Splits and joins paths as plain text without asking the file system, so "." and ".." pass
// through as ordinary names.
bool is_path_separator(char c) { return c == '/'; }

std::string join_path(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    return path;
}

std::string display_full_path(std::string_view path) { return std::string(path); }

std::string base_name(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string folder_part(std::string_view path) {
    size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return "";
    // The slash stays in the head so that a root can be told from a folder: "/a.txt" gives "/",
    // returned whole, while "dir//a.txt" gives "dir//", trimmed to "dir".
    std::string_view head = path.substr(0, slash + 1);
    if (head.find_first_not_of('/') == std::string_view::npos) return std::string(head);
    while (!head.empty() && head.back() == '/') head.remove_suffix(1);
    return std::string(head);
}

}  // namespace vantrel
