// Icon file parsing: the directory, PNG entries and 32-bit bitmap entries.
#include "ui/ico_image.h"

namespace vantrel {
namespace {

// Turns the bytes of an icon file into images without trusting its directory for sizes. parse_ico
// checks the header and each entry's range, then hands the entry's bytes to read_png or
// read_bitmap, chosen by the PNG signature. Each reader checks its own length before it indexes,
// because the byte helpers do no bounds checks. A broken entry rejects the whole file, while an
// unread bitmap form is only counted.
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

// The casts to uint8_t keep bytes from 0x80 up from being sign-extended where char is signed. The
// caller must have checked that at + 1 is inside `d`.
uint32_t le16(std::string_view d, size_t at) {
    return static_cast<uint8_t>(d[at]) | static_cast<uint8_t>(d[at + 1]) << 8;
}
uint32_t le32(std::string_view d, size_t at) { return le16(d, at) | le16(d, at + 2) << 16; }
uint32_t be32(std::string_view d, size_t at) {
    // Widened to uint32_t before the shift, since a top byte of 0x80 or more shifted by 24 does
    // not fit a signed int.
    return static_cast<uint32_t>(static_cast<uint8_t>(d[at])) << 24 |
           static_cast<uint8_t>(d[at + 1]) << 16 | static_cast<uint8_t>(d[at + 2]) << 8 |
           static_cast<uint8_t>(d[at + 3]);
}

bool fail(std::string* error, const char* reason) {
    if (error != nullptr) *error = reason;
    return false;
}

// A PNG entry: its size from the IHDR chunk that must follow the signature.
bool read_png(std::string_view d, IcoImage& image, std::string* error) {
    // 24 bytes cover the signature (8), the chunk length (4), "IHDR" (4), the width (4) and the
    // height (4). The length test comes first because substr throws when its start is past the
    // end.
    if (d.size() < 24 || d.substr(12, 4) != "IHDR") return fail(error, "PNG entry without header");
    image.kind = IcoImage::Kind::kPng;
    image.width = static_cast<int>(be32(d, 16));
    image.height = static_cast<int>(be32(d, 20));
    image.png = std::string(d);
    return true;
}

// A bitmap entry: BITMAPINFOHEADER, then the colour rows bottom-up, then the
// 1-bit transparency mask (whose height is counted into the header's).
// Returns false with `skipped` set for forms that are not read.
bool read_bitmap(std::string_view d, IcoImage& image, bool& skipped, std::string* error) {
    if (d.size() < 40 || le32(d, 0) < 40) return fail(error, "bitmap entry without header");
    const uint32_t header = le32(d, 0);
    const int32_t width = static_cast<int32_t>(le32(d, 4));
    // Halved because the header counts colour and mask rows together: a stored 4 means 2 rows. The
    // value is read as signed, so a negative height ends in the size check below.
    const int32_t height = static_cast<int32_t>(le32(d, 8)) / 2;
    const uint32_t bits = le16(d, 14);
    const uint32_t compression = le32(d, 16);
    // Tested before the size limits, so an entry of another depth is skipped whatever its size
    // fields say. `error` stays unset on this path.
    if (bits != 32 || compression != 0) {
        skipped = true;
        return false;
    }
    if (width <= 0 || height <= 0 || width > 1024 || height > 1024) {
        return fail(error, "bitmap entry of impossible size");
    }
    const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
    const size_t colour_row = w * 4;
    // One bit per pixel, padded to whole 4-byte units: a width of 2 takes 4 bytes, a width of 48
    // takes 8.
    const size_t mask_row = (w + 31) / 32 * 4;
    // The header's own length says where the pixels start, so headers longer than 40 bytes work
    // too.
    const size_t colours = header, mask = colours + colour_row * h;
    // A missing or short mask is no error; only the colour rows are required.
    const bool has_mask = d.size() >= mask + mask_row * h;
    if (d.size() < mask) return fail(error, "bitmap entry cut short");

    image.kind = IcoImage::Kind::kRgba;
    image.width = width;
    image.height = height;
    image.rgba.assign(w * h * 4, 0);
    bool any_alpha = false;
    for (size_t y = 0; y < h; ++y) {
        // Flips the rows: with h = 2, output row 0 reads stored row 1.
        const size_t source = colours + (h - 1 - y) * colour_row;
        for (size_t x = 0; x < w; ++x) {
            uint8_t* out = &image.rgba[(y * w + x) * 4];
            const size_t in = source + x * 4;
            // Stored as blue, green, red, alpha; written as red, green, blue, alpha.
            out[0] = static_cast<uint8_t>(d[in + 2]);
            out[1] = static_cast<uint8_t>(d[in + 1]);
            out[2] = static_cast<uint8_t>(d[in]);
            out[3] = static_cast<uint8_t>(d[in + 3]);
            any_alpha = any_alpha || out[3] != 0;
        }
    }
    if (!any_alpha) {
        // An old-style entry without alpha: the mask says what is transparent.
        for (size_t y = 0; y < h; ++y) {
            const size_t source = mask + (h - 1 - y) * mask_row;
            for (size_t x = 0; x < w; ++x) {
                // The leftmost pixel is the highest bit: x = 0 tests 0x80, x = 1 tests 0x40.
                // Without a mask every pixel becomes opaque.
                const bool clear =
                    has_mask && (static_cast<uint8_t>(d[source + x / 8]) >> (7 - x % 8) & 1);
                image.rgba[(y * w + x) * 4 + 3] = clear ? 0 : 255;
            }
        }
    }
    return true;
}

}  // namespace

std::optional<IcoContents> parse_ico(std::string_view data, std::string* error) {
    if (data.size() < 6 || le16(data, 0) != 0 || le16(data, 2) != 1) {
        fail(error, "not an icon file");
        return std::nullopt;
    }
    const size_t count = le16(data, 4);
    if (count == 0 || data.size() < 6 + count * 16) {
        fail(error, "icon directory cut short");
        return std::nullopt;
    }
    IcoContents contents;
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = 6 + i * 16;
        const size_t size = le32(data, entry + 8);
        const size_t offset = le32(data, entry + 12);
        // Testing the offset first keeps the subtraction from wrapping below zero.
        if (offset > data.size() || size > data.size() - offset) {
            fail(error, "icon entry outside the file");
            return std::nullopt;
        }
        std::string_view bytes = data.substr(offset, size);
        IcoImage image;
        bool skipped = false;
        bool ok = bytes.substr(0, kPngSignature.size()) == kPngSignature
                      ? read_png(bytes, image, error)
                      : read_bitmap(bytes, image, skipped, error);
        if (ok) {
            contents.images.push_back(std::move(image));
        } else if (skipped) {
            // A file whose entries are all skipped still succeeds, with `images` empty.
            ++contents.skipped;
        } else {
            return std::nullopt;
        }
    }
    return contents;
}

}  // namespace vantrel
