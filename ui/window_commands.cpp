// The window's Tcl commands: each hands its event to the MainWindow and
// turns an exception into a Tcl error.
#include "ui/window_commands.h"

#include <tk.h>

#include <exception>
#include <optional>
#include <string_view>

#include "ui/drop_uri.h"
#include "ui/tcl_words.h"

namespace vantrel {
namespace {

template <typename Handler>
int handle(Tcl_Interp* interp, Handler&& handler) {
    try {
        handler();
        return TCL_OK;
    } catch (const std::exception& e) {
        Tcl_SetObjResult(interp, tcl_text(e.what()));
        return TCL_ERROR;
    }
}

std::optional<Control> field_named(Tcl_Obj* word) {
    std::string_view name = Tcl_GetString(word);
    if (name == "entry1") return Control::kLeftPath;
    if (name == "entry2") return Control::kRightPath;
    return std::nullopt;
}

int drop_file_command(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 3 || !field_named(objv[1])) {
        Tcl_WrongNumArgs(interp, 1, objv, "entry1|entry2 data");
        return TCL_ERROR;
    }
    return handle(interp, [&] {
        static_cast<MainWindow*>(data)->drop_file(Tcl_GetString(objv[2]), *field_named(objv[1]));
        Tcl_SetObjResult(interp, tcl_text("copy"));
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

int select_report_command(ClientData data, Tcl_Interp* interp, int, Tcl_Obj* const[]) {
    return handle(interp, [&] { static_cast<MainWindow*>(data)->select_earlier_report(); });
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
    Tcl_SetObjResult(interp, tcl_text(urn_unquote(Tcl_GetString(objv[1]))));
    return TCL_OK;
}

}  // namespace

void register_window_commands(Tcl_Interp* interp, MainWindow& window) {
    Tcl_CreateObjCommand(interp, "::vantrel::drop_file", drop_file_command, &window, nullptr);
    Tcl_CreateObjCommand(interp, "::vantrel::select_file", select_file_command, &window, nullptr);
    Tcl_CreateObjCommand(interp, "::vantrel::select_report", select_report_command, &window,
                         nullptr);
    Tcl_CreateObjCommand(interp, "::vantrel::on_button_click", on_button_click_command, &window,
                         nullptr);
    Tcl_CreateObjCommand(interp, "::vantrel::on_close", on_close_command, &window, nullptr);
}

void register_drop_uri_decoding(Tcl_Interp* interp) {
    Tcl_CreateObjCommand(interp, "::tkdnd::urn_unquote", urn_unquote_command, nullptr, nullptr);
}

}  // namespace vantrel
