// The window's logic against a fake toolkit: the drop rule, Browse, the busy
// flag and step order of a run, and the boxes that end it.
#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "base/report_progress.h"

namespace vantrel {
namespace {

// Checks MainWindow against a fake toolkit that logs calls as text steps, so a test can compare
// step order, thread and busy flag as plain strings. Fixture wires the fake, a fixed clock and a
// replaceable report function into one window, and the report writes its step into the same log. A
// Submit only stores the worker in the fake; the test then calls run_worker, which runs it on the
// calling thread. Tests therefore fill fields and answers first, click, look at or clear the log,
// and run the worker last. The names given to controls here are the words that the expected steps
// use.
const char* name_of(Control control) {
    switch (control) {
        case Control::kLeftPath:
            return "entry1";
        case Control::kRightPath:
            return "entry2";
        case Control::kCompareWhat:
            return "dropdown";
        case Control::kBrowseLeft:
            return "button1";
        case Control::kBrowseRight:
            return "button2";
        case Control::kSubmit:
            return "button";
        case Control::kIgnoreSpaceChange:
            return "space_change";
        case Control::kIgnoreAllSpace:
            return "all_space";
        case Control::kIgnoreBlankLines:
            return "blank_lines";
        case Control::kIgnoreCase:
            return "case";
        case Control::kShowMoves:
            return "moves";
        case Control::kIgnoredLines:
            return "ignored_lines";
        case Control::kExcludedPatterns:
            return "exclude";
        case Control::kEncodings:
            return "encodings";
        case Control::kCarryFrom:
            return "carry";
        case Control::kBrowseCarry:
            return "carry_browse";
        case Control::kShowNewFiles:
            return "new_files";
        case Control::kFindRenames:
            return "renames";
    }
    // Reached only by a value that has no case above. With no default label, a compiler that
    // checks enum switches can still point out a new Control.
    return "?";
}

// Records every call as a step. A step that the worker makes outside
// run_on_toolkit_thread is marked "OFF-THREAD"; a step made while the busy
// flag is clear is marked "[idle]".
class FakeToolkit : public Toolkit {
  public:
    // One log for toolkit calls and for the report, which is what lets a test compare their order.
    std::vector<std::string> steps;
    // Read with operator[], so a field that a test never set reads as empty text, and likewise a
    // box never checked reads as false.
    std::map<Control, std::string> fields;
    std::string save_folder;  // where the last save-as chooser started
    std::map<Control, bool> enabled;
    std::map<Control, bool> checked;
    std::string option = "folder";
    std::string folder_answer, file_answer, save_answer;
    // Holds the work between start_worker and run_worker. Empty means that no run is waiting,
    // which the busy test relies on.
    std::function<void()> worker;
    // Not owned. Null until Fixture's constructor body has run; steps recorded before that get no
    // idle mark.
    MainWindow* window = nullptr;

    std::string field_text(Control field) override {
        record(std::string("read ") + name_of(field));
        return fields[field];
    }
    void set_field_text(Control field, std::string_view text) override {
        record(std::string("write ") + name_of(field));
        fields[field] = std::string(text);
    }
    bool is_checked(Control check_box) override {
        record(std::string("check ") + name_of(check_box));
        return checked[check_box];
    }
    // Not recorded, so the Browse tests list only the chooser and the write that follows it.
    std::string option_value() override { return option; }
    void set_enabled(Control control, bool on) override {
        record(std::string(on ? "enable " : "disable ") + name_of(control));
        enabled[control] = on;
    }
    void set_busy_pointer(bool busy) override { record(busy ? "pointer busy" : "pointer normal"); }
    void set_title(std::string_view title) override { record("title " + std::string(title)); }
    void show_info(std::string_view title, std::string_view text) override {
        record("info " + std::string(title) + ": " + std::string(text));
    }
    void show_error(std::string_view title, std::string_view text) override {
        record("error " + std::string(title) + ": " + std::string(text));
    }
    std::string choose_folder() override {
        record("choose folder");
        return folder_answer;
    }
    std::string choose_open_file() override {
        record("choose file");
        return file_answer;
    }
    // Flattens the request into one step: file name, extension, then each type as label=pattern
    // with a semicolon. The start folder is kept out of the step, in save_folder, so that the run
    // table need not spell it for each left path.
    std::string choose_save_file(const SaveRequest& request) override {
        std::string types;
        for (const auto& [label, pattern] : request.file_types)
            types += label + "=" + pattern + ";";
        record("save-as " + request.initial_file + " " + request.default_extension + " " + types);
        save_folder = request.initial_folder;
        return save_answer;
    }
    // Writes to stderr instead of the log, because the death test runs in a child process: its
    // memory is lost to the parent, but its stderr is matched.
    void destroy_window() override {
        std::fputs("window destroyed\n", stderr);
        std::fflush(stderr);
    }
    // Runs the work at once on the calling thread; only the flag tells record that the step counts
    // as toolkit work.
    void run_on_toolkit_thread(const std::function<void()>& work) override {
        in_toolkit_ = true;
        try {
            work();
        } catch (...) {
            // An exception must clear the flag too. Otherwise the worker's later steps would pass
            // for toolkit work and lose their OFF-THREAD mark.
            in_toolkit_ = false;
            throw;
        }
        in_toolkit_ = false;
    }
    // Keeps the work instead of running it, so a test can look at the state between the click and
    // the run.
    void start_worker(std::function<void()> work) override {
        record("start worker");
        worker = std::move(work);
    }

