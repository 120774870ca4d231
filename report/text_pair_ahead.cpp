// The worker that compares one pair ahead.
#include "report/text_pair_ahead.h"

#include <system_error>
#include <utility>

namespace vantrel {

TextPairAhead::TextPairAhead(std::string left_path, std::string right_path, const LineRules& rules,
                             FileDigests listed)
    : left_(std::move(left_path)),
      right_(std::move(right_path)),
      rules_(rules),
      digests_(std::move(listed)) {
    try {
        worker_ = std::thread([this] { compare(); });
    } catch (const std::system_error&) {
        // No worker: take() compares the pair itself.
    }
}

TextPairAhead::~TextPairAhead() {
    if (worker_.joinable()) worker_.join();
}

void TextPairAhead::compare() {
    HoldLog hold(&log_);
    comparison_ = compare_text_files(left_, right_, rules_, &digests_);
    compared_ = true;
}

std::optional<TextComparison> TextPairAhead::take(FileDigests* digests) {
    if (worker_.joinable()) worker_.join();
    if (!compared_) compare();
    log_.write();
    *digests = std::move(digests_);
    return std::move(comparison_);
}

}  // namespace vantrel
