// Path pieces on Windows: both "\" and "/" separate, a drive prefix ("C:")
// belongs to the folder part, and paths are shown with backslashes.
#include "platform/path_display.h"

namespace vantrel {

bool is_path_separator(char c) { return c == '\\' || c == '/'; }

namespace {

// The length of a drive prefix such as "C:" at the start, else 0.
size_t drive_length(std::string_view path) {
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
        return 2;
    }
    return 0;
}

// Where the last component starts.
size_t last_component(std::string_view path) {
    size_t at = path.find_last_of("\\/");
    if (at != std::string_view::npos) return at + 1;
    return drive_length(path);
}

}  // namespace

std::string join_path(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && !is_path_separator(path.back()) && path.size() != drive_length(path)) {
        path += '\\';
    }
    path += name;
    return path;
}

std::string display_full_path(std::string_view path) {
    std::string shown(path);
    for (char& c : shown) {
        if (c == '/') c = '\\';
    }
    return shown;
}

std::string base_name(std::string_view path) {
    return std::string(path.substr(last_component(path)));
}

std::string folder_part(std::string_view path) {
    std::string_view head = path.substr(0, last_component(path));
    // What may not lose its separators: the drive, then one separator ("C:\",
    // "\"), or a lone drive ("C:" of "C:a.txt").
    size_t root = drive_length(head);
    if (root < head.size() && is_path_separator(head[root])) ++root;
    while (head.size() > root && is_path_separator(head.back())) head.remove_suffix(1);
    return std::string(head);
}

}  // namespace vantrel
