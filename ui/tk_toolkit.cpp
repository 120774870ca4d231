// Tcl/Tk 8.6 and tkdnd under the Toolkit interface: the window's commands,
// its controls, icon, theme and layout.
#include "ui/tk_toolkit.h"

#include <tk.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "base/constants.h"
#include "base/dlog.h"
#include "platform/file_io.h"
#include "ui/drop_uri.h"
#include "ui/ico_image.h"
#include "ui/native_drop.h"
#include "ui/native_theme.h"

namespace vantrel {
namespace {

// Tcl objects built here are handed straight to Tcl: one reference is kept
// while a command list is alive.
Tcl_Obj* text_obj(std::string_view text) {
    return Tcl_NewStringObj(text.data(), static_cast<int>(text.size()));
}

std::string widget(Control control) {
    switch (control) {
        case Control::entry1:
            return ".entry1";
        case Control::entry2:
            return ".entry2";
        case Control::dropdown:
            return ".dropdown";
        case Control::button1:
            return ".button1";
        case Control::button2:
            return ".button2";
        case Control::button:
            return ".button";
    }
    return ".";
}

// Runs the words as one command, without parsing any of them.
std::string call_objects(Tcl_Interp* interp, const std::vector<Tcl_Obj*>& words) {
    Tcl_Obj* command = Tcl_NewListObj(static_cast<int>(words.size()), words.data());
    Tcl_IncrRefCount(command);
    int status = Tcl_EvalObjEx(interp, command, TCL_EVAL_GLOBAL);
    Tcl_DecrRefCount(command);
    std::string result = Tcl_GetStringResult(interp);
    if (status != TCL_OK) throw std::runtime_error(result);
    return result;
}

int to_int(const std::string& text) { return std::stoi(text); }

// The window's Tcl commands: each hands its event to the MainWindow.
template <typename Handler>
int handle(Tcl_Interp* interp, Handler&& handler) {
    try {
        handler();
        return TCL_OK;
    } catch (const std::exception& e) {
        Tcl_SetObjResult(interp, text_obj(e.what()));
        return TCL_ERROR;
    }
}

std::optional<Control> field_named(Tcl_Obj* word) {
    std::string_view name = Tcl_GetString(word);
    if (name == "entry1") return Control::entry1;
    if (name == "entry2") return Control::entry2;
    return std::nullopt;
}

int drop_file_command(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 3 || !field_named(objv[1])) {
        Tcl_WrongNumArgs(interp, 1, objv, "entry1|entry2 data");
        return TCL_ERROR;
    }
    return handle(interp, [&] {
        static_cast<MainWindow*>(data)->drop_file(Tcl_GetString(objv[2]), *field_named(objv[1]));
        Tcl_SetObjResult(interp, text_obj("copy"));
    });
}

int select_file_command(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 2 || !field_named(objv[1])) {
        Tcl_WrongNumArgs(interp, 1, objv, "entry1|entry2");
        return TCL_ERROR;
    }
    return handle(interp,
                  [&] { static_cast<MainWindow*>(data)->select_file(*field_named(objv[1])); });
}

int on_button_click_command(ClientData data, Tcl_Interp* interp, int, Tcl_Obj* const[]) {
    return handle(interp, [&] { static_cast<MainWindow*>(data)->on_button_click(); });
}

int on_close_command(ClientData data, Tcl_Interp*, int, Tcl_Obj* const[]) {
    static_cast<MainWindow*>(data)->on_close();
}

int urn_unquote_command(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "url");
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, text_obj(urn_unquote(Tcl_GetString(objv[1]))));
    return TCL_OK;
}

}  // namespace

TkToolkit::TkToolkit(Tcl_Interp* interp) : interp_(interp) {}

std::string TkToolkit::call(std::initializer_list<std::string_view> words) {
    std::vector<Tcl_Obj*> objects;
    for (std::string_view word : words) objects.push_back(text_obj(word));
    return call_objects(interp_, objects);
}

