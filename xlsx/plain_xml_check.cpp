// The plain XML check: one pass over the bytes with a class table, the open
// elements' names on a stack, and the bytes a cut left unfinished carried
// over to the next feed.
#include "xlsx/plain_xml_check.h"

#include <array>
#include <cstdint>

namespace vantrel {
namespace {

// Bits, so that one byte can be in several classes: 'a' has four of them, '7' lacks kNameStart,
// and a byte with none stops every scanning loop.
enum : uint8_t {
    kText = 1,       // character data that needs no further look
    kValue = 2,      // the same in an attribute's value, quotes aside
    kNameStart = 4,  // begins a name (of those vouched for)
    kName = 8,       // continues one
    kSpace = 16,
};

// Later lines correct earlier ones, so their order matters: the printable range is set first, then
// the exceptions, then the name bits are added with |=. Control characters other than tab and line
// ends, DEL and bytes from 0x80 stay 0 and so reach the slower branches.
constexpr std::array<uint8_t, 256> kClass = [] {
    std::array<uint8_t, 256> c{};
    for (int b = 0x20; b < 0x7F; ++b) c[b] = kText | kValue;
    for (unsigned char b : {'\t', '\n', '\r', ' '}) c[b] = kText | kValue | kSpace;
    for (unsigned char b : {'<', '&'}) c[b] = 0;
    // Not kText, so that text() stops here and looks for "]]>"; in an attribute's value it is
    // plain.
    c[']'] = kValue;
    c['"'] = c['\''] = kText;
    for (int b = 'a'; b <= 'z'; ++b) c[b] |= kNameStart | kName;
    for (int b = 'A'; b <= 'Z'; ++b) c[b] |= kNameStart | kName;
    for (unsigned char b : {'_', ':'}) c[b] |= kNameStart | kName;
    for (int b = '0'; b <= '9'; ++b) c[b] |= kName;
    for (unsigned char b : {'-', '.'}) c[b] |= kName;
    return c;
}();

// The cast matters where char is signed: a byte from 0x80 up would index before the table.
bool is(char byte, uint8_t what) { return (kClass[static_cast<unsigned char>(byte)] & what) != 0; }

// Characters XML allows, less those a parser may see otherwise (DEL, the C1
// controls, the noncharacters): those are left to the full parser.
bool vouched(uint32_t c) {
    if (c < 0x20) return c == 0x9 || c == 0xA || c == 0xD;
    if (c < 0x7F) return true;
    if (c < 0xA0 || (c >= 0xD800 && c < 0xE000) || (c >= 0xFDD0 && c <= 0xFDEF)) return false;
    // The mask catches the last two code points of every plane: 0x1FFFF & 0xFFFE is 0xFFFE, as it
    // is for 0xFFFF.
    return (c & 0xFFFE) != 0xFFFE && c <= 0x10FFFF;
}

// What a reference or a character beyond ASCII at p amounts to: its length;
// 0 when `end` cuts it; -1 when it is not one vouched for.
constexpr int kCut = 0, kNotVouched = -1;

// Decodes one UTF-8 character. For E2 82 AC, c goes from 0x2 to 0x82 to 0x20AC, and the result is
// 3.
int multibyte(const char* at, const char* end) {
    auto p = reinterpret_cast<const unsigned char*>(at);
    const unsigned lead = p[0];
    unsigned low = 0x80, high = 0xBF;  // the second byte's range (UTF-8's shortest forms)
    int length;
    uint32_t c;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        // ED A0 and up would encode surrogates; likewise the limit for F4 keeps the value within
        // 0x10FFFF.
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return kNotVouched;
    }
    // Must come before the bytes after the lead are read. A wrong byte in a cut character is found
    // once the rest has arrived.
    if (end - at < length) return kCut;
    if (p[1] < low || p[1] > high) return kNotVouched;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) return kNotVouched;
        c = c << 6 | (p[i] & 0x3F);
    }
    return vouched(c) ? length : kNotVouched;
}

