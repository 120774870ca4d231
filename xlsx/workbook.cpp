// The workbook over libxlsxwriter (constant-memory mode, so that a sheet of a
// million rows is streamed to disk instead of held in memory): its sheets,
// formats and the safe save.
#include "xlsx/workbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/dlog.h"
#include "platform/file_io.h"
#include "platform/open_file_limit.h"
#include "platform/path_display.h"
#include "platform/quiet_stderr.h"
#include "platform/save_target.h"
#include "xlsx/library_memory.h"
#include "text/utf8.h"
#include "xlsx/saved_file_check.h"
#include "xlsx/sheet_part_writer.h"
#include "xlsx/zip64_need.h"

namespace vantrel {

Workbook::Workbook(std::string target_path, unsigned parallelism)
    : given_target_(std::move(target_path)),
      target_(examine_save_target(given_target_).path),
      parallelism_(parallelism),
      library_failures_before_((reserve_library_memory(), library_allocation_failures())) {
    // A target that is a link is written through to the file it leads to,
    // so the temporary file goes beside that file, on its file system.
    std::string folder = folder_part(target_);
    if (folder.empty()) folder = ".";
    // A short name of fixed length: the target's own name may already use
    // all that a name can hold.
    Error error;
    std::optional<std::string> temp = create_unique_file(folder, ".vantrel.tmp-", &error);
    if (temp) {
        temp_path_ = *temp;
        temp_created_ = true;
        temp_guard_ = RemoveOnInterrupt(temp_path_, false);
    } else {
        failure_ = "cannot create a file in " + escape_invalid_utf8(folder) + ": " + error.text;
    }
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(spill_folder_.path().c_str());
    // Zip64 for the entries that need it, and only for them (the library's
    // packager and write_sheet_part decide each entry from its size).
    options.use_zip64 = LXW_TRUE;
    if (temp_created_) {
        book_ = workbook_new_opt(temp_path_.c_str(), &options);
        if (book_ == nullptr) failure_ = "the workbook could not be started";
    }
    if (book_ != nullptr) workbook_set_worksheet_part_writer(book_, &write_sheet_part_for, this);
}

Workbook::~Workbook() {
    end_rows_stream();
    rows_deflater_.reset();  // waits for the worker
    if (book_ != nullptr) lxw_workbook_free(book_);
    if (rows_spill_ != nullptr) std::fclose(rows_spill_);
    if (temp_created_) remove_file(temp_path_);
}

void Workbook::rows_from(Sheet& sheet) {
    if (current_ == &sheet) return;
    end_rows_stream();
    current_ = &sheet;
    sheet.start_writing_rows();
    // Rows that reached the library's spill file come after the streamed
    // ones in the part: a sheet streams from its first row or never.
    if (sheet.rows_stream_tried_) return;
    sheet.rows_stream_tried_ = true;
    // On one processor the worker would only take turns with this thread.
    if (parallelism_ < 2) return;
    lxw_worksheet* library_sheet = sheet.sheet_;
    if (library_sheet == nullptr || library_sheet->optimize_tmpfile == nullptr) return;
    if (!rows_deflater_) {
        rows_spill_ = lxw_tmpfile(const_cast<char*>(spill_folder_.path().c_str()));
        if (rows_spill_ == nullptr) return;
        rows_deflater_ = std::make_unique<RowsDeflater>(rows_spill_);
    }
    FILE* stream = rows_deflater_->open_stream();
    if (stream == nullptr) return;
    sheet.library_spill_ = library_sheet->optimize_tmpfile;
    library_sheet->optimize_tmpfile = library_sheet->file = stream;
    const size_t number = stream_of_.size();  // streams are numbered as opened
    stream_of_.emplace(library_sheet, number);
    streaming_ = &sheet;
}

void Workbook::end_rows_stream() {
    // The rows the sheet's writer wrote go into the stream before it closes.
    if (current_ != nullptr) current_->stop_writing_rows();
    current_ = nullptr;
    if (streaming_ == nullptr) return;
    lxw_worksheet* library_sheet = streaming_->sheet_;
    FILE* stream = library_sheet->optimize_tmpfile;
    // The row the library holds back goes to its own spill file at the
    // save, and into the part after the streamed rows.
    library_sheet->optimize_tmpfile = library_sheet->file = streaming_->library_spill_;
    if (!spilled_whole(stream)) rows_lost_ = true;
    if (std::fclose(stream) != 0) {
        keep_spill_failure();
        rows_lost_ = true;
    }
    streaming_ = nullptr;
}

int Workbook::write_sheet_part_for(void* workbook, lxw_worksheet* sheet, FILE* xml, void* zip,
                                   const char* name, const void* info, uint8_t zip64) {
    Workbook* self = static_cast<Workbook*>(workbook);
    auto found = self->stream_of_.find(sheet);
    const DeflatedRows* rows = nullptr;
    if (found != self->stream_of_.end()) {
        rows = self->deflated_rows(found->second);
        if (rows == nullptr) return -1;
        if (rows->size == 0) rows = nullptr;  // the assembled part is whole
    }
    // Called from the library's C code: nothing may be thrown through it.
    // Memory that ran out here is thrown again once the library returned.
    try {
        const uint64_t zip64_from = zip64 != 0 ? kZip64From : UINT64_MAX;
        // A part the library assembled whole is deflated whole, here (on
        // one processor, every sheet's).
        if (rows == nullptr && !self->whole_parts_) self->whole_parts_.emplace();
        const bool written =
            rows != nullptr
                ? write_sheet_part(zip, name, info, zip64_from, xml, self->rows_spill_, *rows)
                : self->whole_parts_->write(zip, name, info, zip64_from, xml);
        return written ? 1 : -1;
    } catch (const std::bad_alloc&) {
        self->part_writer_out_of_memory_ = true;
        return -1;
    }
}

void Workbook::stop_if_library_ran_out() const {
    if (library_allocation_failures() != library_failures_before_) throw std::bad_alloc();
}

void Workbook::after_row_written(FILE* spill) {
    // errno as the failed write left it: the calls since have succeeded.
    if (spill != nullptr && std::ferror(spill)) keep_spill_failure();
    stop_if_library_ran_out();
}

bool Workbook::spilled_whole(FILE* spill) {
    if (spill == nullptr) return true;
    if (std::fflush(spill) != 0 || std::ferror(spill)) {
        keep_spill_failure();
        return false;
    }
    return true;
}

void Workbook::keep_spill_failure() {
    if (spill_failure_.empty()) spill_failure_ = std::strerror(errno);
}

const DeflatedRows* Workbook::deflated_rows(size_t stream) const {
    if (stream >= deflated_.size() || !deflated_[stream]) return nullptr;
    return &*deflated_[stream];
}

Sheet& Workbook::add_sheet(std::string_view title, SheetMode mode) {
    std::string name(title);
    lxw_worksheet* sheet = nullptr;
    // Each sheet holds a spill file open until the save; the log, the
    // inputs and the save itself need files too.
    constexpr size_t kFilesKeptFree = 64;
    std::string why;  // why the sheet could not be added
    if (book_ != nullptr && !broken_ && sheets_.size() + kFilesKeptFree >= open_file_limit()) {
        why = "no more than " + std::to_string(open_file_limit()) + " files may be open at once";
    } else if (book_ != nullptr && !broken_) {
        sheet = workbook_add_worksheet(book_, name.c_str());
        stop_if_library_ran_out();
        // Most often the temporary folder refused the sheet's spill file.
        if (sheet == nullptr) {
            const std::string cause = std::strerror(errno);
            why = "its temporary file could not be made in " +
                  escape_invalid_utf8(spill_folder_.path()) + ": " + cause;
        }
    }
    if (!why.empty()) dlog("e, Could not add the sheet " + name + " to the workbook: " + why);
    if (sheet == nullptr && !broken_ && failure_.empty()) {
        failure_ = "the sheet " + name + " could not be added to the workbook";
        if (!why.empty()) failure_ += ": " + why;
    }
    if (sheet == nullptr) broken_ = true;
    sheets_.push_back(std::unique_ptr<Sheet>(new Sheet(this, sheet, name, mode)));
    return *sheets_.back();
}

void Workbook::set_creator(std::string_view creator) { creator_ = creator; }

std::vector<std::string> Workbook::own_paths() const {
    std::vector<std::string> paths{given_target_, target_};
    if (temp_created_) paths.push_back(temp_path_);
    return paths;
}

lxw_format* Workbook::format_for(const Style& style) {
    if (style.is_plain() || book_ == nullptr) return nullptr;
    auto found = formats_.find(style);
    if (found != formats_.end()) return found->second;
    lxw_format* f = workbook_add_format(book_);
    if (style.hyperlink) format_set_hyperlink(f);
    if (style.font_size > 0) format_set_font_size(f, style.font_size);
    if (style.bold) format_set_bold(f);
    if (style.italic) format_set_italic(f);
    if (style.underline) format_set_underline(f, LXW_UNDERLINE_SINGLE);
    if (style.font_color) format_set_font_color(f, *style.font_color);
    if (style.fill) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, *style.fill);
        format_set_fg_color(f, *style.fill);
    }
    auto side = [&](const BorderSide& s, void (*set_line)(lxw_format*, uint8_t),
                    void (*set_color)(lxw_format*, lxw_color_t)) {
        if (s.line == LineStyle::kNone) return;
        set_line(f, LXW_BORDER_THIN);
        if (s.color) set_color(f, *s.color);
    };
    side(style.left, format_set_left, format_set_left_color);
    side(style.right, format_set_right, format_set_right_color);
    side(style.top, format_set_top, format_set_top_color);
    side(style.bottom, format_set_bottom, format_set_bottom_color);
    if (style.halign == HAlign::kCenter) format_set_align(f, LXW_ALIGN_CENTER);
    if (style.halign == HAlign::kRight) format_set_align(f, LXW_ALIGN_RIGHT);
    if (style.valign == VAlign::kCenter) format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    if (!style.num_format.empty()) format_set_num_format(f, style.num_format.c_str());
    formats_.emplace(style, f);
    return f;
}

