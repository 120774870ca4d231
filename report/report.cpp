// The report operation and the summary sheet's fixed part, table frame, notes
// and credit line.
#include "report/report.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <exception>
#include <new>
#include <optional>
#include <vector>

#include "base/constants.h"
#include "base/dlog.h"
#include "base/report_progress.h"
#include "compare/folder_compare.h"
#include "compare/rename_pairs.h"
#include "platform/clock.h"
#include "platform/file_io.h"
#include "platform/path_display.h"
#include "platform/save_target.h"
#include "report/carried_review.h"
#include "report/commit_levels.h"
#include "report/detail_sheet.h"
#include "report/folder_walk.h"
#include "report/plain_verdict.h"
#include "report/record_sheet.h"
#include "report/summary_rows.h"
#include "report/summary_table.h"
#include "text/utf8.h"
#include "xlsx/cell_list.h"
#include "xlsx/cell_text.h"

namespace vantrel {
namespace {

// Dark red: what a comparison ignored stands out from the black texts.
constexpr uint32_t kOptionsColor = 0xC00000;

// The statement in one cell (list_in_cell): the later list is cut first, then,
// when even its count does not leave room, the first list, before the later
// one's opening and count.
std::string statement_in_cell(const OptionsStatement& stated) {
    if (stated.later_items.empty() && stated.between.empty()) {
        return list_in_cell(stated.opening, stated.items, stated.separator);
    }
    std::string first = stated.opening;
    for (size_t i = 0; i < stated.items.size(); ++i) {
        first += (i > 0 ? stated.separator : "") + stated.items[i];
    }
    const std::string whole =
        list_in_cell(first + stated.between, stated.later_items, stated.separator);
    std::string prepared;
    if (prepare_text(whole, &prepared) == WriteStatus::kOk || stated.items.empty()) return whole;
    const std::string none_kept =
        stated.later_items.empty() ? ""
                                   : "… and " + std::to_string(stated.later_items.size()) + " more";
    return list_in_cell(stated.opening, stated.items, stated.separator, stated.between + none_kept);
}

// What the comparison ignored, right under the compared paths, so that no
// one signs the report without seeing it; nothing for an exact comparison.
void write_options(Sheet& ws, const ComparisonOptions& options) {
    if (!options.any()) return;
    Style stated;
    stated.bold = true;
    stated.font_color = kOptionsColor;
    ws.text(7, 3, "比較の条件", stated);
    // A list of patterns too long for the cell is cut between two patterns
    // and says how many it left out.
    ws.text(7, 4, statement_in_cell(state_options_in_words(options)), stated);
}

void write_fixed_part(Sheet& ws, const std::string& left_path, const std::string& right_path) {
    static constexpr std::pair<uint16_t, double> kWidths[] = {{1, 3},  {2, 3},  {3, 12}, {4, 20},
                                                              {5, 20}, {6, 20}, {9, 30}};
    for (auto [column, width] : kWidths) ws.set_column_width(column, width);

    Style title;
    title.font_size = 22;
    title.bold = true;
    ws.text(1, 1, report_title(), title);

    // The sign-off box J2:L4: a label row, then one open space two rows high.
    Style box;
    box.halign = HAlign::kCenter;
    box.valign = VAlign::kCenter;
    Style label = box, upper = box, lower = box;
    label.left = thin(std::nullopt);
    label.right = label.top = label.bottom = thin(kDarkGrey);
    upper.left = upper.right = upper.top = thin(kDarkGrey);
    lower.left = lower.right = lower.bottom = thin(kDarkGrey);
    const std::string_view labels[] = {check1, check2, check3};
    for (uint16_t i = 0; i < 3; ++i) {
        ws.text(2, 10 + i, labels[i], label);
        ws.blank(3, 10 + i, upper);
        ws.blank(4, 10 + i, lower);
    }

    ws.text(3, 2, "以下を比較・確認したので、差分結果について報告します");
    ws.text(5, 3, "比較対象(L)");
    ws.text(5, 4, display_full_path(left_path));
    ws.text(6, 3, "比較対象(R)");
    ws.text(6, 4, display_full_path(right_path));
    ws.text(8, 2, "報告の要約を以下に列挙します");
    ws.text(10, 3, "本書の活用手順");
    ws.text(11, 3,
            "1. 差分を確認する：詳細シートで、Ｄ列に \"x\" のある行の ＢＣＥＦ列 "
            "に必要事項を記入する");
    ws.text(12, 3,
            "2. 差分を確認する：本シート（下表）で ＪＫ列 が OK になることを確認する "
            "（NG の場合、↑ の対応漏れです）");
    ws.text(13, 3,
            "3. 報告をまとめる：「何と何（前提：ファイルの素性）」 を 「なんのため（目的）」 "
            "に比較したのか 「ゴールの状態は何か（目標）」 を、この手順を記載した領域に記載する");
    ws.text(14, 3,
            "4. 報告をまとめる：詳細シートを確認した結果の要約やポイント、報告すべきことを、"
            "この手順を記載した領域に列挙する");
    ws.text(19, 2, "ファイル毎の比較結果、および その結果の目視確認結果を下表に記します");
}

void write_table_header(Sheet& ws) {
    for (auto [column, text] : kTableHeader) ws.text(kTableHeaderRow, column, text);
}

void write_notes(Sheet& ws, uint32_t last) {
    ws.text(last + 2, 2, "詳細は各シートを参照ください");
    ws.text(last + 4, 2, "＜補足・注意事項＞");
    ws.text(last + 5, 2,
            "　・本シート（上表）の Ｈ列 で示す数値は、詳細シートの Ｄ列 が \"x\" "
            "の行数を入れています");
    ws.text(last + 6, 2,
            "　・本シート（上表）の ＪＫ列 で示す値 (OK/NG) は、詳細シートの差分のあるすべての行の "
            "ＢＣ列 に値が入っていたら OK を");
    ws.text(last + 7, 2, "　　そうでなければ NG を入れています");
    ws.text(last + 8, 2,
            "　・詳細シートの Ｈ列 以降に、左右に分けて、左からファイル（L）の内容、ファイル（R）"
            "の内容を入れています");
    ws.text(last + 9, 2,
            "　・詳細シートで差分のある行は、Ｄ列 に \"x\" を入れ、該当する差分のあるセルは 紫塗 "
            "あるいは 濃い灰塗 にしています");
    ws.text(last + 10, 2,
            "　・比較ファイルのテキストに含まれるタブは \"  \"(半角スペース２つ) "
            "に変換して転記しています");
}

// Under the notes of a folder comparison: which names were never compared
// (the fixed list and the excluded patterns), and how many entries of this
// report that left out. A list of patterns too long for the cell is cut,
// saying how many it left out.
std::string ignored_note(size_t ignored_entries, const std::vector<std::string>& excluded_patterns) {
    std::string names;
    for (std::string_view name : kIgnoredNames) {
        names += (names.empty() ? "" : ", ") + std::string(name);
    }
    if (!excluded_patterns.empty()) names += "、および指定されたパターン (-x) に合う名前：";
    const std::string opening =
        "　・フォルダの比較では、次の名前のファイル・フォルダは比較していません"
        "（フォルダの中も見ていません）：" +
        names;
    const std::string closing =
        "　（この報告で除外したもの：" + std::to_string(ignored_entries) + " 件）";
    return list_in_cell(opening, excluded_patterns, ", ", closing);
}

// The rows after the notes say what the report did not compare, one note a
// row from `first` on: in a folder comparison, the names left out
// (`walked->ignored_entries`) and the entries found on one side only whose
// contents no row shows (without -N); then, when there are any, the pairs
// whose rows say "比較失敗", which no detail sheet shows and no OK/NG check
// covers, so that no one signs without seeing them. Returns the row after
// the last note.
uint32_t write_uncompared_notes(Sheet& ws, uint32_t first,
                                const std::optional<FolderWalkOutcome>& walked,
                                const std::vector<std::string>& excluded_patterns,
                                uint64_t failed_rows) {
    uint32_t row = first;
    if (walked) {
        ws.text(row++, 2, ignored_note(walked->ignored_entries, excluded_patterns));
        if (walked->renames_unsought) {
            ws.text(row++, 2,
                    "　・片側にしかないファイルが多いため (L: " +
                        with_thousands(walked->renames_unsought->first) + " 件, R: " +
                        with_thousands(walked->renames_unsought->second) +
                        " 件)、名前変更は内容が同じファイルだけを対にしています (-M の上限 " +
                        with_thousands(kRenameCandidateLimit) + " 件)");
        }
        if (walked->one_sided_unshown > 0) {
            ws.text(row++, 2,
                    "　・片側にしかないファイル・フォルダ：" +
                        std::to_string(walked->one_sided_unshown) +
                        " 件（内容は示していません。-N で詳細シートに示します）");
        }
    }
    if (failed_rows > 0) {
        ws.text(row++, 2,
                "　・内容を比較していないファイルの差分：" + std::to_string(failed_rows) + " 件");
    }
    return row;
}

// The reviewers' verdicts in J and K of the table rows, "NG" in red and "OK"
// in green, whether typed or computed.
void highlight_verdicts(Sheet& ws, uint32_t last) {
    Style ng, ok;
    ng.font_color = 0x9C0006;
    ng.fill = 0xFFC7CE;
    ok.font_color = 0x006100;
    ok.fill = 0xC6EFCE;
    using summary_col::J, summary_col::K;
    ws.highlight_value(kTableHeaderRow + 1, J, last, K, "NG", ng);
    ws.highlight_value(kTableHeaderRow + 1, J, last, K, "OK", ok);
}

// Above the table, how many differing rows took an earlier review's marks
// and how many are new to review; in the notes, how carried marks look.
void write_carried(Sheet& ws, uint32_t note_row, const CarriedReview& earlier,
                   const SummaryTable& table) {
    const uint64_t carried = table.carried_rows();
    const uint64_t fresh = table.differing_rows() - carried;
    ws.text(kTableHeaderRow - 1, 3,
            "前回の報告から記入を引き継いだ差分行：" + std::to_string(carried) +
                " 行　確認が必要な差分行：" + std::to_string(fresh) + " 行　（引き継ぎ元：" +
                display_full_path(absolute_path(earlier.path())) + "）");
    ws.text(note_row, 2,
            "　・詳細シートの ＢＣＥＦ列 で 青の斜体・薄い青の塗り の記入は、前回の報告の、"
            "同じファイルで左右の内容がまったく同じ差分行から引き継いだものです");
    dlog("-, Carried the reviewers' marks of " + std::to_string(carried) + " of " +
         std::to_string(table.differing_rows()) + " differing rows from " +
         escape_invalid_utf8(earlier.path()));
}

// The record sheet, after every detail sheet.
void write_record(Workbook& book, const ComparedRecord& compared, const ComparisonOptions& options,
                  TimePoint run_time) {
    const std::string arguments = statement_in_cell(state_options_as_arguments(options));
    const auto seconds = std::chrono::floor<std::chrono::seconds>(run_time.time_since_epoch());
    const RecordHeader header{compared.left_root(), compared.right_root(),
                              std::string(toolname) + " " + std::string(version),
                              arguments.empty() ? "(none)" : arguments,
                              format_utc_iso8601(seconds.count())};
    write_record_sheet(book, header, compared);
}

// Says why two paths that are not two files nor two folders were not
// compared: each missing path, each path that is neither, or else the mix.
void log_uncomparable(const std::string& left_path, PathKind left, const std::string& right_path,
                      PathKind right) {
    bool explained = false;
    for (auto [path, kind] : {std::pair{&left_path, left}, std::pair{&right_path, right}}) {
        if (kind == PathKind::kMissing) {
            dlog("e, No such file or folder: " + escape_invalid_utf8(*path));
            explained = true;
        } else if (kind == PathKind::kOther) {
            dlog("e, Not a file or folder: " + escape_invalid_utf8(*path));
            explained = true;
        }
    }
    if (!explained) {
        dlog("e, Cannot compare a file with a folder: " + escape_invalid_utf8(left_path) + ", " +
             escape_invalid_utf8(right_path));
    }
}

// Why the report must not go to `report_path`, if it must not: it would replace
// one of the compared files or the earlier report carried from, or something that is not a regular
// file (a device, a FIFO, a folder), which a rename would destroy; the way there or the file itself
// belongs to another user in a shared folder; or, for a target the user chose rather than one this
// process claimed, the user could not write the file, or it lies inside a compared folder.
std::optional<std::string> refusal_of_target(const std::string& report_path,
                                             const std::string& left_path,
                                             const std::string& right_path,
                                             const std::string& carry_from, bool chosen,
                                             const std::vector<std::string>& git_folders = {}) {
    SaveTarget examined = examine_save_target(report_path);
    if (examined.standing == TargetStanding::kForeignLink) {
        return "it leads through another user's link in a shared folder: " +
               escape_invalid_utf8(examined.path);
    }
    // A linked worktree's git folder, and the one all worktrees share.
    for (const std::string& git_folder : git_folders) {
        const PathInfo info = path_info(git_folder);
        if (info.kind == PathKind::kFolder && lies_below(examined.path, {info.id})) {
            return "it lies inside the repository's git folder";
        }
    }
    PathInfo target = path_info(examined.path);
    if (target.kind == PathKind::kMissing) return std::nullopt;
    if (target.kind != PathKind::kFile) return "it exists and is not a regular file";
    std::vector<NodeId> folders;
    for (const std::string* input : {&left_path, &right_path}) {
        PathInfo info = path_info(*input);
        if (info.kind == PathKind::kFile && info.id == target.id) {
            return "it is one of the compared files";
        }
        if (info.kind == PathKind::kFolder) folders.push_back(info.id);
    }
    if (!carry_from.empty()) {
        PathInfo info = path_info(carry_from);
        if (info.kind == PathKind::kFile && info.id == target.id) {
            return "it is the earlier report whose marks are carried";
        }
    }
    if (examined.standing == TargetStanding::kForeignFile) {
        return "it belongs to another user in a shared folder";
    }
    if (!chosen) return std::nullopt;
    if (lies_below(examined.path, folders)) return "it lies inside a compared folder";
    Error error;
    if (!may_write_file(examined.path, &error)) return "it is not writable: " + error.text;
    return std::nullopt;
}

// What one report compares: its two sides as the summary names them and as
// the record roots them, and what writes the table's rows (the entries
// ignored by a folder walk come back).
struct ComparedSides {
    std::string left_shown, right_shown;
    CompareRoot left_root, right_root;
    std::function<std::optional<FolderWalkOutcome>(SummaryTable&)> write_rows;
};

// The rows of two paths: two files, two folders, or the row of a pair that
// cannot be compared.
std::optional<FolderWalkOutcome> write_path_rows(const std::string& left_path,
                                                 const std::string& right_path,
                                                 SummaryTable& table) {
    PathKind left = path_kind(left_path);
    PathKind right = path_kind(right_path);
    if (left == PathKind::kFile && right == PathKind::kFile) {
        if (is_text_file(left_path) && is_text_file(right_path)) {
            table.add_text_pair(left_path, right_path, PathsShown::kBaseNames);
        } else {
            table.add_untext_pair(left_path, right_path, PathsShown::kBaseNames);
        }
    } else if (left == PathKind::kFolder && right == PathKind::kFolder) {
        return compare_dirs(left_path, right_path, table);
    } else {
        log_uncomparable(left_path, left, right_path, right);
        table.add_plain_row("-", left_path, right_path, PathsShown::kBaseNames, kComparisonFailed,
                            {}, kinds_note(left, right));
    }
    return std::nullopt;
}

// The report built and saved; a refused target is the caller's to check.
ReportOutcome build_and_save(const std::string& report_path, const ComparedSides& sides,
                             const ComparisonOptions& options, CarriedReview* earlier) {
    auto start = std::chrono::steady_clock::now();
    const TimePoint run_time = system_clock().now();
    progress_started();
    if (options.any()) dlog("-, Comparison options: " + options_as_arguments(options));
    Workbook book(report_path, options.parallelism);
    Sheet& ws = book.add_sheet(toolname, SheetMode::kBuffered);
    write_fixed_part(ws, sides.left_shown, sides.right_shown);
    write_options(ws, options);
    write_table_header(ws);

    // The detail sheets of every report are numbered from 1.
    ComparedRecord record(sides.left_root, sides.right_root);
    SummaryTable table(book, ws, kTableHeaderRow + 1, options, record, earlier);
    // What a folder comparison left out.
    const std::optional<FolderWalkOutcome> walked = sides.write_rows(table);
    uint32_t idx = table.idx();
    uint32_t table_end = idx;
    uint32_t last = table_end - 1;
    if (last + 13 > kMaxRows) {
        dlog("w, The summary table has more rows than a sheet holds; rows after row " +
             std::to_string(kMaxRows) + " are missing.");
    }

    ws.set_autofilter(kTableHeaderRow, summary_col::C, last, summary_col::K);
    ws.frame(kTableHeaderRow, summary_col::C, last, summary_col::K, thin(kDarkGrey));
    highlight_verdicts(ws, last);
    write_notes(ws, last);
    // The notes of what was not compared, one a row, then how carried marks
    // look, then the credit line: where the notes of a short report have
    // always stood, further down only when there are more.
    uint32_t after_notes = write_uncompared_notes(ws, last + 11, walked,
                                                  options.excluded_patterns, table.failed_rows());
    if (earlier != nullptr) {
        after_notes = std::max(after_notes, last + 12);
        write_carried(ws, after_notes++, *earlier, table);
    }
    write_record(book, record, options, run_time);
    auto end = std::chrono::steady_clock::now();
    ws.hide_gridlines();
    PageLayout layout;
    layout.landscape = true;
    layout.pages_wide = 1;
    layout.repeat_first_row = kTableHeaderRow;
    layout.repeat_last_row = kTableHeaderRow;
    layout.numbered_footer = true;
    ws.set_page_layout(layout);
    std::string credit =
        "Created by " + std::string(toolname) + " v." + std::string(version) + " on " +
        format_local_time(system_clock().now(), "%Y/%m/%d %H:%M:%S") + ". It took " +
        format_time(std::chrono::duration<double>(end - start).count()) + " second.";
    Style link;
    link.hyperlink = true;
    ws.web_link(std::max(last + 13, after_notes), 2, credit_url, credit, link);

    book.set_creator(toolname);
    progress_saving();
    if (book.save()) {
        dlog("-, " + report_path + " に保存しました");
        return {true, report_path, "", "", ""};
    }
    if (!book.failure().empty()) {
        dlog("e, The report could not be saved: " + book.failure());
    }
    dlog("e, 指定されたファイル（" + report_path + "）に保存できませんでした");
    return {false, report_path, std::string(not_saved_text), "", book.failure()};
}

// The report of `sides` into `given_report`, unless `refusal` says why it
// must not go there.
ReportOutcome save_report(std::string_view given_report, const ComparedSides& sides,
                          const ComparisonOptions& options, std::string_view given_carry,
                          const std::optional<std::string>& refusal) {
    const std::string report_path = display_full_path(given_report);
    const std::string& left_path = sides.left_shown;
    const std::string& right_path = sides.right_shown;
    const std::string carry_from = display_full_path(given_carry);
    auto refused = [&](const std::string& why) -> ReportOutcome {
        dlog("e, Not saving the report to " + escape_invalid_utf8(report_path) + ": " + why);
        dlog("e, 指定されたファイル（" + report_path + "）に保存できませんでした");
        return {false, report_path, std::string(not_saved_text), why, why};
    };
    if (refusal) return refused(*refusal);
    // Whoever shows the progress hears of the end however it comes.
    struct DoneOnExit {
        ~DoneOnExit() { progress_done(); }
    } done_on_exit;
    try {
        // An earlier report is read within bounds, but what it holds may
        // still be more than this run's memory: that too is out of memory.
        std::optional<CarriedReview> earlier;
        if (!carry_from.empty()) {
            std::string why;
            earlier = CarriedReview::read(carry_from, &why);
            if (!earlier) {
                return refused("cannot carry the reviewers' marks of " +
                               escape_invalid_utf8(carry_from) + ": " + why);
            }
        }
        return build_and_save(report_path, sides, options, earlier ? &*earlier : nullptr);
    } catch (const std::bad_alloc&) {
        // Unwound to here, from this thread or from a worker that this one
        // joined, the workbook and the texts are gone: there is memory again
        // for the log, and the temporary file went with the workbook.
        const std::string why = "out of memory";
        dlog("e, Out of memory while comparing " + escape_invalid_utf8(left_path) + " with " +
             escape_invalid_utf8(right_path));
        dlog("e, 指定されたファイル（" + report_path + "）に保存できませんでした");
        return {false, report_path, std::string(not_saved_text), why, why};
    } catch (const std::exception& failure) {
        // Anything else thrown on the way, here or on a worker, ends the
        // report the same way.
        const std::string why = failure.what();
        dlog("e, The comparison of " + escape_invalid_utf8(left_path) + " with " +
             escape_invalid_utf8(right_path) + " failed: " + why);
        dlog("e, 指定されたファイル（" + report_path + "）に保存できませんでした");
        return {false, report_path, std::string(not_saved_text), why, why};
    }
}

// The report into `given_report`, refused first when it must not go there.
// Every path is taken as the platform shows it (on Windows with backslashes,
// which name the same file as slashes), so that the report, the log and
// every message show it so.
ReportOutcome report_to(std::string_view given_report, std::string_view given_left,
                        std::string_view given_right, const ComparisonOptions& options,
                        std::string_view given_carry, bool chosen) {
    const std::string left_path = display_full_path(given_left);
    const std::string right_path = display_full_path(given_right);
    ComparedSides sides{left_path, right_path, {left_path, ""}, {right_path, ""},
                        [&](SummaryTable& table) {
                            return write_path_rows(left_path, right_path, table);
                        }};
    return save_report(given_report, sides, options, given_carry,
                       refusal_of_target(display_full_path(given_report), left_path, right_path,
                                         display_full_path(given_carry), chosen));
}

}  // namespace

ReportOutcome write_report(const std::string& report_path, const std::string& left_path,
                           const std::string& right_path, const ComparisonOptions& options,
                           const std::string& carry_from) {
    return report_to(report_path, left_path, right_path, options, carry_from, true);
}

ReportOutcome write_report_into_claim(const std::string& report_path, const std::string& left_path,
                                      const std::string& right_path,
                                      const ComparisonOptions& options,
                                      const std::string& carry_from) {
    return report_to(report_path, left_path, right_path, options, carry_from, false);
}

std::string revision_label(const std::string& revision, const GitCommit& commit) {
    // The commit's time where its committer was, and that offset, as git
    // shows them.
    const std::string local =
        format_utc_iso8601(commit.time + int64_t{commit.offset_minutes} * 60);
    const int offset = commit.offset_minutes;
    const int minutes = offset < 0 ? -offset : offset;
    char zone[16];
    std::snprintf(zone, sizeof zone, "%c%02d%02d", offset < 0 ? '-' : '+', minutes / 60,
                  minutes % 60);
    return revision + " (" + commit.short_id + ", " + local.substr(0, 10) + " " +
           local.substr(11, 5) + " " + zone + ")";
}

ReportOutcome write_commits_report(const std::string& report_path,
                                   const GitRepository& repository, const RevisionSide& left,
                                   const std::optional<RevisionSide>& right, bool untracked,
                                   const std::vector<std::string>& paths,
                                   const ComparisonOptions& options, const std::string& carry_from,
                                   bool chosen) {
    CommitTree left_tree{left.commit, commit_top(left.commit)};
    std::optional<CommitTree> right_tree;
    if (right) right_tree = CommitTree{right->commit, commit_top(right->commit)};
    const std::string work_top = display_full_path(repository.path());
    const std::string right_top = right_tree ? right_tree->top : repository.path();
    ComparedSides sides{
        revision_label(left.revision, left.commit),
        right ? revision_label(right->revision, right->commit) : work_top,
        {left_tree.top, commit_record_root(work_top, left.commit.id.hex)},
        right ? CompareRoot{right_tree->top,
                            commit_record_root(work_top, right->commit.id.hex)}
              : CompareRoot{repository.path(), ""},
        [&](SummaryTable& table) -> std::optional<FolderWalkOutcome> {
            std::optional<CommitLevels> levels;
            if (right_tree) {
                levels.emplace(repository, left_tree, *right_tree, paths,
                               options.excluded_patterns, one_sided_taken(options),
                               options.parallelism);
            } else {
                WorkTree work = WorkTree::of(repository, untracked);
                // The report may be written into the working tree: its
                // claimed name and its temporary file are not compared.
                for (const std::string& path : table.workbook().own_paths()) {
                    if (std::optional<ExcludedName> name = excluded_name_of(path)) {
                        work.excluded.push_back(*name);
                    }
                }
                levels.emplace(repository, left_tree, std::move(work), paths,
                               options.excluded_patterns, one_sided_taken(options),
                               options.parallelism);
            }
            return walk_levels(*levels, left_tree.top, right_top, table);
        }};
    const std::string carry = display_full_path(carry_from);
    // A chosen target inside the working tree would change what is compared,
    // as one inside a compared folder would.
    return save_report(report_path, sides, options, carry,
                       refusal_of_target(display_full_path(report_path), "", right ? "" : work_top,
                                         carry, chosen,
                                         {repository.git_folder(), repository.common_git_folder()}));
}

}  // namespace vantrel
