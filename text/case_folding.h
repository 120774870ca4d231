// Letter case folded away: each character mapped to the one that stands for
// all its case forms, so that two texts equal but for letter case fold alike.
#ifndef VANTREL_TEXT_CASE_FOLDING_H_
#define VANTREL_TEXT_CASE_FOLDING_H_

#include "text/case_folding_table.h"

namespace vantrel {

// Unicode's simple case folding (CaseFolding.txt, statuses C and S), every
// script: one character for one, mostly the lower case (Ґ to ґ, Ϊ to ϊ, Ａ to
// ａ), some of another UTF-8 length (KELVIN SIGN U+212A to k, U+1E9E to ß).
// A character without a folding, İ (U+0130) among them, is itself; a folded
// character folds to itself. Inline: a line's key folds every character.
inline char32_t fold_case(char32_t c) {
    using namespace case_folding_table;
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 0x20 : c;
    if (c >= kLimit) return c;
    return c + static_cast<char32_t>(kDeltas[kBlockOf[c >> kBlockBits]][c & (kBlockSize - 1)]);
}

}  // namespace vantrel

#endif  // VANTREL_TEXT_CASE_FOLDING_H_
