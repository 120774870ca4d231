// The log on a Japanese Windows: code page 932, CR LF, and lines the code
// page cannot hold left out. Run with LANG=ja_JP.UTF-8 under wine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/dlog.h"
#include "platform/wide_text-win32.h"
#include "tests/temp_dir.h"

namespace vantrel {
namespace {

TEST(DiagnosticLogWin32, LinesAreCodePage932WithCrLf) {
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
