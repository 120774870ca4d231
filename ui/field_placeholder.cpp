// Placeholders through ttk styles: a text element in the field's layout whose
// text and colour the style maps to the states "empty" (user1) and unfocused.
#include "ui/field_placeholder.h"

#include <exception>
#include <vector>

#include "ui/tcl_words.h"

namespace vantrel {
namespace {

// ttk's first state left to applications: set on a field while it is empty.
constexpr std::string_view kEmptyState = "user1";
constexpr std::string_view kNotEmptyState = "!user1";
constexpr std::string_view kPlaceholderColour = "#808080";
// The array that holds each field's text, indexed by the field's widget path.
constexpr std::string_view kTextArray = "::vantrel::field_text";
constexpr std::string_view kMarkCommand = "::vantrel::mark_empty_field";

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// The write trace on the text array: marks the field named by the element
// empty or not, by the text just written.
int mark_empty_field_command(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 4) {
        Tcl_WrongNumArgs(interp, 1, objv, "array field operation");
        return TCL_ERROR;
    }
    const char* field = Tcl_GetString(objv[2]);
    const char* text = Tcl_GetVar2(interp, Tcl_GetString(objv[1]), field, TCL_GLOBAL_ONLY);
    const bool empty = text == nullptr || *text == '\0';
    try {
        run_tcl_command(interp, {field, "state", empty ? kEmptyState : kNotEmptyState});
    } catch (const std::exception& e) {
        Tcl_SetObjResult(interp, tcl_text(e.what()));
        return TCL_ERROR;
    }
    return TCL_OK;
}

// A style map's value: `value` while the field is empty and unfocused.
Tcl_Obj* when_empty_and_unfocused(std::string_view value) {
    Tcl_Obj* states[] = {tcl_text(kEmptyState), tcl_text("!focus")};
    Tcl_Obj* pair[] = {Tcl_NewListObj(2, states), tcl_text(value)};
    return Tcl_NewListObj(2, pair);
}

}  // namespace

std::optional<std::string> entry_layout_with_placeholder(std::string_view layout) {
    std::string result(layout);
    if (result.find("Entry.textarea") == std::string::npos) return std::nullopt;
    // A bordered element draws after its contents; the elements inside a
    // field draw nothing of their own, so only the placeholder sees the change.
    replace_all(result, "-border 1", "-border 0");
    replace_all(result, "Entry.textarea", "Placeholder.text -sticky w Entry.textarea");
    return result;
}

void add_field_placeholder(Tcl_Interp* interp, std::string_view field, std::string_view text) {
    const std::optional<std::string> layout =
        entry_layout_with_placeholder(run_tcl_command(interp, {"ttk::style", "layout", "TEntry"}));
    if (!layout) return;  // a theme without a text area: the field stays plain
    // One style per field, named after it: ".entry1" has "entry1.TEntry".
    const std::string style = std::string(field.substr(1)) + ".TEntry";
    run_tcl_command(interp, {"ttk::style", "layout", style, *layout});
    run_tcl_command(interp,
                    {tcl_text("ttk::style"), tcl_text("map"), tcl_text(style), tcl_text("-text"),
                     when_empty_and_unfocused(text), tcl_text("-foreground"),
                     when_empty_and_unfocused(kPlaceholderColour)});

    Tcl_CreateObjCommand(interp, std::string(kMarkCommand).c_str(), mark_empty_field_command,
                         nullptr, nullptr);
    const std::string variable = std::string(kTextArray) + "(" + std::string(field) + ")";
    run_tcl_command(interp, {field, "configure", "-style", style, "-textvariable", variable});
    run_tcl_command(interp, {"trace", "add", "variable", variable, "write", kMarkCommand});
    Tcl_SetVar2(interp, std::string(kTextArray).c_str(), std::string(field).c_str(), "",
                TCL_GLOBAL_ONLY);
}

}  // namespace vantrel