bool Workbook::save() {
    if (book_ == nullptr) return false;
    for (auto& sheet : sheets_) sheet->flush();
    end_rows_stream();
    if (rows_deflater_) {
        deflated_ = rows_deflater_->finish();
        if (spill_failure_.empty()) spill_failure_ = rows_deflater_->failure();
    }
    // The library writes each sheet's rows to a temporary file and never
    // looks at the outcome: a full disk there loses rows silently. So may
    // the worker's spill file.
    bool whole = !rows_lost_;
    for (auto& sheet : sheets_) {
        if (sheet->sheet_ != nullptr && !spilled_whole(sheet->sheet_->optimize_tmpfile)) {
            whole = false;
        }
    }
    for (const auto& [library_sheet, stream] : stream_of_) {
        if (deflated_rows(stream) == nullptr) whole = false;
    }
    if (!spilled_whole(rows_spill_)) whole = false;
    lxw_doc_properties properties{};
    properties.author = creator_.data();
    lxw_error error;
    error = workbook_set_properties(book_, &properties);
    lxw_error closed = workbook_close(book_);  // also frees the spill files
    whole_parts_.reset();
    if (error == LXW_NO_ERROR) error = closed;
    book_ = nullptr;  // closing frees it
    if (part_writer_out_of_memory_) throw std::bad_alloc();
    stop_if_library_ran_out();
    std::vector<uint64_t> rows;
    for (auto& sheet : sheets_) rows.push_back(sheet->rows_emitted_);
    auto fail = [this](std::string why) {
        if (failure_.empty()) failure_ = std::move(why);
        return false;
    };
    std::string unspilled = "a sheet's temporary file could not be written";
    if (!spill_failure_.empty()) unspilled += ": " + spill_failure_;
    bool ok = (whole || fail(unspilled)) &&
              (error == LXW_NO_ERROR ||
               fail(std::string("the workbook could not be written: ") + lxw_strerror(error))) &&
              (verify_workbook_file(temp_path_, rows, parallelism_) ||
               fail("the written workbook did not read back whole"));
    // The target may have changed while the workbook was built: it must
    // still lead to the same place, past no other user's link or file in a
    // shared folder.
    if (ok) {
        SaveTarget now = examine_save_target(given_target_);
        if (now.standing != TargetStanding::kOpen || now.path != target_) {
            ok = fail("the target changed while the report was built");
        }
    }
    // A report that replaces a file of the user's own keeps its permissions.
    std::optional<unsigned> kept = permissions_to_keep(target_);
    if (ok && kept && !set_permissions(temp_path_, *kept)) {
        ok = fail("the permissions of the file it replaces could not be kept");
    }
    if (ok && !sync_file(temp_path_))
        ok = fail("the written workbook could not be flushed to disk");
    Error rename_error;
    if (ok && !rename_replacing(temp_path_, target_, &rename_error))
        ok = fail("it could not replace the target: " + rename_error.text);
    if (ok) {
        temp_created_ = false;
        temp_guard_ = RemoveOnInterrupt();
    }
    return ok;
}

}  // namespace vantrel
