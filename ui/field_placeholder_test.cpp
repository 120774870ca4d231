// The placeholder's place in the entry layouts of Tk's themes.
#include "ui/field_placeholder.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(EntryLayoutWithPlaceholder, PutsTheTextUnderTheTextAreaAndTheFieldUnderBoth) {
    struct Case {
        const char* theme;
        const char* layout;
        // Compared as a whole string, so a changed space or option order fails too. The vista
        // layout already has "-border 0" and gains only the placeholder element.
        std::optional<std::string> expected;
    } cases[] = {
        {"clam, alt, default",
         "Entry.field -sticky nswe -border 1 -children {Entry.padding -sticky nswe -children "
         "{Entry.textarea -sticky nswe}}",
         "Entry.field -sticky nswe -border 0 -children {Entry.padding -sticky nswe -children "
         "{Placeholder.text -sticky w Entry.textarea -sticky nswe}}"},
        {"classic, winnative",
         "Entry.highlight -sticky nswe -children {Entry.field -sticky nswe -border 1 -children "
         "{Entry.padding -sticky nswe -children {Entry.textarea -sticky nswe}}}",
         "Entry.highlight -sticky nswe -children {Entry.field -sticky nswe -border 0 -children "
         "{Entry.padding -sticky nswe -children {Placeholder.text -sticky w Entry.textarea "
         "-sticky nswe}}}"},
        {"vista",
         "Entry.field -sticky news -border 0 -children {Entry.background -sticky news -children "
         "{Entry.padding -sticky news -children {Entry.textarea -sticky news}}}",
         "Entry.field -sticky news -border 0 -children {Entry.background -sticky news -children "
         "{Entry.padding -sticky news -children {Placeholder.text -sticky w Entry.textarea "
         "-sticky news}}}"},
        {"no text area", "Entry.field -sticky nswe -border 1", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(entry_layout_with_placeholder(c.layout), c.expected) << c.theme;
    }
}

}  // namespace
}  // namespace vantrel
