// Tests of a list cut to what one cell holds: whole when it fits, else cut
// at an item's end with the count of the items left out, never past the
// cell's limit and never inside a character.
#include "xlsx/cell_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xlsx/cell_text.h"

namespace vantrel {
namespace {

// UTF-16 code units of valid UTF-8 `text`, as a spreadsheet counts a cell.
size_t utf16_length(std::string_view text) {
    size_t units = 0;
    for (unsigned char b : text) {
        if ((b & 0xC0) != 0x80) units += b >= 0xF0 ? 2 : 1;
    }
    return units;
}

std::vector<std::string> numbered(std::string_view stem, size_t count) {
    std::vector<std::string> items;
    for (size_t i = 0; i < count; ++i) items.push_back(std::string(stem) + std::to_string(i));
    return items;
}

// The text of `kept` items and, when some are left out, their count.
std::string expected_text(const std::string& opening, const std::vector<std::string>& items,
                          const std::string& separator, const std::string& closing, size_t kept) {
    std::string text = opening;
    for (size_t i = 0; i < kept; ++i) text += (i > 0 ? separator : "") + items[i];
    if (kept < items.size()) {
        text +=
            (kept > 0 ? separator : "") + "… and " + std::to_string(items.size() - kept) + " more";
    }
    return text + closing;
}

bool fits(const std::string& text) {
    std::string prepared;
    return prepare_text(text, &prepared) == WriteStatus::kOk;
}

TEST(CellList, CutAtAnItemsEndWithTheCountOfTheRest) {
    const std::string smile = "\xF0\x9F\x98\x80";  // two UTF-16 units
    const struct {
        const char* name;
        std::string opening;
        std::vector<std::string> items;
        std::string separator;
        std::string closing;
        bool cut;
    } cases[] = {
        {"a short list, whole", "除外する名前 (-x)：", {"*.o", "build"}, ", ", "", false},
        {"no items", "空白をすべて無視 (-w)", {}, ", ", "", false},
        {"ASCII patterns", "除外する名前 (-x)：", numbered("pattern-", 6000), ", ", "", true},
        {"arguments", "--ignore-case ", numbered("--exclude=*.", 4000), " ", "", true},
        {"Japanese patterns, three bytes a character", "除外する名前 (-x)：",
         numbered("設定ファイル_", 4000), ", ", "", true},
        {"characters of two units", "：", numbered(smile + smile + smile, 5000), ", ", "", true},
        {"escape-like patterns, longer for the library", "：", numbered("_x0041_", 5000), ", ", "",
         true},
        {"a closing after the list", "名前：", numbered("name", 6000), ", ",
         "　（この報告で除外したもの：3 件）", true},
        {"one item longer than the cell", "名前：", {std::string(40000, 'a'), "b"}, ", ", "", true},
    };
    for (const auto& c : cases) {
        const std::string text = list_in_cell(c.opening, c.items, c.separator, c.closing);
        const std::string whole =
            expected_text(c.opening, c.items, c.separator, c.closing, c.items.size());
        if (!c.cut) {
            EXPECT_EQ(text, whole) << c.name;
            continue;
        }
        EXPECT_TRUE(fits(text)) << c.name;
        EXPECT_LE(utf16_length(text), kMaxCellUnits) << c.name;
        // The items kept are the first ones, whole, and the count is of the rest.
        const size_t more = text.rfind("… and ");
        ASSERT_NE(more, std::string::npos) << c.name;
        const size_t left_out = std::stoul(text.substr(more + std::string("… and ").size()));
        ASSERT_GE(left_out, 1u) << c.name;
        ASSERT_LE(left_out, c.items.size()) << c.name;
        const size_t kept = c.items.size() - left_out;
        EXPECT_EQ(text, expected_text(c.opening, c.items, c.separator, c.closing, kept)) << c.name;
        // And no more would fit.
        EXPECT_FALSE(fits(expected_text(c.opening, c.items, c.separator, c.closing, kept + 1)))
            << c.name << ", " << kept << " kept";
    }
}

TEST(CellList, AListThatJustFitsIsWhole) {
    // 32,767 units exactly: "x：", then 4,681 items of five units, ", " between two.
    const std::vector<std::string> items(4681, "abcde");
    const std::string text = list_in_cell("x：", items, ", ");
    EXPECT_EQ(utf16_length(text), 2 + 4681 * 5 + 4680 * 2);
    ASSERT_EQ(utf16_length(text), 32767u);
    EXPECT_EQ(text.find("…"), std::string::npos);
    // One more item does not fit; the list is cut and says so.
    std::vector<std::string> more = items;
    more.push_back("abcde");
    const std::string cut = list_in_cell("x：", more, ", ");
    EXPECT_LE(utf16_length(cut), kMaxCellUnits);
    EXPECT_NE(cut.find(" more"), std::string::npos);
}

}  // namespace
}  // namespace vantrel
