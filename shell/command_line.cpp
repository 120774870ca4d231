// Command-line parsing with CLI11: positionals, "-o/--output", help and usage errors.
#include "shell/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "shell/constants.h"

namespace vantrel {
namespace {

constexpr int kUsageErrorStatus = 2;

std::string description() { return std::string(toolname) + " <path(1st)> <path(2nd)>"; }

ParseResult parse(CLI::App& app, const std::vector<std::string>& words, std::ostream& out,
                  std::ostream& err) {
    std::vector<std::string> reversed(words.rbegin(), words.rend());  // CLI11's order
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return {std::nullopt, 0};
    } catch (const CLI::ParseError& e) {
        err << CLI::Formatter().make_usage(&app, app.get_name());
        err << toolname << ": error: " << e.what() << "\n";
        return {std::nullopt, kUsageErrorStatus};
    }
    return {CommandLine{}, 0};
}

}  // namespace

ParseResult parse_two_path_words(const std::vector<std::string>& words, std::ostream& out,
                                 std::ostream& err) {
    CommandLine args;
    CLI::App app(description(), std::string(toolname));
    app.add_option("path1", args.path1, "Required string argument of file path(1st)")->required();
    app.add_option("path2", args.path2, "Required string argument of file path(2nd)")->required();
    app.add_option("-o,--output", args.output, "Output file path");
    ParseResult result = parse(app, words, out, err);
    if (result.args) result.args = args;
    return result;
}

ParseResult parse_one_path_words(const std::vector<std::string>& words, std::ostream& out,
                                 std::ostream& err) {
    CommandLine args;
    CLI::App app(description(), std::string(toolname));
    app.add_option("path1", args.path1, "Required string argument of file path(1st)")->required();
    ParseResult result = parse(app, words, out, err);
    if (result.args) result.args = args;
    return result;
}

}  // namespace vantrel
