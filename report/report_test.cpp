// Tests of how the summary names a revision: the committer's time where
// the committer was, and that offset.
#include "report/report.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(RevisionLabel, SaysTheCommittersTimeWithItsOffset) {
    constexpr int64_t kNoonUtc = 1'796'126'400;  // 2026-12-01T12:00:00Z
    const std::pair<int, const char*> cases[] = {
        {9 * 60, "v1.4 (abc1234, 2026-12-01 21:00 +0900)"},
        {13 * 60, "v1.4 (abc1234, 2026-12-02 01:00 +1300)"},  // the next day there
        {0, "v1.4 (abc1234, 2026-12-01 12:00 +0000)"},
        {-(3 * 60 + 30), "v1.4 (abc1234, 2026-12-01 08:30 -0330)"},
    };
    for (const auto& [offset, label] : cases) {
        GitCommit commit;
        commit.short_id = "abc1234";
        commit.time = kNoonUtc;
        commit.offset_minutes = offset;
        EXPECT_EQ(revision_label("v1.4", commit), label) << offset;
    }
}

}  // namespace
}  // namespace vantrel
