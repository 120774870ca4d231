// Shell wildcard patterns matched against one file name, as a shell matches
// names in a folder: "*" any run of characters, "?" one character, "[...]"
// one of a set ("[!...]" or "[^...]": one not in it; "a-z" ranges), "\"
// takes the next character as itself. Characters are code points; a name
// that is not UTF-8 is matched byte for byte where it is not.
#ifndef VANTREL_TEXT_GLOB_MATCH_H_
#define VANTREL_TEXT_GLOB_MATCH_H_

#include <string_view>

namespace vantrel {

// Whether all of `name` matches all of `pattern`; with `ignore_case`, letters
// are compared folded (fold_case in text/case_folding.h). A "[" without its
// "]" stands for itself.
bool glob_matches(std::string_view pattern, std::string_view name, bool ignore_case = false);

}  // namespace vantrel

#endif  // VANTREL_TEXT_GLOB_MATCH_H_
