// The system's text on a Japanese Windows: code page 932 and CR LF. Run with
// LANG=ja_JP.UTF-8 under wine.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>

#include "platform/system_text.h"

namespace vantrel {
namespace {

TEST(SystemTextWin32, CodePage932) {
    ASSERT_EQ(GetACP(), 932u) << "run under a Japanese locale (LANG=ja_JP.UTF-8)";
    const struct {
        const char* utf8;
        std::optional<std::string> bytes;
    } cases[] = {
        {"abc", "abc"},       {"日本語", "\x93\xfa\x96\x7b\x8c\xea"},
        {"ｱ", "\xb1"},                                  // half-width katakana
        {"①", "\x87\x40"},                              // an extension of the code page
        {"ü", std::nullopt},                            // outside the code page, never replaced
        {"한", std::nullopt}, {"a\xff", std::nullopt},  // no UTF-8
    };
    for (const auto& c : cases) EXPECT_EQ(to_system_text(c.utf8), c.bytes) << c.utf8;
    EXPECT_TRUE(is_system_text("\x93\xfa\x96\x7b"));
    EXPECT_FALSE(is_system_text("\x93"));  // a lead byte cut short
    EXPECT_EQ(system_line_end(), "\r\n");
}

}  // namespace
}  // namespace vantrel