// Measures a reference from its '&' through its ';': "&#65;" gives 5 and "&#x41;" gives 6, both
// for the value 65.
int reference(const char* p, const char* end) {
    const char* q = p + 1;
    if (q < end && *q == '#') {
        ++q;
        const bool hex = q < end && *q == 'x';
        if (hex) ++q;
        uint32_t c = 0;
        int digits = 0;
        for (; q < end; ++q, ++digits) {
            int digit;
            if (*q >= '0' && *q <= '9') {
                digit = *q - '0';
            } else if (hex && ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'f')) {
                digit = (*q | 0x20) - 'a' + 10;
            } else {
                break;
            }
            // Eight digits fit in c without overflow, in hexadecimal (0xFFFFFFFF) as in decimal
            // (99999999). A ninth is refused even after leading zeros.
            if (digits == 8) return kNotVouched;
            c = c * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
        }
        if (q == end) return kCut;
        if (*q != ';' || digits == 0 || !vouched(c)) return kNotVouched;
        return static_cast<int>(q + 1 - p);
    }
    static constexpr std::string_view kNamed[] = {"&lt;", "&gt;", "&amp;", "&quot;", "&apos;"};
    const std::string_view there(p, static_cast<size_t>(end - p));
    for (std::string_view named : kNamed) {
        if (there.starts_with(named)) return static_cast<int>(named.size());
    }
    // Bytes that end inside a name, such as "&am", may still become a reference; "&amx" cannot.
    for (std::string_view named : kNamed) {
        if (named.starts_with(there)) return kCut;
    }
    return kNotVouched;
}

// The declarations vouched for, at the very start.
constexpr std::string_view kDeclarations[] = {
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>",
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
};

// A tag longer than this, or bytes held over longer than this, are left to
// the full parser: what is carried stays small.
constexpr size_t kMaxCarried = 1 << 20;
// Bounds the array in tag() and the comparison of each attribute's name with those before it.
constexpr int kMaxAttributes = 32;

}  // namespace

// A refusal is final: once unsure_ is set, later feeds return false unread. With nothing carried,
// `text` is read in place and just its unfinished tail is copied; otherwise it is joined to the
// tail first, so that a cut token is read again from its beginning.
bool PlainXmlCheck::feed(std::string_view text, bool last) {
    if (unsure_) return false;
    if (carried_.empty()) {
        carried_.assign(text.substr(take(text)));
    } else {
        carried_.append(text);
        carried_.erase(0, take(carried_));
    }
    // At the end nothing may be left unfinished and the root element must have been closed; an
    // empty document fails too.
    if (carried_.size() > kMaxCarried ||
        (last && (!carried_.empty() || place_ != Place::kEpilog))) {
        unsure_ = true;
    }
    // Swapping with an empty string gives the memory back, which clear() need not do.
    if (unsure_) std::string().swap(carried_);
    return !unsure_;
}

// Returns how many bytes were dealt with; the caller carries the rest. A reader stops it by
// setting unsure_, by returning null for a cut tag or declaration, or by not moving, as text()
// does at a cut reference.
size_t PlainXmlCheck::take(std::string_view bytes) {
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    const char* p = begin;
    while (p < end) {
        const char* next;
        if (*p != '<') {
            next = text(p, end);
        } else if (p + 1 < end && p[1] == '?') {
            next = declaration(p, end, !started_ && p == begin);
        } else {
            next = tag(p, end);
        }
        if (unsure_ || next == nullptr || next == p) break;
        p = next;
    }
    // A cut declaration leaves p at `begin`, so the next feed may still accept it as the start.
    if (p != begin) started_ = true;
    return static_cast<size_t>(p - begin);
}

const char* PlainXmlCheck::declaration(const char* p, const char* end, bool at_start) {
    const std::string_view there(p, static_cast<size_t>(end - p));
    for (std::string_view declaration : kDeclarations) {
        if (!at_start) break;  // only before anything else
        if (there.starts_with(declaration)) return p + declaration.size();
        if (declaration.starts_with(there)) return nullptr;  // cut
    }
    unsure_ = true;
    return nullptr;
}

// Returns where it stopped: at a '<', at `end`, or at something cut or refused. Outside the root
// element, white space alone is accepted.
const char* PlainXmlCheck::text(const char* p, const char* end) {
    if (place_ != Place::kRoot) {
        while (p < end && is(*p, kSpace)) ++p;
        if (p < end && *p != '<') unsure_ = true;
        return p;
    }
    for (;;) {
        while (p < end && is(*p, kText)) ++p;
        if (p == end || *p == '<') return p;
        int length;
        if (*p == ']') {
            // "]]>" may not stand in character data.
            if (p + 1 < end && p[1] != ']') {
                length = 1;
            } else if (end - p < 3) {
                // One or two brackets at the end cannot be judged yet. In "]]]>" the first bracket
                // passes as plain and the second begins the forbidden sequence.
                length = kCut;
            } else {
                length = p[2] == '>' ? kNotVouched : 1;
            }
        } else if (*p == '&') {
            length = reference(p, end);
        } else if (static_cast<unsigned char>(*p) >= 0x80) {
            length = multibyte(p, end);
        } else {
            length = kNotVouched;  // a control character
        }
        if (length == kNotVouched) unsure_ = true;
        if (length <= 0) return p;
        p += length;
    }
}

