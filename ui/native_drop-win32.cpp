// Native file drops on Windows: DragAcceptFiles on the main window's frame
// and its WM_DROPFILES, hit-tested to the field under the drop point.
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <shellapi.h>
#include <tcl.h>

#include <cstdlib>
#include <string>

#include "platform/wide_text-win32.h"
#include "ui/native_drop.h"

namespace vantrel {
namespace {

constexpr UINT_PTR kSubclassId = 0x76616e;

// The dropped paths as tkdnd writes its data text: each path with a blank
// in braces, the paths separated by blanks.
std::string drop_data(HDROP drop) {
    std::string data;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        std::wstring wide(length + 1, L'\0');
        DragQueryFileW(drop, i, wide.data(), length + 1);
        wide.resize(length);
        std::string path = narrow(wide);
        if (!data.empty()) data += ' ';
        data += path.find(' ') != std::string::npos ? "{" + path + "}" : path;
    }
    return data;
}

void deliver(HWND frame, HDROP drop, Tcl_Interp* interp) {
    POINT point{};
    DragQueryPoint(drop, &point);
    ClientToScreen(frame, &point);
    const std::string data = drop_data(drop);
    DragFinish(drop);
    const std::string where =
        "winfo containing " + std::to_string(point.x) + " " + std::to_string(point.y);
    if (Tcl_EvalEx(interp, where.c_str(), -1, TCL_EVAL_GLOBAL) != TCL_OK) return;
    const std::string widget = Tcl_GetStringResult(interp);
    if (widget != ".entry1" && widget != ".entry2") return;
    Tcl_Obj* words[] = {Tcl_NewStringObj("::vantrel::drop_file", -1),
                        Tcl_NewStringObj(widget.c_str() + 1, -1),
                        Tcl_NewStringObj(data.data(), static_cast<int>(data.size()))};
    for (Tcl_Obj* word : words) Tcl_IncrRefCount(word);
    Tcl_EvalObjv(interp, 3, words, TCL_EVAL_GLOBAL);
    for (Tcl_Obj* word : words) Tcl_DecrRefCount(word);
}

LRESULT CALLBACK frame_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                 DWORD_PTR interp) {
    if (message == WM_DROPFILES) {
        deliver(window, reinterpret_cast<HDROP>(wparam), reinterpret_cast<Tcl_Interp*>(interp));
        return 0;
    }
    if (message == WM_NCDESTROY) RemoveWindowSubclass(window, frame_procedure, kSubclassId);
    return DefSubclassProc(window, message, wparam, lparam);
}

}  // namespace

bool accept_native_drops(Tcl_Interp* interp) {
    // The frame (wrapper) window exists once the main window is mapped.
    if (Tcl_EvalEx(interp, "update idletasks; wm frame .", -1, TCL_EVAL_GLOBAL) != TCL_OK) {
        return false;
    }
    HWND frame = reinterpret_cast<HWND>(
        static_cast<uintptr_t>(std::strtoull(Tcl_GetStringResult(interp), nullptr, 16)));
    if (frame == nullptr || !IsWindow(frame)) return false;
    if (!SetWindowSubclass(frame, frame_procedure, kSubclassId,
                           reinterpret_cast<DWORD_PTR>(interp))) {
        return false;
    }
    DragAcceptFiles(frame, TRUE);
    return true;
}

}  // namespace vantrel
