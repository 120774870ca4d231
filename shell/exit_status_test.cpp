// Tests of what a launch without the window prints as it ends: why a save
// failed, and where the report went when a terminal shows it.
#include "shell/exit_status.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vantrel {
namespace {

// Calls exit_status_for on hand-made outcomes, with a string stream for standard error and a sink
// that records notices, then compares the status, the exact text and the number of notices.
TEST(ExitStatus, AFailedSaveSaysWhyAndASavedOneSpeaksOnlyToATerminal) {
    const std::string not_saved(not_saved_text);
    struct Case {
        const char* name;
        ReportOutcome outcome;
        // Set by hand, so the terminal's line can be tested without a terminal.
        bool terminal;
        int status;
        std::string printed;
    };
    // When the fourth field of an outcome is empty, the fifth fills the parentheses. A hex escape
    // in a literal runs on through every hex digit after it; here "[" and "." end them, so take
    // care when changing the next character. The byte FF cannot occur in UTF-8 and is expected as
    // the text \xFF.
    const Case cases[] = {
        {"saved, a terminal", {true, "/r/a.xlsx", "", "", ""}, true, 0,
         "vantrel: report saved to /r/a.xlsx\n"},
        {"saved, a pipe or a file", {true, "/r/a.xlsx", "", "", ""}, false, 0, ""},
        {"refused: why",
         {false, "/r/a.xlsx", not_saved, "it is one of the compared files",
          "it is one of the compared files"},
         false, 1, not_saved + ": /r/a.xlsx (it is one of the compared files)\n"},
        {"the workbook's reason",
         {false, "/nonexist/r.xlsx", not_saved, "",
          "cannot create a file in /nonexist: No such file or directory"},
         true, 1,
         not_saved +
             ": /nonexist/r.xlsx (cannot create a file in /nonexist: No such file or directory)\n"},
        {"no reason known", {false, "/r/a.xlsx", not_saved, "", ""}, false, 1,
         not_saved + ": /r/a.xlsx\n"},
        {"control characters and bytes that are not UTF-8",
         {false, "/r/a\n\x1b[2J\xff.xlsx", not_saved, "", "cannot create a file in /r/a\n"}, false,
         1, not_saved + ": /r/a\\n\\x1B[2J\\xFF.xlsx (cannot create a file in /r/a\\n)\n"},
        {"saved, control characters", {true, "/r/a\r.xlsx", "", "", ""}, true, 0,
         "vantrel: report saved to /r/a\\r.xlsx\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream stream;
        std::vector<FailureNotice> told;
        EXPECT_EQ(exit_status_for(c.outcome, {stream, c.terminal},
                                  [&](const FailureNotice& n) { told.push_back(n); }),
                  c.status)
            << c.name;
        EXPECT_EQ(stream.str(), c.printed) << c.name;
        // A failure is told exactly once and a saved report not at all.
        EXPECT_EQ(told.size(), c.status == 0 ? 0u : 1u) << c.name;
    }
}

}  // namespace
}  // namespace vantrel