std::string TkToolkit::field_text(Control field) { return call({widget(field), "get"}); }

void TkToolkit::set_field_text(Control field, std::string_view text) {
    // A disabled field stays as it is.
    if (call({widget(field), "instate", "disabled"}) == "1") return;
    call({widget(field), "delete", "0", "end"});
    call({widget(field), "insert", "0", text});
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
        Tcl_Obj* pair[] = {text_obj(label), text_obj(pattern)};
        types.push_back(Tcl_NewListObj(2, pair));
    }
    return call_objects(interp_, {text_obj("tk_getSaveFile"), text_obj("-defaultextension"),
                                  text_obj(request.default_extension), text_obj("-filetypes"),
                                  Tcl_NewListObj(static_cast<int>(types.size()), types.data()),
                                  text_obj("-initialfile"), text_obj(request.initial_file)});
}

void TkToolkit::destroy_window() {
    try {
        if (call({"winfo", "exists", "."}) == "1") call({"destroy", "."});
    } catch (const std::exception&) {
        // Already gone.
    }
}

void TkToolkit::run_on_toolkit_thread(const std::function<void()>& work) { runner_.run(work); }

void TkToolkit::start_worker(std::function<void()> work) { std::thread(std::move(work)).detach(); }

void TkToolkit::load_drag_and_drop() {
    try {
        call({"package", "require", "tkdnd"});
        // tkdnd 2.6 turns each %XX of a dropped file URI into one character,
        // so "%C3%BC" arrives as two characters instead of "ü": decode the
        // escapes as UTF-8 bytes instead.
        Tcl_CreateObjCommand(interp_, "::tkdnd::urn_unquote", urn_unquote_command, nullptr,
                             nullptr);
        drag_and_drop_ = true;
    } catch (const std::exception& e) {
        no_drag_and_drop_ = e.what();  // logged once the window is built without drops
    }
}

