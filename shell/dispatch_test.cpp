// Tests of how a launch without the window shows a failure: on standard error
// always, and in an error box only when it came from the desktop.
#include "shell/dispatch.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/temp_dir.h"
#include "tests/test_support.h"

namespace vantrel {
namespace {

using testing::ScopedEnv;
using testing::TempDir;

// Runs the whole program on real files through run_program, each case once as a desktop launch and
// once not. The exit status and the presence of text on standard error must be the same both
// times; only the list of boxes may differ.
TEST(Dispatch, AFailureShowsABoxOnlyWhenTheLaunchCameFromTheDesktop) {
    TempDir dir;
    ScopedEnv temp("TMPDIR", testing::process_log_folder().c_str());
    std::string left = dir.write("a.txt", "a\n");
    std::string right = dir.write("b.txt", "b\n");
    std::string saved = dir.file("saved.xlsx");
    // The folder "nowhere" is not created, so saving into it fails.
    std::string nowhere = dir.file("nowhere/r.xlsx");
    // A regular file where a folder is needed makes every path below it fail with "Not a
    // directory".
    dir.write("file", "a regular file");
    std::string unusable_state = dir.file("file/state");
    const std::string not_saved = "e: 指定されたファイルに保存できませんでした";
    struct Case {
        const char* name;
        std::vector<std::string> words;
        int status;
        std::string box;  // "" when none may show
    };
    // The "saved" case runs twice on one path, so its second round must succeed over the report
    // left by the first.
    const Case cases[] = {
        {"save failed",
         {left, right, "-o", nowhere},
         1,
         not_saved + "\n" + nowhere + "\ncannot create a file in " + dir.file("nowhere") +
             ": No such file or directory"},
        {"save refused",
         {left, right, "-o", right},
         1,
         not_saved + "\n" + right + "\nit is one of the compared files"},
        {"store unusable",
         {left},
         1,
         "The pairing store cannot be used\n" + unusable_state +
             "/quellan/vantrel/value\nNot a directory"},
        {"saved", {left, right, "-o", saved}, 0, ""},
    };
    // In force for the two-path cases too, which shows that they do not need the store.
    ScopedEnv state("XDG_STATE_HOME", unusable_state.c_str());
    for (bool from_desktop : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (from_desktop ? ", from the desktop" : ""));
            std::vector<std::string> boxes;
            // The title and text arrive as views, so they are copied into a string before being
            // kept.
            Launch launch{from_desktop, [&](std::string_view title, std::string_view text) {
                              boxes.push_back(std::string(title) + ": " + std::string(text));
                          }};
            ::testing::internal::CaptureStderr();
            EXPECT_EQ(run_program(c.words, launch), c.status);
            // Ends the capture begun before the run; gtest allows one at a time, so every round
            // has to collect its own.
            std::string err = ::testing::internal::GetCapturedStderr();
            // A saved report prints nothing here because captured standard error is not a
            // terminal.
            EXPECT_EQ(err.empty(), c.status == 0) << err;
            std::vector<std::string> expected;
            if (from_desktop && !c.box.empty()) expected.push_back("vantrel: " + c.box);
            EXPECT_EQ(boxes, expected);
        }
    }
}

}  // namespace
}  // namespace vantrel
