// Command-line parsing with CLI11: positionals, "-o/--output", "--version",
// one help text for every mode, and usage errors.
#include "shell/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>

#include "base/constants.h"

namespace vantrel {
namespace {

constexpr int kUsageErrorStatus = 2;

std::string description() { return std::string(toolname) + " <path(1st)> <path(2nd)>"; }

// The three ways in, whatever the parser at hand accepts.
class ModesFormatter : public CLI::Formatter {
  public:
    std::string make_usage(const CLI::App*, std::string name) const override {
        return "Usage: " + name + " [OPTIONS] path1 path2\n" +  //
               "       " + name + " path1\n" +                  //
               "       " + name + "\n";
    }
};

std::string modes_text() {
    const std::string name(toolname);
    return "Two paths: compares path1 (left) with path2 (right), two text files or two\n"
           "folders, and writes the review workbook next to path1, named after the\n"
           "local time (YYMMDDhhmmss_" +
           name +
           "_result.xlsx), or exactly to the\n"
           "path given with -o.\n"
           "One path: path1 waits 30 seconds for a second one-path launch, which\n"
           "compares the waiting path (left) with its own (right) and writes the\n"
           "workbook next to the waiting path; opening two files one after the other\n"
           "with " +
           name +
           " from a file manager does this.\n"
           "No arguments: opens a window with two path fields, Browse buttons and\n"
           "Submit, which asks where to save the workbook.";
}

// A parser of the two-path mode's words, or of path1 alone (one word cannot
// hold a path and -o with its value).
std::unique_ptr<CLI::App> make_parser(CommandLine& args, bool two_paths) {
    auto app = std::make_unique<CLI::App>(description(), std::string(toolname));
    app->formatter(std::make_shared<ModesFormatter>());
    app->footer(modes_text());
    app->add_option("path1", args.path1, "Required string argument of file path(1st)")->required();
    if (two_paths) {
        app->add_option("path2", args.path2, "Required string argument of file path(2nd)")
            ->required();
        app->add_option("-o,--output", args.output, "Output file path");
    }
    app->set_version_flag("--version", std::string(toolname) + " " + std::string(version));
    return app;
}

ParseResult parse(const std::vector<std::string>& words, bool two_paths, std::ostream& out,
                  std::ostream& err) {
    CommandLine args;
    std::unique_ptr<CLI::App> app = make_parser(args, two_paths);
    std::vector<std::string> reversed(words.rbegin(), words.rend());  // CLI11's order
    try {
        app->parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << help_text();
        return {std::nullopt, 0};
    } catch (const CLI::CallForVersion& e) {
        out << e.what() << "\n";
        return {std::nullopt, 0};
    } catch (const CLI::ParseError& e) {
        err << ModesFormatter().make_usage(app.get(), app->get_name());
        err << toolname << ": error: " << e.what() << "\n";
        return {std::nullopt, kUsageErrorStatus};
    }
    return {args, 0};
}

}  // namespace

std::string help_text() {
    CommandLine unused;
    return make_parser(unused, true)->help();
}

ParseResult parse_two_path_words(const std::vector<std::string>& words, std::ostream& out,
                                 std::ostream& err) {
    return parse(words, true, out, err);
}

ParseResult parse_one_path_words(const std::vector<std::string>& words, std::ostream& out,
                                 std::ostream& err) {
    return parse(words, false, out, err);
}

}  // namespace vantrel
