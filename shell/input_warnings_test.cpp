// Tests of the warnings about paths that leave a "比較失敗" row: which paths
// get one, and how they read on standard error and in the log.
#include "shell/input_warnings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "base/dlog.h"
#include "tests/temp_dir.h"
#include "tests/test_support.h"

namespace vantrel {
namespace {

using testing::TempDir;

// Each case checks the whole list, so an extra warning, a lost one or a changed order fails as
// well as a wrong text.
TEST(InputWarnings, OneForEachPathMissingOrNotOfTheOthersKind) {
    TempDir dir;
    const std::string file = dir.write("a.txt", "a\n");
    const std::string other_file = dir.write("b.txt", "b\n");
    // The slash at the end stays in the expected warning, which is built from this same string.
    const std::string folder = dir.file("folder/");
    std::filesystem::create_directory(folder);
    const std::string fifo = dir.file("fifo");
    ASSERT_TRUE(testing::make_fifo(fifo));
    const std::string typo = dir.file("typo.txt");
    // Never created, so it counts as missing. Its line break and escape byte must come out as the
    // visible text \n and \x1B.
    const std::string odd = dir.file("new\nline\x1b[1m");
    const std::string row = " (its row says 比較失敗)";
    struct Case {
        std::string left, right;
        std::vector<std::string> warnings;
    };
    // The last case pairs a missing file with a folder: only the missing path is told of, since
    // kinds are compared only when both paths are a file or a folder.
    const Case cases[] = {
        {file, other_file, {}},
        {folder, folder, {}},
        {file, typo, {typo + ": No such file or folder" + row}},
        {typo, odd,
         {typo + ": No such file or folder" + row,
          dir.file("new\\nline\\x1B[1m") + ": No such file or folder" + row}},
        {file, folder, {folder + ": a folder, the other path is a file" + row}},
        {folder, file, {file + ": a file, the other path is a folder" + row}},
        {fifo, file, {fifo + ": neither a file nor a folder" + row}},
        {typo, folder, {typo + ": No such file or folder" + row}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(input_warnings(c.left, c.right), c.warnings) << c.left << " " << c.right;
    }
}

TEST(InputWarnings, AreToldOnStandardErrorAndInTheLog) {
    testing::ScopedEnv state("XDG_STATE_HOME", testing::process_log_folder().c_str());
    dlog("-, before the warnings");
    std::ostringstream stream;
    // The false means no terminal is watching; the warning is expected all the same.
    tell_input_warnings({"typo.txt: No such file or folder (its row says 比較失敗)"},
                        {stream, false});
    EXPECT_EQ(stream.str(),
              "vantrel: warning: typo.txt: No such file or folder (its row says 比較失敗)\n");
    // Only the end is compared, because other text comes before ", w, " on the line. The closing
    // line break shows that the warning is the last entry.
    EXPECT_TRUE(testing::read_all(process_log().log_path())
                    .ends_with(", w, typo.txt: No such file or folder (its row says 比較失敗)\n"));
}

}  // namespace
}  // namespace vantrel