void TkToolkit::set_icon(const std::string& path) {
    Error error;
    std::optional<std::string> data = read_file(path, &error);
    std::string reason;
    std::optional<IcoContents> icon;
    if (!data) {
        reason = error.text;
    } else {
        icon = parse_ico(*data, &reason);
        if (icon && icon->images.empty()) reason = "no image in a readable form";
    }
    if (!icon || icon->images.empty()) {
        dlog("w, window icon not loaded: " + path + ": " + reason);
        return;
    }
    std::vector<Tcl_Obj*> command = {text_obj("wm"), text_obj("iconphoto"), text_obj(".")};
    try {
        for (const IcoImage& image : icon->images) {
            std::string name;
            if (image.kind == IcoImage::Kind::png) {
                name = call_objects(
                    interp_,
                    {text_obj("image"), text_obj("create"), text_obj("photo"), text_obj("-format"),
                     text_obj("png"), text_obj("-data"),
                     Tcl_NewByteArrayObj(reinterpret_cast<const unsigned char*>(image.png.data()),
                                         static_cast<int>(image.png.size()))});
            } else {
                name = call({"image", "create", "photo", "-width", std::to_string(image.width),
                             "-height", std::to_string(image.height)});
                Tk_PhotoHandle photo = Tk_FindPhoto(interp_, name.c_str());
                Tk_PhotoImageBlock block{};
                block.pixelPtr = const_cast<unsigned char*>(image.rgba.data());
                block.width = image.width;
                block.height = image.height;
                block.pitch = image.width * 4;
                block.pixelSize = 4;
                block.offset[0] = 0;
                block.offset[1] = 1;
                block.offset[2] = 2;
                block.offset[3] = 3;
                if (photo == nullptr ||
                    Tk_PhotoPutBlock(interp_, photo, &block, 0, 0, image.width, image.height,
                                     TK_PHOTO_COMPOSITE_SET) != TCL_OK) {
                    throw std::runtime_error("bitmap image not taken");
                }
            }
            command.push_back(text_obj(name));
        }
        call_objects(interp_, command);
    } catch (const std::exception& e) {
        dlog("w, window icon not loaded: " + path + ": " + e.what());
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
    Tcl_CreateObjCommand(interp_, "::vantrel::drop_file", drop_file_command, &window, nullptr);
    Tcl_CreateObjCommand(interp_, "::vantrel::select_file", select_file_command, &window, nullptr);
    Tcl_CreateObjCommand(interp_, "::vantrel::on_button_click", on_button_click_command, &window,
                         nullptr);
    Tcl_CreateObjCommand(interp_, "::vantrel::on_close", on_close_command, &window, nullptr);

    load_drag_and_drop();
    call({"wm", "title", ".", toolname});
    call({"wm", "protocol", ".", "WM_DELETE_WINDOW", "::vantrel::on_close"});
    call({"wm", "resizable", ".", "0", "0"});
    set_icon(get_resource_path("icon.ico"));

    use_theme();
    call({"ttk::entry", ".entry1", "-width", "40"});
    call({"grid", ".entry1", "-row", "0", "-column", "0", "-columnspan", "1", "-padx", "3", "-pady",
          "1"});
    call({"ttk::button", ".button1", "-text", "Browse", "-command",
          "::vantrel::select_file entry1"});
    call({"grid", ".button1", "-row", "0", "-column", "1", "-columnspan", "1", "-padx", "3",
          "-pady", "1"});
    call({"ttk::entry", ".entry2", "-width", "40"});
    call({"grid", ".entry2", "-row", "1", "-column", "0", "-columnspan", "1", "-padx", "3", "-pady",
          "0"});
    call({"ttk::button", ".button2", "-text", "Browse", "-command",
          "::vantrel::select_file entry2"});
    call({"grid", ".button2", "-row", "1", "-column", "1", "-columnspan", "1", "-padx", "3",
          "-pady", "0"});
    // An option menu: the menu button shows the chosen value.
    call({"ttk::menubutton", ".dropdown", "-textvariable", "variable", "-menu", ".dropdown.menu"});
    call({"menu", ".dropdown.menu", "-tearoff", "0"});
    for (std::string_view value : {"folder", "file"}) {
        call({".dropdown.menu", "add", "radiobutton", "-label", value, "-variable", "variable",
              "-value", value});
    }
    call({"grid", ".dropdown", "-row", "0", "-column", "2", "-columnspan", "1", "-padx", "3",
          "-pady", "0"});
    call({"ttk::button", ".button", "-text", "Submit", "-command", "::vantrel::on_button_click"});
    call({"grid", ".button", "-row", "1", "-column", "2", "-columnspan", "2", "-padx", "0", "-pady",
          "1"});
    if (drag_and_drop_) {
        for (std::string_view field : {"entry1", "entry2"}) {
            std::string path = "." + std::string(field);
            call({"tkdnd::drop_target", "register", path, "DND_Files"});
            call({"bind", path, "<<Drop:DND_Files>>",
                  "::vantrel::drop_file " + std::string(field) + " %D"});
        }
    }
    Tcl_SetVar(interp_, "variable", "folder", TCL_GLOBAL_ONLY);
    call({"grid", "rowconfigure", ".", "2", "-minsize", "5"});

    call({"update", "idletasks"});
    const int x = to_int(call({"winfo", "x", ".dropdown"}));
    const int y = to_int(call({"winfo", "y", ".dropdown"}));
    const int width = to_int(call({"winfo", "width", ".dropdown"}));
    const int height = to_int(call({"winfo", "height", ".dropdown"}));
    call({"place", ".button", "-x", std::to_string(x + 2), "-y", std::to_string(y + height),
          "-width", std::to_string(width - 4)});
    // Without tkdnd, the system's own drops where it has them.
    if (!drag_and_drop_ && !accept_native_drops(interp_)) {
        dlog("w, drag and drop not available: " + no_drag_and_drop_);
    }
}

}  // namespace vantrel
