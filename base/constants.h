// The program's fixed values: name, version, reviewer labels and colours.
#ifndef VANTREL_BASE_CONSTANTS_H_
#define VANTREL_BASE_CONSTANTS_H_

#include <cstdint>
#include <string_view>

namespace vantrel {

inline constexpr std::string_view toolname = "vantrel";
inline constexpr std::string_view version = "1.05";
inline constexpr std::string_view check1 = "check1";
inline constexpr std::string_view check2 = "check2";
inline constexpr std::string_view check3 = "review";

// Colours as 0xRRGGBB.
inline constexpr uint32_t kDifferenceFill = 0xB09EB9;  // differing text cells (purple)
inline constexpr uint32_t kDarkGrey = 0x696969;        // missing side, table borders (dark grey)
inline constexpr uint32_t kBandGrey = 0xC0C0C0;        // grey bands of a detail sheet

// The maker's web page behind the credit line (the home page that
// cmake/release.cmake names).
inline constexpr std::string_view credit_url = VANTREL_HOMEPAGE;

}  // namespace vantrel

#endif  // VANTREL_BASE_CONSTANTS_H_
