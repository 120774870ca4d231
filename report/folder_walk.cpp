// The folder walk: each level compared, its entries given a kind, sorted by
// name and written out in turn, common sub-folders walked where they sort.
#include "report/folder_walk.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/folder_compare.h"
#include "platform/utf8.h"
#include "report/report.h"
#include "report/summary_rows.h"
#include "shell/dlog.h"

namespace vantrel {
namespace {

enum class EntryKind { LEFT_ONLY, RIGHT_ONLY, DIFF, SAME, FUNNY, DIR };

using Item = std::pair<std::string, EntryKind>;

// The character of `text` at `at` as a code point, moving `at` past it. A
// byte that does not start a well-formed UTF-8 sequence stands for itself as
// U+DC80..U+DCFF, the way Python reads such names, so that every name has
// its place in the order.
char32_t next_code_point(std::string_view text, size_t& at) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    size_t length = 0;
    char32_t value = 0, least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, least = 0x10000;
    }
    bool whole = length != 0 && at + length <= text.size();
    for (size_t k = 1; whole && k < length; ++k) {
        whole = (byte(k) & 0xC0) == 0x80;
        value = (value << 6) | (byte(k) & 0x3F);
    }
    if (whole && value >= least && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF)) {
        at += length;
        return value;
    }
    ++at;
    return 0xDC00 + lead;
}

// Code point order, a name before the longer names it begins. For valid
// UTF-8 this is plain byte order.
bool name_less(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        char32_t x = next_code_point(a, i);
        char32_t y = next_code_point(b, j);
        if (x != y) return x < y;
    }
    return i == a.size() && j < b.size();
}

std::string join(const std::string& folder, const std::string& name) {
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    return path;
}

// The warning for a name that is on both sides but cannot be compared.
std::string mismatch_warning(const std::string& left, const std::string& right,
                             const MismatchedName& m) {
    auto usable = [](PathKind kind) {
        return kind == PathKind::kFile || kind == PathKind::kFolder;
    };
    if (usable(m.left) && usable(m.right)) {
        return "w, Cannot compare a file with a folder: " + to_valid_utf8(left) + ", " +
               to_valid_utf8(right);
    }
    std::string odd;
    if (!usable(m.left)) odd = to_valid_utf8(left);
    if (!usable(m.right)) odd += (odd.empty() ? "" : ", ") + to_valid_utf8(right);
    return "w, Not a file or folder: " + odd;
}

// Every entry of one level with its kind, in name order. Only files that
// differ are tested for text.
std::vector<Item> sorted_items(const FolderListing& listing) {
    std::vector<Item> items;
    for (const std::string& name : listing.left_only)
        items.emplace_back(name, EntryKind::LEFT_ONLY);
    for (const std::string& name : listing.right_only) {
        items.emplace_back(name, EntryKind::RIGHT_ONLY);
    }
    for (const CommonFile& file : listing.common_files) {
        EntryKind kind = EntryKind::FUNNY;
        switch (compare_listed_file(listing, file)) {
            case FileVerdict::kEqual:
                kind = EntryKind::SAME;
                break;
            case FileVerdict::kDiffer:
                if (is_text_file(join(listing.left, file.name)) &&
                    is_text_file(join(listing.right, file.name))) {
                    kind = EntryKind::DIFF;
                }
                break;
            case FileVerdict::kNotComparable:
                break;
        }
        items.emplace_back(file.name, kind);
    }
    for (const std::string& name : listing.common_folders) items.emplace_back(name, EntryKind::DIR);
    for (const MismatchedName& m : listing.mismatched) {
        dlog(mismatch_warning(join(listing.left, m.name), join(listing.right, m.name), m));
        items.emplace_back(m.name, EntryKind::FUNNY);
    }
    std::sort(items.begin(), items.end(),
              [](const Item& a, const Item& b) { return name_less(a.first, b.first); });
    return items;
}

class FolderWalk {
  public:
    FolderWalk(Workbook& twb, Sheet& ws, std::vector<ExcludedName> excluded)
        : twb_(twb), ws_(ws), excluded_(std::move(excluded)) {}

    uint32_t walk(const std::string& dir1, const std::string& dir2, uint32_t idx) {
        std::vector<Item> items;
        {
            FolderError error;
            std::optional<FolderListing> listing = list_folder_pair(dir1, dir2, &error, excluded_);
            if (!listing) {
                dlog("e, Could not list the folder " + to_valid_utf8(error.path) + ": " +
                     error.text);
                cr_ws_aft2(ws_, idx, "-", dir1, dir2, false, "比較失敗");
                return idx + 1;
            }
            std::pair ids{listing->left_id, listing->right_id};
            if (std::find(open_.begin(), open_.end(), ids) != open_.end()) {
                dlog("w, Not entering " + to_valid_utf8(dir1) + " and " + to_valid_utf8(dir2) +
                     " again: links lead back to folders being compared");
                return idx;
            }
            open_.push_back(ids);
            items = sorted_items(*listing);
        }
        for (const auto& [name, kind] : items) {
            std::string fname1 = join(dir1, name);
            std::string fname2 = join(dir2, name);
            switch (kind) {
                case EntryKind::LEFT_ONLY:
                    cr_ws_aft2(ws_, idx++, "-", fname1, "存在しない", false, "-");
                    break;
                case EntryKind::RIGHT_ONLY:
                    cr_ws_aft2(ws_, idx++, "-", "存在しない", fname2, false, "-");
                    break;
                case EntryKind::DIFF:
                    write_text_pair(twb_, ws_, idx++, fname1, fname2, false);
                    break;
                case EntryKind::SAME:
                    cr_ws_aft2(ws_, idx++, "-", fname1, fname2, false, "なし");
                    break;
                case EntryKind::FUNNY:
                    cr_ws_aft2(ws_, idx++, "-", fname1, fname2, false, "比較失敗");
                    break;
                case EntryKind::DIR:
                    idx = walk(fname1, fname2, idx);
                    break;
            }
        }
        open_.pop_back();
        return idx;
    }

  private:
    Workbook& twb_;
    Sheet& ws_;
    std::vector<ExcludedName> excluded_;           // the report's own files
    std::vector<std::pair<NodeId, NodeId>> open_;  // the folder pairs on the current walk path
};

}  // namespace

uint32_t compare_dirs(const std::string& dir1, const std::string& dir2, Workbook& twb, Sheet& ws,
                      uint32_t idx) {
    // The report may be written into one of the compared folders: its claimed
    // name and its temporary file are not part of the comparison.
    std::vector<ExcludedName> excluded;
    for (const std::string& path : twb.own_paths()) {
        if (std::optional<ExcludedName> name = excluded_name_of(path)) excluded.push_back(*name);
    }
    return FolderWalk(twb, ws, std::move(excluded)).walk(dir1, dir2, idx);
}

}  // namespace vantrel
