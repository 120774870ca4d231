// What the main window needs of a windowing toolkit: its controls, dialogs
// and threads. The window's logic speaks only to this interface; the Tk
// implementation is ui/tk_toolkit, and tests hand it a fake.
#ifndef VANTREL_UI_TOOLKIT_H_
#define VANTREL_UI_TOOLKIT_H_

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrel {

// The window's controls: the two path fields, the menu that says whether
// they name folders or files, a Browse button beside each field, and Submit
// (their Tk paths are .entry1, .entry2, .dropdown, .button1, .button2,
// .button); under them, a check box for each line rule that a comparison may
// ignore, a field for one pattern of lines to ignore (-I), a field for
// name patterns to leave out of folder comparisons and a field for the
// encodings tried (--encoding).
enum class Control {
    kLeftPath,
    kRightPath,
    kCompareWhat,
    kBrowseLeft,
    kBrowseRight,
    kSubmit,
    kIgnoreSpaceChange,
    kIgnoreAllSpace,
    kIgnoreBlankLines,
    kIgnoreCase,
    kShowMoves,
    kIgnoredLines,  // one -I pattern; empty for none
    kExcludedPatterns,
    kEncodings,  // the --encoding list; empty for the default
    kCarryFrom,  // the earlier report whose marks the new one takes; may stay empty
    kBrowseCarry,
    kShowNewFiles,  // -N
    kFindRenames,   // -M, at the default share
};

// What the save-as chooser is opened with.
struct SaveRequest {
    std::string initial_folder;  // "" for the chooser's own choice
    std::string initial_file;
    std::string default_extension;                                // e.g. ".xlsx"
    std::vector<std::pair<std::string, std::string>> file_types;  // (label, pattern)
};

// Every call except run_on_toolkit_thread and start_worker must be made on
// the toolkit's thread.
class Toolkit {
  public:
    virtual ~Toolkit() = default;

    // The text of a field (kLeftPath, kRightPath, kIgnoredLines, kExcludedPatterns,
    // kEncodings or kCarryFrom).
    virtual std::string field_text(Control field) = 0;
    // Whether a check box is ticked.
    virtual bool is_checked(Control check_box) = 0;
    // Replaces a path field's text; a disabled field keeps its content.
    virtual void set_field_text(Control field, std::string_view text) = 0;
    // The option menu's value.
    virtual std::string option_value() = 0;
    virtual void set_enabled(Control control, bool enabled) = 0;
    // The mouse pointer over the window: busy or normal.
    virtual void set_busy_pointer(bool busy) = 0;
    // The window's title (the title bar, and the taskbar on Windows).
    virtual void set_title(std::string_view title) = 0;

    // Modal dialogs: each returns when the user answered; "" when cancelled.
    virtual void show_info(std::string_view title, std::string_view text) = 0;
    // A message box with the error icon.
    virtual void show_error(std::string_view title, std::string_view text) = 0;
    virtual std::string choose_folder() = 0;
    virtual std::string choose_open_file() = 0;
    virtual std::string choose_save_file(const SaveRequest& request) = 0;

    virtual void destroy_window() = 0;

    // From any thread: runs `work` on the toolkit's thread and returns when it
    // has run; an exception thrown by `work` comes back to the caller.
    virtual void run_on_toolkit_thread(const std::function<void()>& work) = 0;
    // Starts `work` on a background thread that the window does not wait
    // for (the next start_worker joins the one before, which has ended).
    virtual void start_worker(std::function<void()> work) = 0;
};

}  // namespace vantrel

#endif  // VANTREL_UI_TOOLKIT_H_
