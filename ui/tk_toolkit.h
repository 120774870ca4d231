// The Toolkit interface over Tcl/Tk 8.6 and tkdnd, and the building of the
// main window. Everything here runs on the Tk thread except
// run_on_toolkit_thread and start_worker.
#ifndef VANTREL_UI_TK_TOOLKIT_H_
#define VANTREL_UI_TK_TOOLKIT_H_

#include <tcl.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/worker.h"
#include "ui/main_window.h"
#include "ui/tk_thread.h"
#include "ui/toolkit.h"

namespace vantrel {

class TkToolkit : public Toolkit {
  public:
    // `interp` has Tk loaded; the toolkit is bound to the calling thread.
    explicit TkToolkit(Tcl_Interp* interp);

    std::string field_text(Control field) override;
    bool is_checked(Control check_box) override;
    void set_field_text(Control field, std::string_view text) override;
    std::string option_value() override;
    void set_enabled(Control control, bool enabled) override;
    void set_busy_pointer(bool busy) override;
    void set_title(std::string_view title) override;
    void show_info(std::string_view title, std::string_view text) override;
    void show_error(std::string_view title, std::string_view text) override;
    std::string choose_folder() override;
    std::string choose_open_file() override;
    std::string choose_save_file(const SaveRequest& request) override;
    void destroy_window() override;
    void run_on_toolkit_thread(const std::function<void()>& work) override;
    void start_worker(std::function<void()> work) override;

    // Builds the window's controls, its icon and its drop targets, with
    // `window` handling their events.
    void build(MainWindow& window);

    // Runs one Tcl command given as its words; returns its result and throws
    // std::runtime_error with Tcl's message when it fails. No word is parsed.
    std::string call(std::initializer_list<std::string_view> words);

  private:
    void load_drag_and_drop();
    // Chooses the themed widgets' look (native_theme.h).
    void use_theme();

    Tcl_Interp* interp_;
    // The report's worker: the window never waits for it (closing the
    // window ends the process, worker and all); the next one joins it.
    std::unique_ptr<Worker> worker_;
    TclThreadRunner runner_;
    bool drag_and_drop_ = false;
    std::string no_drag_and_drop_;  // why tkdnd could not be loaded
    std::map<std::string, std::string> normal_cursors_;
};

}  // namespace vantrel

#endif  // VANTREL_UI_TK_TOOLKIT_H_
