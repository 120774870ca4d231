// The worker that compares one pair ahead.
#include "report/text_pair_ahead.h"

#include <utility>

namespace vantrel {

// Runs one compare_text_files() call on a worker that the constructor starts. take() joins it,
// writes the held log lines and moves the digests and the comparison out, so a second call would
// find them gone.
TextPairAhead::TextPairAhead(std::string left_path, std::string right_path,
                             const ComparisonOptions& options, FileDigests listed)
    : left_(std::move(left_path)),
      right_(std::move(right_path)),
      rules_(options.lines),
      encodings_(options.encodings),
      digests_(std::move(listed)) {
    // Without a worker, take() compares the pair itself.
    worker_.start(worker_name::kTextPairAhead, [this] {
        HoldLog hold(&log_);
        fail_if_injected(worker_name::kTextPairAhead);
        compare();
    });
}

void TextPairAhead::compare() {
    comparison_ = compare_text_files(left_, right_, rules_, &digests_, encodings_);
}

std::optional<TextComparison> TextPairAhead::take(FileDigests* digests) {
    if (worker_.started()) {
        worker_.join();
    } else {
        // No HoldLog is active on this path, so the lines are logged directly and log_ holds none.
        compare();
    }
    log_.write();
    *digests = std::move(digests_);
    return std::move(comparison_);
}

void TextPairAhead::wait() { worker_.join(); }

}  // namespace vantrel