    // Runs the started worker on this thread, as the worker would.
    void run_worker() {
        // A fatal assertion leaves only this function; the calling test goes on after it.
        ASSERT_TRUE(worker);
        in_worker_ = true;
        // The work is moved out and the slot emptied before the call, so a start made during the
        // run would fill an empty slot and not overwrite the function being run. A moved-from
        // std::function has no specified content, hence the explicit nullptr.
        auto work = std::move(worker);
        worker = nullptr;
        work();
        in_worker_ = false;
    }

    // The marks become part of the step's text, so an equality check on the log also checks thread
    // and flag: a field read directly by the worker gives "OFF-THREAD read entry1", which matches
    // no expected step.
    void record(std::string step) {
        if (in_worker_ && !in_toolkit_) step = "OFF-THREAD " + step;
        // The flag is read at the moment of the call. Enable steps without the idle mark thus show
        // that the flag is cleared only after the controls are back.
        if (window != nullptr && !window->thread_running) step += " [idle]";
        steps.push_back(std::move(step));
    }
    bool in_toolkit() const { return in_toolkit_; }

  private:
    // Two flags stand in for thread identity, since the worker mostly runs on the test's own
    // thread, where thread ids would tell nothing apart.
    bool in_worker_ = false;
    bool in_toolkit_ = false;
};

// The parse result is dereferenced unchecked, so the text must fit the format.
TimePoint local(const char* text) { return *parse_local_time(text, "%Y-%m-%d %H:%M:%S"); }

// Member order matters: the window keeps references to the toolkit and the clock, so both are
// declared before it and outlive it. The report lambda holds this, which ties the window to this
// one Fixture object.
struct Fixture {
    FakeToolkit toolkit;
    FixedClock clock{local("2024-03-05 14:07:09")};
    // By default the report succeeds at the path it was asked to write. It is looked up when the
    // report runs, so a test can replace it any time before run_worker.
    std::function<ReportOutcome(const std::string&)> report_result = [](const std::string& s) {
        return ReportOutcome{true, s, "", "", ""};
    };
    // The wrapper pushes its step directly and not through record, because running off the toolkit
    // thread is right for a report; being toolkit work is what gets marked here. Options and the
    // carried report are appended only when given, so a plain run reads "report /out/r.xlsx | /a |
    // /b".
    MainWindow window{
        toolkit, clock,
        [this](const std::string& report_path, const std::string& f1, const std::string& f2,
               const ComparisonOptions& options, const std::string& carry_from) {
            // The report runs on the worker itself, never as toolkit work.
            toolkit.steps.push_back((toolkit.in_toolkit() ? "ON-TOOLKIT report " : "report ") +
                                    report_path + " | " + f1 + " | " + f2 +
                                    (options.any() ? " | " + options_as_arguments(options) : "") +
                                    (carry_from.empty() ? "" : " | carry " + carry_from) +
                                    (window.thread_running ? "" : " [idle]"));
            // Called after the step is logged, so a report that throws still leaves its step. The
            // exception passes on to the window.
            return report_result(report_path);
        }};
    // Set in the body, when the window member has been built.
    Fixture() { toolkit.window = &window; }
};

// The verb carries its own trailing blank. The order comes from window_controls, so a control
// missing from that array is not noticed here.
std::vector<std::string> controls_steps(const char* verb) {
    std::vector<std::string> steps;
    for (Control control : window_controls) steps.push_back(std::string(verb) + name_of(control));
    return steps;
}

std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Only a first "{" together with a last "}" is removed. Two braced paths therefore lose their
// outermost braces and keep the inner "} {", "{{a b}}" becomes "{a b}", and a lone "{" stays
// because one character cannot be both ends.
TEST(DropText, RemovesOneEnclosingPairOfBracesAndSplitsNothing) {
    struct Case {
        const char* data;
        const char* field;
    } cases[] = {
        {"{C:/My Files/a.txt}", "C:/My Files/a.txt"},
        {"C:/data/a.txt", "C:/data/a.txt"},
        {"{C:/x y/a.txt} {C:/x y/b.txt}", "C:/x y/a.txt} {C:/x y/b.txt"},
        {"C:/a.txt C:/b.txt", "C:/a.txt C:/b.txt"},
        {"{C:/x y/a.txt", "{C:/x y/a.txt"},
        {"C:/x y/a.txt}", "C:/x y/a.txt}"},
        {"{{a b}}", "{a b}"},
        {"{}", ""},
        {"{", "{"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(drop_text(c.data), c.field) << c.data;
}

TEST(MainWindow, DropReplacesTheTargetFieldOnly) {
    Fixture f;
    f.toolkit.fields[Control::kLeftPath] = "old one";
    f.toolkit.fields[Control::kRightPath] = "old two";
    f.window.drop_file("{/home/u/My Files/ü.txt}", Control::kRightPath);
    EXPECT_EQ(f.toolkit.fields[Control::kLeftPath], "old one");
    EXPECT_EQ(f.toolkit.fields[Control::kRightPath], "/home/u/My Files/ü.txt");
}

// An empty answer is written like any other, so the same two steps are expected after a cancel.
// Both are marked idle because no run is under way.
TEST(MainWindow, BrowseOpensTheChooserOfTheOptionAndTakesItsAnswer) {
    struct Case {
        const char* option;
        const char* answer;
        const char* chooser;
    } cases[] = {
        {"folder", "/data/left", "choose folder"},
        {"file", "/data/left.txt", "choose file"},
        {"folder", "", "choose folder"},  // cancelled: the field is emptied
        {"file", "", "choose file"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.toolkit.option = c.option;
        // Both choosers give the same answer, so only the recorded step tells which one was
        // opened.
        f.toolkit.folder_answer = f.toolkit.file_answer = c.answer;
        f.toolkit.fields[Control::kLeftPath] = "/was/here";
        f.window.select_file(Control::kLeftPath);
        EXPECT_EQ(f.toolkit.steps, (std::vector<std::string>{std::string(c.chooser) + " [idle]",
                                                             "write entry1 [idle]"}))
            << c.option << " " << c.answer;
        EXPECT_EQ(f.toolkit.fields[Control::kLeftPath], c.answer);
    }
}

// Unlike Browse for a path field, an empty answer here must leave the earlier text in place.
TEST(MainWindow, BrowseForTheEarlierReportKeepsTheFieldWhenCancelled) {
    for (const char* answer : {"/reports/old.xlsx", ""}) {
        Fixture f;
        f.toolkit.option = "folder";  // the option menu has no say here
        f.toolkit.file_answer = answer;
        f.toolkit.fields[Control::kCarryFrom] = "/was/here.xlsx";
        f.window.select_earlier_report();
        // The first character of the answer is tested: it is the terminating null for "", and then
        // the old path is expected.
        EXPECT_EQ(f.toolkit.fields[Control::kCarryFrom], *answer ? answer : "/was/here.xlsx");
        EXPECT_EQ(f.toolkit.steps.front(), "choose file [idle]");
    }
}

// Each row fixes only what happens between reading the controls and giving them back; the steps
// around it are the same for all rows, also when the report throws, a pattern is in error or a
// path is empty.
TEST(MainWindow, RunsInAFixedOrderAndAlwaysGivesTheControlsBack) {
    // The digits are the fixture's clock as two-digit year, month, day, hour, minute and second:
    // 2024-03-05 14:07:09 gives 240305140709.
    const std::string save_as =
        "save-as 240305140709_vantrel_result.xlsx .xlsx Excel files=*.xlsx;All files=*.*;";
    struct Case {
        const char* name;
        const char* left;
        const char* right;
        const char* save_answer;
        std::function<ReportOutcome(const std::string&)> report;
        // Written without the title step, which the loop below adds after each report.
        std::vector<std::string> middle;  // steps between reading and giving back
        // From here on the members have defaults, so a row can stop early. A row that sets a later
        // one must fill those before it with {} or "", as the rows are positional.
        std::vector<Control> checked = {};
        const char* excluded = "";
        const char* carry = "";
        const char* ignored_lines = "";
        const char* encodings = "";
    } cases[] = {
        {"saved",
         "/a/left.txt",
         "/b/right.txt",
         "/out/r.xlsx",
         nullptr,
         {save_as, "report /out/r.xlsx | /a/left.txt | /b/right.txt",
          "info vantrel: /out/r.xlsx に保存しました"}},
        // A failure's box has the error icon, the path and the reason.
        {"save failed",
         "/a",
         "/b",
         "/out/r.xlsx",
         [](const std::string& s) {
             // The expected box joins three lines: the message, the path and the last string of
             // the outcome.
             return ReportOutcome{false, s, "e: 指定されたファイルに保存できませんでした", "",
                                  "cannot create a file in /out: Permission denied"};
         },
         {save_as, "report /out/r.xlsx | /a | /b",
          "error vantrel: e: 指定されたファイルに保存できませんでした\n/out/r.xlsx\n"
          "cannot create a file in /out: Permission denied"}},
        {"save refused",
         "/a",
         "/b",
         "/a",
         [](const std::string& s) {
             // The reason stands twice in this outcome but is expected once in the box.
             return ReportOutcome{false, s, "e: 指定されたファイルに保存できませんでした",
                                  "it is one of the compared files",
                                  "it is one of the compared files"};
         },
         {save_as, "report /a | /a | /b",
          "error vantrel: e: 指定されたファイルに保存できませんでした\n/a\n"
          "it is one of the compared files"}},
        {"report threw",
         "/a",
         "/b",
         "/out/r.xlsx",
         [](const std::string&) -> ReportOutcome { throw std::runtime_error("disk on fire"); },
         {save_as, "report /out/r.xlsx | /a | /b",
          "error vantrel: e: 指定されたファイルに保存できませんでした\n/out/r.xlsx\ndisk on fire"}},
        {"blanks count as filled",
         "  ",
         " \"q\" ",
         "/out/r.xlsx",
         nullptr,
         {save_as, "report /out/r.xlsx |    |  \"q\" ",
          "info vantrel: /out/r.xlsx に保存しました"}},
        // -w wins over -b; the pattern field's words are the patterns.
        {"options",
         "/a",
         "/b",
         "/out/r.xlsx",
         nullptr,
         {save_as,
          "report /out/r.xlsx | /a | /b | --ignore-all-space --ignore-blank-lines "
          "--ignore-case --moves --new-file --find-renames=50 --exclude=*.o --exclude=build",
          "info vantrel: /out/r.xlsx に保存しました"},
         {Control::kIgnoreSpaceChange, Control::kIgnoreAllSpace, Control::kIgnoreBlankLines,
          Control::kIgnoreCase, Control::kShowMoves, Control::kShowNewFiles,
          Control::kFindRenames},
         " *.o \tbuild  "},
        // The earlier report to carry marks from goes to the report as given.
        {"carry",
         "/a",
         "/b",
         "/out/r.xlsx",
         nullptr,
         {save_as, "report /out/r.xlsx | /a | /b | carry /out/old r.xlsx",
          "info vantrel: /out/r.xlsx に保存しました"},
         {},
         "",
         "/out/old r.xlsx"},
        // The -I field holds one pattern, blanks and all.
        {"lines ignored",
         "/a",
         "/b",
         "/out/r.xlsx",
         nullptr,
         {save_as,
          "report /out/r.xlsx | /a | /b | --ignore-matching-lines=^# Generated  --exclude=*.o",
          "info vantrel: /out/r.xlsx に保存しました"},
         {},
         "*.o",
         "",
         "^# Generated "},
        // One that does not compile is told before the chooser opens.
        {"pattern in error",
         "/a",
         "/b",
         "/out/r.xlsx",
         nullptr,
         {"error vantrel: -I 'a(b': missing closing parenthesis at offset 3"},
         {},
         "",
         "",
         "a(b"},
        // The encodings field holds one list, as --encoding takes it.
        {"encodings",
         "/a",
         "/b",
         "/out/r.xlsx",
         nullptr,
         {save_as, "report /out/r.xlsx | /a | /b | --encoding=windows-1252,utf-8",
          "info vantrel: /out/r.xlsx に保存しました"},
         {},
         "",
         "",
         "",
         " Windows-1252, utf-8 "},
        {"encoding unknown",
         "/a",
         "/b",
         "/out/r.xlsx",
         nullptr,
         {"error vantrel: unknown encoding 'latin9' for --encoding (known: utf-8, shift_jis, "
          "cp932, euc-jp, windows-1252, iso-8859-1)"},
         {},
         "",
         "",
         "",
         "latin9"},
        {"chooser cancelled", "/a", "/b", "", nullptr, {save_as}},
        {"first field empty", "", "/b", "/out/r.xlsx", nullptr, {}},
        {"second field empty", "/a", "", "/out/r.xlsx", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.toolkit.fields[Control::kLeftPath] = c.left;
        f.toolkit.fields[Control::kRightPath] = c.right;
        f.toolkit.save_answer = c.save_answer;
        for (Control box : c.checked) f.toolkit.checked[box] = true;
        f.toolkit.fields[Control::kExcludedPatterns] = c.excluded;
        f.toolkit.fields[Control::kCarryFrom] = c.carry;
        f.toolkit.fields[Control::kIgnoredLines] = c.ignored_lines;
        f.toolkit.fields[Control::kEncodings] = c.encodings;
        // A row with nullptr keeps the fixture's default, the successful report.
        if (c.report) f.report_result = c.report;

        f.window.on_button_click();
        EXPECT_TRUE(f.window.thread_running);
        // The click itself reads no field; that is left to the worker. No step is marked idle, so
        // the flag is already set when the first control is disabled.
        EXPECT_EQ(f.toolkit.steps,
                  concat({controls_steps("disable "), {"pointer busy", "start worker"}}));

        // Drops the click's steps, so the next comparison covers the worker's alone.
        f.toolkit.steps.clear();
        f.toolkit.run_worker();
        EXPECT_FALSE(f.window.thread_running);
        // After a report, whatever its end, the title is the program's again.
        std::vector<std::string> middle;
        for (const std::string& step : c.middle) {
            middle.push_back(step);
            // The title is restored before the message box opens: the first row becomes save-as,
            // report, "title vantrel", info. Rows that end before the report expect no title step.
            if (step.starts_with("report ")) middle.push_back("title vantrel");
        }
        // All controls are read before anything is judged, so even a row with an empty first path
        // expects the full list of reads. An empty path then adds no step of its own, not even a
        // box.
        EXPECT_EQ(f.toolkit.steps, concat({{"read entry1", "read entry2", "check space_change",
                                            "check all_space", "check blank_lines", "check case",
                                            "check moves", "read ignored_lines", "read exclude",
                                            "read encodings", "read carry", "check new_files",
                                            "check renames"},
                                           middle,
                                           {"pointer normal"},
                                           controls_steps("enable ")}));
        for (Control control : window_controls) EXPECT_TRUE(f.toolkit.enabled[control]);
    }
}

// The folder expected is the parent of the left path, with "." for a bare name and "/" for a file
// in the root. The save answer stays empty, so each run ends at the chooser without a report.
TEST(MainWindow, TheSaveAsChooserStartsWhereTheCommandLineWouldWrite) {
    const std::pair<const char*, const char*> cases[] = {
        {"/data/a/left.txt", "/data/a"},
        {"/data/tree", "/data"},  // a folder: beside it
        {"/left.txt", "/"},
        {"left.txt", "."},
    };
    for (auto [left, folder] : cases) {
        Fixture f;
        f.toolkit.fields[Control::kLeftPath] = left;
        f.toolkit.fields[Control::kRightPath] = "/b";
        f.window.on_button_click();
        f.toolkit.run_worker();
        EXPECT_EQ(f.toolkit.save_folder, folder) << left;
    }
}

TEST(MainWindow, TheTitleFollowsTheReportAndComesBack) {
    Fixture f;
    f.toolkit.fields[Control::kLeftPath] = "/a";
    f.toolkit.fields[Control::kRightPath] = "/b";
    f.toolkit.save_answer = "/out/r.xlsx";
    // Reports progress from inside the run, as the window is expected to turn it into titles. The
    // calls follow each other at once, so just the saving title is expected before the program's
    // own comes back.
    f.report_result = [](const std::string& s) {
        // Steps close together are left out; the start of saving never is.
        progress_started();
        progress_entry_done();
        progress_sheet_started("sh001");
        progress_saving();
        progress_done();
        return ReportOutcome{true, s, "", "", ""};
    };
    f.window.on_button_click();
    f.toolkit.steps.clear();
    f.toolkit.run_worker();
    std::vector<std::string> titles;
    for (const std::string& step : f.toolkit.steps) {
        // A title set off the toolkit thread would start with "OFF-THREAD" and be missing from
        // this list, so the comparison below would fail.
        if (step.starts_with("title ")) titles.push_back(step);
    }
    EXPECT_EQ(titles,
              (std::vector<std::string>{"title vantrel: saving the report", "title vantrel"}));
}

// Setting the flag by hand recreates the short gap at the end of a run. The refused click must
// disable nothing, since the worker has already enabled the controls and would not do so again,
// and it must leave the flag to the run that owns it.
TEST(MainWindow, SubmitWhileBusyOnlySaysSo) {
    Fixture f;
    f.window.thread_running = true;  // the worker has given the controls back, not yet the flag
    f.window.on_button_click();
    EXPECT_EQ(f.toolkit.steps, (std::vector<std::string>{"info vantrel: 処理中です"}));
    EXPECT_FALSE(f.toolkit.worker);
    EXPECT_TRUE(f.window.thread_running);
}

// The second click meets a waiting worker and is refused; run_worker then clears the flag, and the
// third click is accepted, with "start worker" as its last step.
TEST(MainWindow, ASecondRunStartsOnceTheFirstHasEnded) {
    Fixture f;
    f.toolkit.fields[Control::kLeftPath] = "/a";
    f.toolkit.fields[Control::kRightPath] = "/b";
    f.toolkit.save_answer = "/out/1.xlsx";
    f.window.on_button_click();
    f.window.on_button_click();
    EXPECT_EQ(f.toolkit.steps.back(), "info vantrel: 処理中です");
    f.toolkit.run_worker();
    f.toolkit.steps.clear();
    f.window.on_button_click();
    EXPECT_EQ(f.toolkit.steps.back(), "start worker");
}

TEST(MainWindowDeathTest, CloseEndsTheProcessWithStatusZeroWhileARunIsUnderWay) {
    // The threadsafe style runs the test program anew for the child, instead of going on in a bare
    // fork, which suits a body that starts a thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto close_during_report = [] {
        Fixture f;
        std::mutex mutex;
        std::condition_variable in_report;
        bool reporting = false;
        // Captures locals by reference, which holds because on_close never returns: the process
        // ends while they still exist.
        f.report_result = [&](const std::string& s) {
            {
                std::lock_guard lock(mutex);
                reporting = true;
            }
            in_report.notify_all();
            // Keeps the run under way for good, so the close cannot succeed by waiting for the
            // worker. The return below is never reached but gives the lambda its result type.
            for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
            return ReportOutcome{true, s, "", "", ""};
        };
        f.toolkit.fields[Control::kLeftPath] = "/a";
        f.toolkit.fields[Control::kRightPath] = "/b";
        f.toolkit.save_answer = "/out/r.xlsx";
        f.window.on_button_click();
        std::thread worker([&] { f.toolkit.run_worker(); });
        // The worker never ends, so it cannot be joined, and destroying a joinable thread would
        // terminate the process.
        worker.detach();
        std::unique_lock lock(mutex);
        // The predicate covers a notification that comes before the wait. Closing starts only once
        // the report is running.
        in_report.wait(lock, [&] { return reporting; });
        f.window.on_close();
    };
    // Needs both exit status 0 and the text that destroy_window writes, so ending the process
    // without destroying the window fails too.
    EXPECT_EXIT(close_during_report(), ::testing::ExitedWithCode(0), "window destroyed");
}

TEST(ResourcePath, IsTheResourcesFolderBesideTheProgramInTheBuildTree) {
    // VANTREL_BINARY_DIR has to be a string literal, as it is joined to the rest at compile time.
    // The test expects the program to run from the build tree.
    EXPECT_EQ(get_resource_path("icon.ico"), VANTREL_BINARY_DIR "/resources/icon.ico");
}

}  // namespace
}  // namespace vantrel
