// The decoding of dropped file URIs that replaces tkdnd's own.
#include "ui/drop_uri.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(UrnUnquote, DecodesEscapesAsUtf8Bytes) {
    struct Case {
        const char* url;
        const char* text;
    } cases[] = {
        {"file:///home/u/%C3%BC%20x.txt", "file:///home/u/ü x.txt"},
        {"file:///d/%E6%97%A5%E6%9C%AC.txt", "file:///d/日本.txt"},
        {"file:///d/%e6%97%a5", "file:///d/日"},
        {"file:///d/plain.txt", "file:///d/plain.txt"},
        {"file:///d/ü.txt", "file:///d/ü.txt"},              // already decoded
        {"file:///d/100%25%20sure", "file:///d/100% sure"},  // an escaped "%"
        {"file:///d/%zz%4", "file:///d/%zz%4"},              // not escapes
        {"file:///d/%FC.txt", "file:///d/ü.txt"},            // not UTF-8: one character per escape
    };
    for (const Case& c : cases) EXPECT_EQ(urn_unquote(c.url), c.text) << c.url;
}

}  // namespace
}  // namespace vantrel
