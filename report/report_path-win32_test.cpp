// The default report path on Windows, built on the left path's folder part
// with the platform's separator.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "report/report_path.h"

namespace vantrel {
namespace {

TEST(ReportPathWin32, TheDefaultJoinsTheFolderPartWithABackslash) {
    const TimePoint time = std::chrono::system_clock::from_time_t(0);
    const std::string name = default_report_name(time);
    const struct {
        const char* left;
        std::string report;
    } cases[] = {
        {"C:\\work\\a.txt", "C:\\work\\" + name},
        {"a.txt", ".\\" + name},
        {"sub/a.txt", "sub\\" + name},
        {"C:\\a.txt", "C:\\" + name},
        {"C:\\work\\dir\\", "C:\\work\\dir\\" + name},
    };
    for (const auto& c : cases) EXPECT_EQ(default_report_path(c.left, time), c.report) << c.left;
}

}  // namespace
}  // namespace vantrel
