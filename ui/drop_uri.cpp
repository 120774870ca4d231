// %XX escapes of a dropped file URI decoded as UTF-8 where they form it.
#include "ui/drop_uri.h"

#include "text/utf8.h"

namespace vantrel {
namespace {

void append_utf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string urn_unquote(std::string_view url) {
    std::string bytes, characters;
    for (size_t i = 0; i < url.size(); ++i) {
        if (url[i] == '%' && i + 2 < url.size() && hex_digit(url[i + 1]) >= 0 &&
            hex_digit(url[i + 2]) >= 0) {
            const unsigned byte =
                static_cast<unsigned>(hex_digit(url[i + 1]) * 16 + hex_digit(url[i + 2]));
            bytes += static_cast<char>(byte);
            append_utf8(characters, byte);
            i += 2;
        } else {
            bytes += url[i];
            characters += url[i];
        }
    }
    // Escapes that do not form UTF-8 stand for one character each.
    return is_valid_utf8(bytes) ? bytes : characters;
}

}  // namespace vantrel
