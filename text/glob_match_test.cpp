// Tests of wildcard patterns against file names.
#include "text/glob_match.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Runs a table of patterns and names through glob_matches and compares each answer with the
// expected one. Many rules have a row that matches beside one that just misses, such as "main.o"
// and "main.obj" for "*.o", or the same pair with and without ignored case.
TEST(GlobMatch, PatternsAgainstNames) {
    struct Case {
        const char* pattern;
        const char* name;
        bool ignore_case;
        bool matches;
    } cases[] = {
        {"*.o", "main.o", false, true},
        {"*.o", "main.obj", false, false},
        {"*.o", ".o", false, true},
        {"build", "build", false, true},
        {"build", "build2", false, false},
        {"build*", "build2", false, true},
        {"*", "", false, true},
        {"?", "", false, false},
        {"?.txt", "日.txt", false, true},  // one character, three bytes
        {"*~", "notes.txt~", false, true},
        {"a*b*c", "aXbYbZc", false, true},
        {"a*b*c", "aXbYbZ", false, false},
        {"[abc].txt", "b.txt", false, true},
        {"[!abc].txt", "b.txt", false, false},
        {"[^abc].txt", "d.txt", false, true},
        {"[a-c]x", "cx", false, true},
        {"[a-c]x", "dx", false, false},
        {"[]]", "]", false, true},
        {"[", "[", false, true},  // no closing "]": itself
        {"a[b", "a[b", false, true},
        {"\\*", "*", false, true},
        {"\\*", "x", false, false},
        {"*.TXT", "a.txt", false, false},
        {"*.TXT", "a.txt", true, true},
        {"[A-C]*", "b.txt", true, true},
        {"ＢＵＩＬＤ", "ｂｕｉｌｄ", true, true},
        {"*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false, false},
    };
    // The last row has many "*" and a name without the final "b". Trying each split of the name
    // among them would take very long; retrying from the latest "*" alone reaches false quickly.
    for (const Case& c : cases) {
        EXPECT_EQ(glob_matches(c.pattern, c.name, c.ignore_case), c.matches)
            << c.pattern << " / " << c.name;
    }
}

}  // namespace
}  // namespace vantrel
