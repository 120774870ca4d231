// A cell's look as a plain value: font, fill, borders, alignment, number format.
#ifndef VANTREL_XLSX_STYLE_H_
#define VANTREL_XLSX_STYLE_H_

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace vantrel {

enum class LineStyle : uint8_t { kNone, kThin };

struct BorderSide {
    LineStyle line = LineStyle::kNone;
    std::optional<uint32_t> color;  // 0xRRGGBB; none: the application's automatic colour
    auto operator<=>(const BorderSide&) const = default;
};

enum class HAlign : uint8_t { kDefault, kCenter, kRight };
enum class VAlign : uint8_t { kDefault, kCenter };

struct Style {
    double font_size = 0;  // 0: the workbook's default size
    bool bold = false;
    bool italic = false;
    bool underline = false;  // single
    std::optional<uint32_t> font_color;
    std::optional<uint32_t> fill;  // solid fill, both pattern colours
    BorderSide left, right, top, bottom;
    HAlign halign = HAlign::kDefault;
    VAlign valign = VAlign::kDefault;
    std::string num_format;  // "" : General
    bool hyperlink = false;  // the built-in "Hyperlink" cell style
    auto operator<=>(const Style&) const = default;

    bool is_plain() const { return *this == Style{}; }
};

// One thin border side in `color` (none: the automatic colour).
BorderSide thin(std::optional<uint32_t> color);

}  // namespace vantrel

#endif  // VANTREL_XLSX_STYLE_H_
