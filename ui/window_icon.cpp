// The window's icon: each image of the .ico file becomes a Tk photo, and
// the photos together become the window's icon (the system picks a size).
#include "ui/window_icon.h"

#include <tk.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include "base/dlog.h"
#include "platform/file_io.h"
#include "ui/ico_image.h"
#include "ui/tcl_words.h"

namespace vantrel {

void set_window_icon(Tcl_Interp* interp, const std::string& path) {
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
    std::vector<Tcl_Obj*> command = {tcl_text("wm"), tcl_text("iconphoto"), tcl_text(".")};
    try {
        for (const IcoImage& image : icon->images) {
            std::string name;
            if (image.kind == IcoImage::Kind::kPng) {
                name = run_tcl_command(
                    interp,
                    {tcl_text("image"), tcl_text("create"), tcl_text("photo"), tcl_text("-format"),
                     tcl_text("png"), tcl_text("-data"),
                     Tcl_NewByteArrayObj(reinterpret_cast<const unsigned char*>(image.png.data()),
                                         static_cast<int>(image.png.size()))});
            } else {
                name = run_tcl_command(
                    interp, {"image", "create", "photo", "-width", std::to_string(image.width),
                             "-height", std::to_string(image.height)});
                Tk_PhotoHandle photo = Tk_FindPhoto(interp, name.c_str());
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
                    Tk_PhotoPutBlock(interp, photo, &block, 0, 0, image.width, image.height,
                                     TK_PHOTO_COMPOSITE_SET) != TCL_OK) {
                    throw std::runtime_error("bitmap image not taken");
                }
            }
            command.push_back(tcl_text(name));
        }
        run_tcl_command(interp, command);
    } catch (const std::exception& e) {
        dlog("w, window icon not loaded: " + path + ": " + e.what());
    }
}

}  // namespace vantrel
