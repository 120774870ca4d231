// Reads the images of a Windows icon file (.ico): PNG entries as they are,
// 32-bit bitmap entries as RGBA pixels. Pure: no toolkit, no files.
#ifndef VANTREL_UI_ICO_IMAGE_H_
#define VANTREL_UI_ICO_IMAGE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

struct IcoImage {
    enum class Kind { kPng, kRgba };
    Kind kind = Kind::kRgba;
    int width = 0;
    int height = 0;
    std::string png;            // Kind::kPng: the embedded PNG file
    std::vector<uint8_t> rgba;  // Kind::kRgba: width * height * 4 bytes, top row first
};

struct IcoContents {
    std::vector<IcoImage> images;
    int skipped = 0;  // entries in a form not read here (palette and 24-bit bitmaps)
};

// The images of the icon file `data`, or nothing (with the reason in `error`)
// when it is not an icon file or its directory points outside the data.
std::optional<IcoContents> parse_ico(std::string_view data, std::string* error = nullptr);

}  // namespace vantrel

#endif  // VANTREL_UI_ICO_IMAGE_H_
