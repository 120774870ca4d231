// Dropped file URIs as tkdnd hands them over, decoded.
#ifndef VANTREL_UI_DROP_URI_H_
#define VANTREL_UI_DROP_URI_H_

#include <string>
#include <string_view>

namespace vantrel {

// A dropped file URI's text with its %XX escapes decoded as UTF-8 bytes
// (tkdnd 2.6 decodes them one byte per character, which breaks non-ASCII
// names).
std::string urn_unquote(std::string_view url);

}  // namespace vantrel

#endif  // VANTREL_UI_DROP_URI_H_
