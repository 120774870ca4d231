// The reviewers' marks of an earlier report, read to be carried into a new
// report of the same entries: for each detail sheet of the earlier report,
// its differing rows' texts with their reviewers' cells (B, C, E and F).
#ifndef VANTREL_REPORT_CARRIED_REVIEW_H_
#define VANTREL_REPORT_CARRIED_REVIEW_H_

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vantrel {

// A reviewer's cell: its text ("" for an empty cell), and whether it held a
// number (its text then as the file wrote it).
struct ReviewerCell {
    std::string text;
    bool number = false;
};

// The reviewers' cells of one row, columns B, C, E and F in that order.
using ReviewerCells = std::array<ReviewerCell, 4>;

// The differing rows of one earlier detail sheet.
class SheetReview {
  public:
    // One more differing row, after the others: each side's text as its cell
    // shows it, nothing for a side without a line.
    void add(std::optional<std::string_view> left, std::optional<std::string_view> right,
             ReviewerCells cells);

    // The reviewers' cells of the first row not yet taken whose sides are
    // exactly `left` and `right` (as their cells show them), now taken;
    // nothing when no such row is left.
    std::optional<ReviewerCells> take(std::optional<std::string_view> left,
                                      std::optional<std::string_view> right);

  private:
    std::unordered_map<std::string, std::deque<ReviewerCells>> rows_;
};

// An earlier report of this program, its detail sheets keyed by their
// entries: the entry's path relative to the compared paths (as
// ComparedRecord::relative_entry gives it; "" for two files).
class CarriedReview {
  public:
    // Reads the report at `path`; nothing, with the reason in `*why`, when it
    // is missing, cannot be read, is no report of this program or is
    // damaged. The file is only read.
    static std::optional<CarriedReview> read(const std::string& path, std::string* why);

    // The earlier review of the entry at `relative`; null when there is none.
    SheetReview* find(const std::string& relative);

    // The source, as given.
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    std::map<std::string, SheetReview> sheets_;
};

}  // namespace vantrel

#endif  // VANTREL_REPORT_CARRIED_REVIEW_H_
