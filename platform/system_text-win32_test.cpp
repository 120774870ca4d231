// The log's text on a Japanese Windows: code page 932, CR LF, and lines the
// code page cannot hold left out. Run with LANG=ja_JP.UTF-8 under wine.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>

#include "base/dlog.h"
#include "platform/system_text.h"
#include "platform/wide_text-win32.h"
#include "tests/temp_dir.h"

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

TEST(SystemTextWin32, TheLogIsCodePage932WithCrLf) {
    testing::TempDir dir;
    FixedClock clock(std::chrono::system_clock::from_time_t(0));
    DiagnosticLog log(clock, dir.path());
    log.write("-, 日本語", 7);
    log.write("-, ü is dropped", 8);
    log.write("w, second", 42);
    std::ifstream in(std::filesystem::path(widen(log.log_path())), std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    const std::string stamp = format_local_time(clock.now(), "%y/%m/%d %H:%M:%S");
    EXPECT_EQ(bytes,
              stamp + ", 0007, -, \x93\xfa\x96\x7b\x8c\xea\r\n" + stamp + ", 0042, w, second\r\n");
    EXPECT_EQ(log.line_count(), 2);
}

}  // namespace
}  // namespace vantrel
