// Path pieces as the report shows them: full paths, base names, folder parts.
#ifndef VANTREL_PLATFORM_PATH_DISPLAY_H_
#define VANTREL_PLATFORM_PATH_DISPLAY_H_

#include <string>
#include <string_view>

namespace vantrel {

// The path with every "/" replaced by the platform's separator.
std::string display_full_path(std::string_view path);

// The last component: everything after the last separator ("" for "dir/").
std::string base_name(std::string_view path);

// Everything before the last component, without the separators that stood
// between them, unless what remains is a root ("/" stays "/").
std::string folder_part(std::string_view path);

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_PATH_DISPLAY_H_
