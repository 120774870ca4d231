// The main window's layout, in Tk's grid with the Submit button placed
// under the menu once the grid has given the menu its size.
#include "ui/window_layout.h"

#include <string>
#include <string_view>
#include <utility>

#include "ui/field_placeholder.h"
#include "ui/tcl_words.h"

namespace vantrel {
namespace {

std::string call(Tcl_Interp* interp, std::initializer_list<std::string_view> words) {
    return run_tcl_command(interp, words);
}

int to_int(const std::string& text) { return std::stoi(text); }

// Under the controls above: what the comparison may ignore, and the earlier
// report to carry marks from, all unticked and empty at each start (nothing is kept from one run of
// the program to the next). Each check box's variable is ::vantrel::checked(<its widget path>).
void lay_out_options(Tcl_Interp* interp) {
    call(interp, {"ttk::frame", ".options"});
    call(interp, {"ttk::label", ".options.ignore", "-text", "Ignore:"});
    call(interp, {"grid", ".options.ignore", "-row", "0", "-column", "0", "-sticky", "w"});
    const std::pair<std::string_view, std::string_view> boxes[] = {
        {".options.space_change", "space changes (-b)"},
        {".options.all_space", "all space (-w)"},
        {".options.blank_lines", "blank lines (-B)"},
        {".options.case", "case (-i)"},
        {".options.moves", "moved blocks (--moves)"},
    };
    int column = 1;
    for (auto [path, text] : boxes) {
        const std::string variable = "::vantrel::checked(" + std::string(path) + ")";
        Tcl_SetVar(interp, variable.c_str(), "0", TCL_GLOBAL_ONLY);
        call(interp, {"ttk::checkbutton", path, "-text", text, "-variable", variable});
        call(interp, {"grid", path, "-row", "0", "-column", std::to_string(column++), "-sticky",
                      "w", "-padx", "2"});
    }
    call(interp,
         {"ttk::label", ".options.ignored_lines_label", "-text", "Ignore lines matching (-I):"});
    call(interp, {"grid", ".options.ignored_lines_label", "-row", "1", "-column", "0",
                  "-columnspan", "2", "-sticky", "w"});
    call(interp, {"ttk::entry", ".options.ignored_lines"});
    call(interp, {"grid", ".options.ignored_lines", "-row", "1", "-column", "2", "-columnspan", "4",
                  "-sticky", "we", "-padx", "2", "-pady", "2"});
    call(interp, {"ttk::label", ".options.exclude_label", "-text", "Exclude names (-x):"});
    call(interp, {"grid", ".options.exclude_label", "-row", "2", "-column", "0", "-columnspan", "2",
                  "-sticky", "w"});
    call(interp, {"ttk::entry", ".options.exclude"});
    call(interp, {"grid", ".options.exclude", "-row", "2", "-column", "2", "-columnspan", "4",
                  "-sticky", "we", "-padx", "2", "-pady", "2"});
    // The encodings tried, comma-separated; empty for the default list.
    call(interp, {"ttk::label", ".options.encodings_label", "-text", "Encodings (--encoding):"});
    call(interp, {"grid", ".options.encodings_label", "-row", "3", "-column", "0", "-columnspan",
                  "2", "-sticky", "w"});
    call(interp, {"ttk::entry", ".options.encodings"});
    call(interp, {"grid", ".options.encodings", "-row", "3", "-column", "2", "-columnspan", "4",
                  "-sticky", "we", "-padx", "2", "-pady", "2"});
    // An earlier report whose marks the new one takes, empty for a fresh one.
    call(interp, {"ttk::label", ".options.carry_label", "-text", "Carry marks from:"});
    call(interp, {"grid", ".options.carry_label", "-row", "4", "-column", "0", "-columnspan", "2",
                  "-sticky", "w"});
    call(interp, {"ttk::entry", ".options.carry"});
    call(interp, {"grid", ".options.carry", "-row", "4", "-column", "2", "-columnspan", "3",
                  "-sticky", "we", "-padx", "2", "-pady", "2"});
    call(interp, {"ttk::button", ".options.carry_browse", "-text", "Browse", "-command",
                  "::vantrel::select_report"});
    call(interp, {"grid", ".options.carry_browse", "-row", "4", "-column", "5", "-sticky", "w",
                  "-padx", "2"});
    // What the report shows besides: files on one side only, renames.
    call(interp, {"ttk::label", ".options.show", "-text", "Show:"});
    call(interp, {"grid", ".options.show", "-row", "5", "-column", "0", "-sticky", "w"});
    const std::pair<std::string_view, std::string_view> shown[] = {
        {".options.new_files", "new files' lines (-N)"},
        {".options.renames", "renames (-M)"},
    };
    column = 1;
    for (auto [path, text] : shown) {
        const std::string variable = "::vantrel::checked(" + std::string(path) + ")";
        Tcl_SetVar(interp, variable.c_str(), "0", TCL_GLOBAL_ONLY);
        call(interp, {"ttk::checkbutton", path, "-text", text, "-variable", variable});
        call(interp, {"grid", path, "-row", "5", "-column", std::to_string(column), "-columnspan",
                      "2", "-sticky", "w", "-padx", "2"});
        column += 2;
    }
    call(interp, {"grid", ".options", "-row", "3", "-column", "0", "-columnspan", "3", "-sticky",
                  "w", "-padx", "3", "-pady", "2"});
}

}  // namespace

void lay_out_window(Tcl_Interp* interp, bool tkdnd_drops) {
    call(interp, {"ttk::entry", ".entry1", "-width", "40"});
    call(interp, {"grid", ".entry1", "-row", "0", "-column", "0", "-columnspan", "1", "-padx", "3",
                  "-pady", "1"});
    call(interp, {"ttk::button", ".button1", "-text", "Browse", "-command",
                  "::vantrel::select_file entry1"});
    call(interp, {"grid", ".button1", "-row", "0", "-column", "1", "-columnspan", "1", "-padx", "3",
                  "-pady", "1"});
    call(interp, {"ttk::entry", ".entry2", "-width", "40"});
    call(interp, {"grid", ".entry2", "-row", "1", "-column", "0", "-columnspan", "1", "-padx", "3",
                  "-pady", "0"});
    call(interp, {"ttk::button", ".button2", "-text", "Browse", "-command",
                  "::vantrel::select_file entry2"});
    call(interp, {"grid", ".button2", "-row", "1", "-column", "1", "-columnspan", "1", "-padx", "3",
                  "-pady", "0"});
    // An option menu: the menu button shows the chosen value.
    call(interp,
         {"ttk::menubutton", ".dropdown", "-textvariable", "variable", "-menu", ".dropdown.menu"});
    call(interp, {"menu", ".dropdown.menu", "-tearoff", "0"});
    for (std::string_view value : {"folder", "file"}) {
        call(interp, {".dropdown.menu", "add", "radiobutton", "-label", value, "-variable",
                      "variable", "-value", value});
    }
    call(interp, {"grid", ".dropdown", "-row", "0", "-column", "2", "-columnspan", "1", "-padx",
                  "3", "-pady", "0"});
    call(interp,
         {"ttk::button", ".button", "-text", "Submit", "-command", "::vantrel::on_button_click"});
    call(interp, {"grid", ".button", "-row", "1", "-column", "2", "-columnspan", "2", "-padx", "0",
                  "-pady", "1"});
    // Empty, each path field says which side it is; it has no room for a label.
    add_field_placeholder(interp, ".entry1", "Left path");
    add_field_placeholder(interp, ".entry2", "Right path");
    if (tkdnd_drops) {
        for (std::string_view field : {"entry1", "entry2"}) {
            std::string path = "." + std::string(field);
            call(interp, {"tkdnd::drop_target", "register", path, "DND_Files"});
            call(interp, {"bind", path, "<<Drop:DND_Files>>",
                          "::vantrel::drop_file " + std::string(field) + " %D"});
        }
    }
    Tcl_SetVar(interp, "variable", "folder", TCL_GLOBAL_ONLY);
    call(interp, {"grid", "rowconfigure", ".", "2", "-minsize", "5"});
    lay_out_options(interp);
    // Tab follows the stacking order of the controls: the right path straight
    // after the left, then the Browse buttons, the menu, Submit and the options.
    call(interp, {"raise", ".entry2", ".entry1"});

    call(interp, {"update", "idletasks"});
    const int x = to_int(call(interp, {"winfo", "x", ".dropdown"}));
    const int y = to_int(call(interp, {"winfo", "y", ".dropdown"}));
    const int width = to_int(call(interp, {"winfo", "width", ".dropdown"}));
    const int height = to_int(call(interp, {"winfo", "height", ".dropdown"}));
    call(interp, {"place", ".button", "-x", std::to_string(x + 2), "-y", std::to_string(y + height),
                  "-width", std::to_string(width - 4)});
}

}  // namespace vantrel