// Reads one whole tag and returns the place after it, or null when it is cut. The open names,
// place_ and rows_ change only once the closing '>' is seen, so a cut tag can be read again from
// its '<' without counting twice.
const char* PlainXmlCheck::tag(const char* p, const char* end) {
    const char* q = p + 1;
    auto not_vouched = [this] {
        unsure_ = true;
        return nullptr;
    };
    if (q == end) return nullptr;
    if (*q == '/') {
        const char* name = ++q;
        while (q < end && is(*q, kName)) ++q;
        const std::string_view closed(name, static_cast<size_t>(q - name));
        while (q < end && is(*q, kSpace)) ++q;
        if (q == end) return nullptr;
        // open_ holds the open names end to end and name_ends_ where each ends: inside <a><bc>
        // they are "abc" and {1, 3}, so the innermost name starts at 1.
        const size_t open_from = name_ends_.size() < 2 ? 0 : name_ends_[name_ends_.size() - 2];
        if (*q != '>' || name_ends_.empty() ||
            std::string_view(open_).substr(open_from) != closed) {
            return not_vouched();
        }
        name_ends_.pop_back();
        open_.resize(open_from);
        if (name_ends_.empty()) place_ = Place::kEpilog;
        return q + 1;
    }
    // Refuses a second root, and also comments, CDATA and DOCTYPE, since '!' begins no name.
    if (place_ == Place::kEpilog || !is(*q, kNameStart)) return not_vouched();
    const char* name = q;
    while (q < end && is(*q, kName)) ++q;
    const std::string_view opened(name, static_cast<size_t>(q - name));
    std::string_view attributes[kMaxAttributes];
    int count = 0;
    for (;;) {
        bool spaced = false;
        while (q < end && is(*q, kSpace)) ++q, spaced = true;
        if (q == end) return nullptr;
        if (*q == '>' || *q == '/') {
            const bool empty = *q == '/';
            if (empty && q + 1 == end) return nullptr;
            if (empty && q[1] != '>') return not_vouched();
            // Counts empty row elements too; a prefixed name such as "x:row" does not match.
            if (opened == "row") ++rows_;
            if (!empty) {
                open_.append(opened);
                name_ends_.push_back(open_.size());
            }
            // A root that is itself an empty element goes straight to the epilog.
            place_ = name_ends_.empty() ? Place::kEpilog : Place::kRoot;
            return q + (empty ? 2 : 1);
        }
        // An attribute: its name unique in the tag, then its value quoted.
        if (!spaced || !is(*q, kNameStart) || count == kMaxAttributes) return not_vouched();
        const char* attribute = q;
        while (q < end && is(*q, kName)) ++q;
        if (q == end) return nullptr;
        attributes[count] = std::string_view(attribute, static_cast<size_t>(q - attribute));
        for (int i = 0; i < count; ++i) {
            if (attributes[i] == attributes[count]) return not_vouched();
        }
        ++count;
        while (q < end && is(*q, kSpace)) ++q;
        if (q == end) return nullptr;
        if (*q++ != '=') return not_vouched();
        while (q < end && is(*q, kSpace)) ++q;
        if (q == end) return nullptr;
        const char quote = *q++;
        if (quote != '"' && quote != '\'') return not_vouched();
        for (;;) {
            while (q < end && is(*q, kValue)) ++q;
            if (q == end) return nullptr;
            int length;
            if (*q == quote) {
                ++q;
                break;
            } else if (*q == '"' || *q == '\'') {
                // The other kind of quote is plain inside a value, as in "it's".
                length = 1;
            } else if (*q == '&') {
                length = reference(q, end);
            } else if (static_cast<unsigned char>(*q) >= 0x80) {
                length = multibyte(q, end);
            } else {
                length = kNotVouched;  // '<' or a control character
            }
            if (length == kNotVouched) return not_vouched();
            if (length == kCut) return nullptr;
            q += length;
        }
    }
}

}  // namespace vantrel
