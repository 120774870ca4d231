// A pair of text files compared on a worker thread while the folder walk
// writes the detail sheet before it: read, decoded and matched as
// compare_text_files() does, its log lines held until the walk takes it.
//
// Threads: the thread that makes a TextPairAhead calls take() or wait(); the
// worker owns the comparison, the digests and the held log lines until
// then.
#ifndef VANTREL_REPORT_TEXT_PAIR_AHEAD_H_
#define VANTREL_REPORT_TEXT_PAIR_AHEAD_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/dlog.h"
#include "base/worker.h"
#include "compare/comparison_options.h"
#include "compare/file_digest.h"
#include "compare/text_pair.h"
#include "text/line_rules.h"

namespace vantrel {

// Pairs larger than this (both files' sizes as listed) are not compared
// ahead: two comparisons held at once must stay small beside one.
inline constexpr uint64_t kMaxPairAheadBytes = 4 << 20;

class TextPairAhead {
  public:
    // Starts comparing the two files under the options' line rules and
    // encodings; `listed` as the folder listing saw them, for their digests.
    TextPairAhead(std::string left_path, std::string right_path, const ComparisonOptions& options,
                  FileDigests listed);
    // Waits for the worker, and drops what it threw.
    ~TextPairAhead() = default;
    TextPairAhead(const TextPairAhead&) = delete;
    TextPairAhead& operator=(const TextPairAhead&) = delete;

    const std::string& left_path() const { return left_; }
    const std::string& right_path() const { return right_; }

    // Waits for the comparison and writes its log lines (this thread logs
    // them now, in their place); then the comparison and the digests it
    // filled in. Once only. Rethrows what the worker threw.
    std::optional<TextComparison> take(FileDigests* digests);

    // Waits for a comparison that will not be used; rethrows what the
    // worker threw.
    void wait();

  private:
    void compare();

    std::string left_, right_;
    LineRules rules_;
    std::vector<Encoding> encodings_;
    FileDigests digests_;
    std::optional<TextComparison> comparison_;
    HeldLog log_;
    // Last, so destroyed first: joined while what its work uses still is.
    Worker worker_;
};

}  // namespace vantrel

#endif  // VANTREL_REPORT_TEXT_PAIR_AHEAD_H_
