// Tcl/Tk 8.6 and tkdnd under the Toolkit interface: the controls' state,
// the dialogs, the threads, and the order in which the window is built.
#include "ui/tk_toolkit.h"

#include <tk.h>

#include <vector>

#include "base/constants.h"
#include "base/dlog.h"
#include "ui/native_drop.h"
#include "ui/native_theme.h"
#include "ui/tcl_words.h"
#include "ui/window_commands.h"
#include "ui/window_icon.h"
#include "ui/window_layout.h"

namespace vantrel {
namespace {

std::string widget(Control control) {
    switch (control) {
        case Control::kLeftPath:
            return ".entry1";
        case Control::kRightPath:
            return ".entry2";
        case Control::kCompareWhat:
            return ".dropdown";
        case Control::kBrowseLeft:
            return ".button1";
        case Control::kBrowseRight:
            return ".button2";
        case Control::kSubmit:
            return ".button";
        case Control::kIgnoreSpaceChange:
            return ".options.space_change";
        case Control::kIgnoreAllSpace:
            return ".options.all_space";
        case Control::kIgnoreBlankLines:
            return ".options.blank_lines";
        case Control::kIgnoreCase:
            return ".options.case";
        case Control::kShowMoves:
            return ".options.moves";
        case Control::kIgnoredLines:
            return ".options.ignored_lines";
        case Control::kExcludedPatterns:
            return ".options.exclude";
        case Control::kEncodings:
            return ".options.encodings";
        case Control::kCarryFrom:
            return ".options.carry";
        case Control::kBrowseCarry:
            return ".options.carry_browse";
        case Control::kShowNewFiles:
            return ".options.new_files";
        case Control::kFindRenames:
            return ".options.renames";
    }
    return ".";
}

}  // namespace

TkToolkit::TkToolkit(Tcl_Interp* interp) : interp_(interp) {}

std::string TkToolkit::call(std::initializer_list<std::string_view> words) {
    return run_tcl_command(interp_, words);
}

std::string TkToolkit::field_text(Control field) { return call({widget(field), "get"}); }

void TkToolkit::set_field_text(Control field, std::string_view text) {
    // A disabled field stays as it is.
    if (call({widget(field), "instate", "disabled"}) == "1") return;
    call({widget(field), "delete", "0", "end"});
    call({widget(field), "insert", "0", text});
}

bool TkToolkit::is_checked(Control check_box) {
    // Each check box's variable is named after its widget (window_layout.cpp).
    return call({"set", "::vantrel::checked(" + widget(check_box) + ")"}) == "1";
}

std::string TkToolkit::option_value() {
    const char* value = Tcl_GetVar(interp_, "variable", TCL_GLOBAL_ONLY);
    return value != nullptr ? value : "";
}

void TkToolkit::set_enabled(Control control, bool enabled) {
    call({widget(control), "configure", "-state", enabled ? "normal" : "disabled"});
}

void TkToolkit::set_busy_pointer(bool busy) {
    static constexpr std::string_view kWindows[] = {".",        ".entry1",  ".entry2", ".dropdown",
                                                    ".button1", ".button2", ".button"};
    for (std::string_view w : kWindows) {
        std::string name(w);
        if (busy) {
            if (!normal_cursors_.count(name)) normal_cursors_[name] = call({w, "cget", "-cursor"});
            call({w, "configure", "-cursor", "watch"});
        } else if (normal_cursors_.count(name)) {
            call({w, "configure", "-cursor", normal_cursors_[name]});
        }
    }
}

void TkToolkit::set_title(std::string_view title) { call({"wm", "title", ".", title}); }

void TkToolkit::show_info(std::string_view title, std::string_view text) {
    call({"tk_messageBox", "-title", title, "-message", text, "-icon", "info", "-type", "ok"});
}

void TkToolkit::show_error(std::string_view title, std::string_view text) {
    call({"tk_messageBox", "-title", title, "-message", text, "-icon", "error", "-type", "ok"});
}

std::string TkToolkit::choose_folder() { return call({"tk_chooseDirectory"}); }

std::string TkToolkit::choose_open_file() { return call({"tk_getOpenFile"}); }

std::string TkToolkit::choose_save_file(const SaveRequest& request) {
    std::vector<Tcl_Obj*> types;
    for (const auto& [label, pattern] : request.file_types) {
        Tcl_Obj* pair[] = {tcl_text(label), tcl_text(pattern)};
        types.push_back(Tcl_NewListObj(2, pair));
    }
    std::vector<Tcl_Obj*> words = {tcl_text("tk_getSaveFile"),
                                   tcl_text("-defaultextension"),
                                   tcl_text(request.default_extension),
                                   tcl_text("-filetypes"),
                                   Tcl_NewListObj(static_cast<int>(types.size()), types.data()),
                                   tcl_text("-initialfile"),
                                   tcl_text(request.initial_file)};
    if (!request.initial_folder.empty()) {
        words.push_back(tcl_text("-initialdir"));
        words.push_back(tcl_text(request.initial_folder));
    }
    return run_tcl_command(interp_, words);
}

void TkToolkit::destroy_window() {
    try {
        if (call({"winfo", "exists", "."}) == "1") call({"destroy", "."});
    } catch (const std::exception&) {
        // Already gone.
    }
}

void TkToolkit::run_on_toolkit_thread(const std::function<void()>& work) { runner_.run(work); }

void TkToolkit::start_worker(std::function<void()> work) {
    // The worker before has ended its work: the window starts one at a time.
    if (worker_) worker_->join();
    worker_ = std::make_unique<Worker>();
    // Without a thread the report runs here, the window still while it does.
    if (!worker_->start("window report", work)) work();
}

void TkToolkit::load_drag_and_drop() {
    try {
        call({"package", "require", "tkdnd"});
        // tkdnd 2.6 turns each %XX of a dropped file URI into one character,
        // so "%C3%BC" arrives as two characters instead of "ü": decode the
        // escapes as UTF-8 bytes instead.
        register_drop_uri_decoding(interp_);
        drag_and_drop_ = true;
    } catch (const std::exception& e) {
        no_drag_and_drop_ = e.what();  // logged once the window is built without drops
    }
}

void TkToolkit::use_theme() {
    const std::string available = " " + call({"ttk::style", "theme", "names"}) + " ";
    for (std::string_view theme : preferred_themes()) {
        if (available.find(" " + std::string(theme) + " ") != std::string::npos) {
            call({"ttk::style", "theme", "use", theme});
            return;
        }
    }
}

void TkToolkit::build(MainWindow& window) {
    register_window_commands(interp_, window);

    load_drag_and_drop();
    call({"wm", "title", ".", toolname});
    call({"wm", "protocol", ".", "WM_DELETE_WINDOW", "::vantrel::on_close"});
    call({"wm", "resizable", ".", "0", "0"});
    set_window_icon(interp_, get_resource_path("icon.ico"));

    use_theme();
    lay_out_window(interp_, drag_and_drop_);
    // Keys as in the desktop's own dialogs: typing goes to the first path at
    // once; Return in any field or on Submit submits.
    call({"focus", ".entry1"});
    for (Control control :
         {Control::kLeftPath, Control::kRightPath, Control::kIgnoredLines,
          Control::kExcludedPatterns, Control::kEncodings, Control::kCarryFrom, Control::kSubmit}) {
        for (std::string_view key : {"<Return>", "<KP_Enter>"}) {
            call({"bind", widget(control), key, "::vantrel::on_button_click"});
        }
    }
    // Without tkdnd, the system's own drops where it has them.
    if (!drag_and_drop_ && !accept_native_drops(interp_)) {
        dlog("w, drag and drop not available: " + no_drag_and_drop_);
    }
}

}  // namespace vantrel
