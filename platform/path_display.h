// Path pieces: joining a folder and a name, and what the report shows of a
// path (full paths, base names, folder parts).
#ifndef VANTREL_PLATFORM_PATH_DISPLAY_H_
#define VANTREL_PLATFORM_PATH_DISPLAY_H_

#include <string>
#include <string_view>

namespace vantrel {

// Whether `c` separates a path's components here ("/"; on Windows "\\" too).
bool is_path_separator(char c);

// `folder` and `name` with one separator between them (none added when the
// folder already ends with one; just `name` when the folder is empty).
std::string join_path(std::string_view folder, std::string_view name);

// The path with every "/" replaced by the platform's separator.
std::string display_full_path(std::string_view path);

// The last component: everything after the last separator ("" for "dir/").
std::string base_name(std::string_view path);

// Everything before the last component, without the separators that stood
// between them, unless what remains is a root ("/" stays "/").
std::string folder_part(std::string_view path);

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_PATH_DISPLAY_H_
