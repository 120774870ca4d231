// Command-line parsing with CLI11: positionals, "-o/--output", the comparison
// options, "--carry", "--verify", "--version", one help text for every mode, and usage errors.
#include "shell/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>

#include "base/constants.h"
#include "base/printable_text.h"
#include "compare/chosen_encodings.h"
#include "compare/rename_pairs.h"
#include "platform/command_line_words.h"
#include "platform/error.h"
#include "platform/file_io.h"

namespace vantrel {
namespace {


// Turns the words of a command line into a CommandLine, or into the exit status to end the process
// with. parse_words is the way in: it builds a CLI11 parser whose options write into a CommandLine
// and an OptionWords, reshapes the words that CLI11 would read differently from git, parses, and
// then checks which options go together. What is left in OptionWords is translated into
// ComparisonOptions at the end, after those checks, with pattern files read last. Each refusal
// goes through usage_error, so it prints one message and carries status 2, while help and version
// end with status 0. help_text builds the same parser without parsing, so the help shows the
// options that parsing accepts.
std::string description() {
    return std::string(toolname) +
           ": compares two text files or two folder trees into a review "
           "workbook (.xlsx)";
}

// The five ways in, one line each.
class ModesFormatter : public CLI::Formatter {
  public:
    // Replaces CLI11's generated usage line, which would show one form built from the declared
    // options. The App argument is unused, so a new way in has to be added to the table by hand.
    std::string make_usage(const CLI::App*, std::string name) const override {
        const std::pair<std::string, std::string_view> forms[] = {
            {"[OPTIONS] LEFT RIGHT", "compare into a report next to LEFT (or -o)"},
            {"[OPTIONS] PATH", "pair with the next launch with one path (30 s)"},
            {"", "open the window"},
            {"--verify REPORT [LEFT RIGHT]", "check that REPORT's files are unchanged"},
            {"[OPTIONS] --git REV1 [REV2] [-- PATH...]", "compare two revisions of a git repository"},
        };
        std::string usage;
        for (const auto& [words, what] : forms) {
            std::string form = (usage.empty() ? "Usage: " : "       ") + name + " " + words;
            // Pads each form so that the explanations line up at column 48, or puts two blanks
            // after a form too long for that. With a seven-letter program name the --verify form
            // is 43 characters and is padded to 48, while the --git form is 55 and grows to 57,
            // its explanation starting further right. "Usage: " and the seven blanks have the same
            // width, which keeps the program names aligned.
            form.resize(std::max<size_t>(form.size() + 2, 48), ' ');
            usage += form + std::string(what) + "\n";
        }
        return usage;
    }
};

// The footer under the option list. The program name is put in from toolname wherever it occurs,
// so the example commands and the report's file name follow a change of it. The limits stated here
// (30 seconds, exit statuses, column letters) are plain text and must be changed by hand together
// with the code that sets them.
std::string modes_text() {
    const std::string name(toolname);
    return "LEFT RIGHT: two text files or two folders; the report goes next to LEFT,\n"
           "named after the local time (YYMMDDhhmmss_" +
           name +
           "_result.xlsx),\n"
           "or exactly to -o REPORT.\n"
           "PATH: waits 30 seconds for a second launch with one path, which compares\n"
           "the waiting path (left) with its own (right); opening two files one after\n"
           "the other with " +
           name +
           " from a file manager does this.\n"
           "No arguments: a window with two path fields, Browse buttons and Submit;\n"
           "under them, check boxes for -b, -w, -B, -i and --moves, a field for one\n"
           "-I pattern, a field for -x patterns (separated by blanks), one for the\n"
           "--encoding list and one for an earlier report to carry marks from\n"
           "(--carry), with its own Browse, and check boxes for -N and -M.\n"
           "-b, -w, -B, -i, --moves, -N, -M, -I, -x, -X and --encoding work alike with\n"
           "one path and with two; the summary sheet and the log state the ones used.\n"
           "Example (the pattern in double quotes, which a POSIX shell and cmd.exe both\n"
           "take away):\n"
           "  " +
           name +
           " -b -B -x \"*.o\" -x build old_tree new_tree\n"
           "-I RE: a line in which RE is found is set aside like a blank line under -B:\n"
           "the other lines are matched alone, and a row of such lines is no difference.\n"
           "Examples: -I '^# Generated ' and -I '\\$Id.*\\$'.\n"
           "--carry OLD.xlsx (two paths): the new report takes the reviewers' marks\n"
           "(columns B, C, E and F of the detail sheets) of OLD's differing rows whose\n"
           "left and right texts are the same, for the same file; they show in blue\n"
           "italics on pale blue. OLD is only read.\n"
           "--verify REPORT: hashes the files that the report's record sheet lists\n"
           "again (under LEFT and RIGHT instead of the recorded paths, when given)\n"
           "and prints one line per entry that changed, vanished or appeared; exit\n"
           "status 0 when all match, 1 when something differs, 2 without a record.\n"
           "--git REV1 [REV2] (inside a repository, or -C DIR): the folder report of\n"
           "two commits read from the repository, no checkout; without REV2, REV1\n"
           "against the working tree (--untracked: with the files git does not track).\n"
           "Files on one side only show their lines, as with -N (--no-new-file: names\n"
           "only). Paths after \"--\" limit it, read as git reads them (from DIR with\n"
           "-C; '*.md' matches at any depth). Example:\n"
           "  " +
           name + " --git v1.4 v1.5 -o release.xlsx -- src docs";
}

// The option words as given, before they become ComparisonOptions.
struct OptionWords {
    // The flags are kept apart as given because some contradict or outrank each other: -N with
    // --no-new-file and -M with --no-renames are refused, and -w wins over -b. Writing straight
    // into ComparisonOptions would lose which words were used.
    bool ignore_space_change = false;
    bool ignore_all_space = false;
    bool ignore_blank_lines = false;
    bool ignore_case = false;
    bool moves = false;
    bool new_file = false;
    bool no_new_file = false;
    // Kept as text because "9" and "9%" mean different shares; rename_threshold tells them apart.
    std::string find_renames;  // "" when not given
    bool no_renames = false;
    std::vector<std::string> ignored_lines;
    std::vector<std::string> excluded;
    std::vector<std::string> exclude_files;
    std::vector<std::string> encodings;
};

// The parser keeps references to the fields of `args` and `options` and fills them during parse(),
// so both must outlive the returned App. It comes in a unique_ptr because a CLI::App cannot be
// copied. parse_words later asks for options by name ("RIGHT", "--output", "-C" and others), and
// get_option throws for an unknown name, so renaming one here means changing it there too.
std::unique_ptr<CLI::App> make_parser(CommandLine& args, OptionWords& options) {
    auto app = std::make_unique<CLI::App>(description(), std::string(toolname));
    app->formatter(std::make_shared<ModesFormatter>());
    app->footer(modes_text());
    app->add_option("LEFT", args.path1, "The left file or folder (or the one PATH)")->type_name("");
    app->add_option("RIGHT", args.path2, "The right file or folder")->type_name("");
    app->add_option("-o,--output", args.output, "Write the report to exactly this path")
        ->type_name("REPORT");
    app->add_flag("-b,--ignore-space-change", options.ignore_space_change,
                  "Ignore changes in the amount of white space: a run of blanks equals any "
                  "other, blanks at the end of a line count for nothing");
    app->add_flag("-w,--ignore-all-space", options.ignore_all_space,
                  "Ignore all white space within lines (wins over -b)");
    app->add_flag("-B,--ignore-blank-lines", options.ignore_blank_lines,
                  "Blank lines take no part in the match and stand in rows of their own; a blank "
                  "line facing nothing or another blank line is no difference");
    app->add_flag("-i,--ignore-case", options.ignore_case,
                  "Ignore the difference between upper-case and lower-case letters (Unicode's "
                  "simple case folding, every script)");
    app->add_flag("--moves", options.moves,
                  "Note moved blocks: a run of 3 or more differing lines (20 letters or digits or "
                  "more) removed in one place and added in another keeps its x; column M of the "
                  "detail sheet says where the other copy begins");
    app->add_flag("-N,--new-file", options.new_file,
                  "In folder comparisons, a file found on one side only gets a detail sheet of "
                  "its lines against nothing, and a folder on one side only is walked for such "
                  "files (the default with --git)");
    app->add_flag("--no-new-file", options.no_new_file,
                  "With --git: files on one side only are rows without their contents");
    app->add_option("-M,--find-renames", options.find_renames,
                    "Pair a removed and an added file anywhere in the compared trees whose lines "
                    "are at least N% alike (default 50; -M90% or, as git reads it, -M9): one row "
                    "where the new name stands, noted as renamed (the default with --git)")
        ->type_name("[N]");
    app->add_flag("--no-renames", options.no_renames,
                  "With --git: a renamed file is a removal and an addition");
    // This option and the other repeatable ones fill a vector, which CLI11 would by default let
    // take several words in a row. allow_extra_args(false) limits each use to one value: in "-x
    // build old new" the pattern is "build", and "old" and "new" remain the two paths.
    app->add_option("-I,--ignore-matching-lines", options.ignored_lines,
                    "Lines in which RE is found (a Perl-compatible regular expression, PCRE2, "
                    "searched in the line as read) take no part in the match, as blank lines do "
                    "under -B, and are never a difference; may be repeated")
        ->type_name("RE")
        ->allow_extra_args(false);
    app->add_option("-x,--exclude", options.excluded,
                    "Leave names that match PATTERN (a shell wildcard: * ? [...]) out of folder "
                    "comparisons; may be repeated")
        ->type_name("PATTERN")
        ->allow_extra_args(false);
    app->add_option("-X,--exclude-from", options.exclude_files,
                    "Leave out the names that match a pattern of FILE, one per line")
        ->type_name("FILE")
        ->allow_extra_args(false);
    app->add_option("--encoding", options.encodings,
                    "Decode each text file with the first of these encodings that reads all of it, "
                    "strictly, in this order (default utf-8,shift_jis,cp932,euc-jp; also "
                    "windows-1252, iso-8859-1); a UTF-16 byte-order mark is recognised first")
        ->type_name("ENC[,ENC...]")
        ->allow_extra_args(false);
    app->add_option("--carry", args.carry_from,
                    "Carry the reviewers' marks of the earlier report OLD into the new one")
        ->type_name("OLD.xlsx")
        ->allow_extra_args(false);
    // Takes one or two words after it, so in "--git A B c" the word "c" falls to LEFT, which
    // parse_words then refuses with a hint to put paths after "--".
    app->add_option("--git", args.git_revisions,
                    "Compare two revisions of a git repository (without REV2: with the working "
                    "tree), limited to the paths after \"--\"")
        ->type_name("REV1 [REV2]")
        ->expected(1, 2);
    app->add_flag("--untracked", args.git_untracked,
                  "With --git REV1 alone: also the files git neither tracks nor ignores");
    app->add_option("-C", args.git_folder, "The git repository that holds DIR (with --git)")
        ->type_name("DIR");
    app->add_option("--verify", args.verify_report,
                    "Check that the files listed in REPORT's record are still as compared")
        ->type_name("REPORT")
        ->allow_extra_args(false);
    app->set_version_flag("--version", std::string(toolname) + " " + std::string(version));
    return app;
}

// The patterns of an exclude file, one per line; nothing when it cannot be
// read (then `error` says why).
std::optional<std::vector<std::string>> read_patterns(const std::string& path, Error* error) {
    // An empty file gives an empty list, which is distinct from nothing: nothing means the read
    // failed, and the caller makes that a usage error.
    std::optional<std::string> text = read_file(path, error);
    if (!text) return std::nullopt;
    std::vector<std::string> patterns;
    size_t at = 0;
    while (at < text->size()) {
        // A last line without a line feed still counts: find() then gives npos, which min() brings
        // down to the size, and `at` moves past the end. For "a\r\n\nb" the lines are "a\r" (kept
        // as "a"), an empty one (dropped) and "b". Blanks within or around a pattern are kept, and
        // no character marks a comment.
        size_t end = std::min(text->find('\n', at), text->size());
        std::string line = text->substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) patterns.push_back(std::move(line));
        at = end + 1;
    }
    return patterns;
}

// The -M value as git reads it: "90%" is 90 percent; digits without "%" are
// a fraction with the point before them ("9" is 90 percent, "05" is 5).
// Nothing unless it comes to 1 to 100 percent.
std::optional<unsigned> rename_threshold(std::string_view value) {
    const bool percent = value.ends_with('%');
    if (percent) value.remove_suffix(1);
    // At most nine digits pass, so the number is no more than 999999999 and std::stoul below can
    // neither overflow nor meet a character it cannot read. A lone "%" is empty by now and is
    // refused here too.
    if (value.empty() || value.size() > 9 ||
        value.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    unsigned number = static_cast<unsigned>(std::stoul(std::string(value)));
    if (!percent) {
        // A fraction: its first two digits are the percent.
        const std::string digits = (std::string(value) + "00").substr(0, 2);
        number = static_cast<unsigned>(std::stoul(digits));
    }
    if (number < 1 || number > 100) return std::nullopt;
    return number;
}

// Prints the problem and pairs the status with absent args, so that a check in parse_words can
// refuse the command line in one return statement.
ParseResult usage_error(std::ostream& err, const std::string& problem) {
    return {std::nullopt, tell_usage_error(err, problem)};
}

// What CLI11 found wrong, in the words of this program's other usage errors.
std::string problem_of(const CLI::App& app, const CLI::ParseError& error) {
    // CLI11 throws ExtrasError when words are left that no option or positional took. They are
    // sorted into options and paths, a lone "-" counting as a path. Unknown options are reported
    // first, since the value meant for one may be what pushed a path out: in "--foo bar L R",
    // "bar" and "L" fill the two positionals and "R" is left over, yet the mistake is "--foo".
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
        std::vector<std::string> options, paths;
        for (const std::string& word : app.remaining()) {
            (word.size() > 1 && word[0] == '-' ? options : paths).push_back(word);
        }
        auto joined = [](const std::vector<std::string>& words) {
            std::string text;
            for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
            return text;
        };
        if (!options.empty()) {
            return (options.size() == 1 ? "unknown option " : "unknown options ") + joined(options);
        }
        return "too many paths: " + joined(paths);
    }
    // "--output: 1 required REPORT missing" and the like: an option's value.
    const std::string text = error.what();
    // CLI11's text starts with the option's name and a colon, so "--output: 1 required REPORT
    // missing" becomes "option --output needs a value". --git is handled first because it takes
    // one or two values. This leans on CLI11's wording; a text without a colon would be quoted
    // whole.
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        if (text.starts_with("--git:")) return "--git takes one or two revisions";
        return "option " + text.substr(0, text.find(':')) + " needs a value";
    }
    return text;
}

}  // namespace

// Escaping happens here for the whole message, so callers pass the words as they were given and
// need not escape them first.
int tell_usage_error(std::ostream& err, const std::string& problem) {
    // The problem may quote the words given: their control characters escaped.
    err << toolname << ": " << printable_text(problem) << "\nTry '" << toolname << " --help'.\n";
    return kUsageErrorStatus;
}

// The parser is built just to format its help and is not run; the two locals exist because its
// options need something to refer to. The text is complete before they go out of scope.
std::string help_text() {
    CommandLine unused;
    OptionWords unused_options;
    return make_parser(unused, unused_options)->help();
}

ParseResult parse_words(const std::vector<std::string>& words, std::ostream& out,
                        std::ostream& err) {
    CommandLine args;
    OptionWords options;
    std::unique_ptr<CLI::App> app = make_parser(args, options);
    // Looked for among all the words before CLI11 sees them, so such a word gives the help with
    // status 0 even when the rest of the line would be a usage error.
    if (std::any_of(words.begin(), words.end(), is_platform_help_word)) {
        out << help_text();
        return {std::nullopt, 0};
    }
    // With --git, the words after "--" are the paths in the repository to
    // limit it to.
    std::vector<std::string> before = words;
    const auto end_of_options = std::find(before.begin(), before.end(), "--");
    // The search stops at "--", so a path named "--git" behind it does not switch the mode.
    // Without --git the "--" stays in the list, and CLI11 takes the words behind it as
    // positionals.
    const bool git = std::any_of(before.begin(), end_of_options, [](const std::string& word) {
        return word == "--git" || word.starts_with("--git=");
    });
    if (git && end_of_options != before.end()) {
        // The paths are copied out before the erase, which removes them together with the "--" and
        // makes the iterator invalid. CLI11 would otherwise take them for LEFT and RIGHT.
        args.git_paths.assign(end_of_options + 1, before.end());
        before.erase(end_of_options, before.end());
    }
    // -M and --find-renames take their value only joined to them (-M90%,
    // --find-renames=90%), as git's do: alone, the default.
    for (std::string& word : before) {
        // The option is declared with one required value, so a bare "-M" would swallow the next
        // word, often LEFT. Giving it the default explicitly prevents that; the "%" makes
        // rename_threshold read the number as a percentage and not as a fraction. "-M9" becomes
        // "--find-renames=9", which is 90 percent.
        if (word == "-M" || word == "--find-renames") {
            word = "--find-renames=" + std::to_string(kDefaultRenameThreshold) + "%";
        } else if (word.starts_with("-M")) {
            word = "--find-renames=" + word.substr(2);
        }
    }
    // parse() on a vector takes its words from the back, so the first word has to lie last. In
    // command-line order LEFT and RIGHT would change places.
    std::vector<std::string> reversed(before.rbegin(), before.rend());  // CLI11's order
    try {
        app->parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << help_text();
        return {std::nullopt, 0};
    } catch (const CLI::CallForVersion& e) {
        out << e.what() << "\n";
        return {std::nullopt, 0};
    } catch (const CLI::ParseError& e) {
        return usage_error(err, problem_of(*app, e));
    }
    // Counted and not tested for emptiness, because an empty RIGHT is still a given path: the
    // words "a" and "" are two paths.
    args.two_paths = app->get_option("RIGHT")->count() > 0;
    args.verify = app->get_option("--verify")->count() > 0;
    const bool has_path1 = app->get_option("LEFT")->count() > 0;
    // This mode is settled first and returns before the comparison options are translated, so
    // args.options keeps its defaults and no exclude file is read. With no path, path1 and path2
    // stay empty and two_paths is false, which stands for the recorded roots.
    if (args.verify) {
        if (!args.git_revisions.empty()) return usage_error(err, "--git is not used with --verify");
        if (has_path1 && !args.two_paths) {
            return usage_error(err, "--verify takes no path or two (LEFT RIGHT)");
        }
        if (app->get_option("--output")->count() > 0) {
            return usage_error(err, "-o is not used with --verify");
        }
        if (app->get_option("--carry")->count() > 0) {
            return usage_error(err, "--carry is not used with --verify");
        }
        return {args, 0};
    }
    const bool with_git = !args.git_revisions.empty();
    if (with_git && has_path1) {
        return usage_error(err, "--git takes revisions, not paths (put paths after \"--\")");
    }
    // As git takes them: a word that starts with "-" is an option, never a
    // revision.
    for (const std::string& revision : args.git_revisions) {
        // Such a word can arrive joined to the option, as in "--git=-x", where CLI11 takes it as
        // the value.
        if (revision.starts_with("-")) {
            return usage_error(err, "a revision does not start with \"-\": " + revision);
        }
    }
    if (!with_git && app->get_option("-C")->count() > 0) {
        return usage_error(err, "-C is used with --git");
    }
    // One comparison covers both wrong uses: no revision at all means --git is absent, and two
    // revisions leave no working tree to look at.
    if (args.git_untracked && args.git_revisions.size() != 1) {
        return usage_error(err, "--untracked is used with --git REV1 alone (the working tree)");
    }
    if (!with_git && !has_path1) return usage_error(err, "no path given");
    // Two revisions, or one and the working tree, are two sides like two paths, so -o and --carry
    // are allowed with --git. This has to come before the two checks below and after those that
    // need to know whether paths were given; path1 and path2 are empty in this case.
    args.two_paths = args.two_paths || with_git;
    if (!args.two_paths && app->get_option("--output")->count() > 0) {
        return usage_error(err, "-o needs two paths (LEFT RIGHT)");
    }
    if (!args.two_paths && app->get_option("--carry")->count() > 0) {
        return usage_error(err, "--carry needs two paths (LEFT RIGHT)");
    }
    // A reference into args.options, so the assignments below change the result directly. The
    // order of the two space rules matters: with -b and -w both given, the second assignment
    // stands, which is how -w wins.
    LineRules& lines = args.options.lines;
    if (options.ignore_space_change) lines.space = SpaceRule::kIgnoreChange;
    if (options.ignore_all_space) lines.space = SpaceRule::kIgnoreAll;
    lines.ignore_blank_lines = options.ignore_blank_lines;
    lines.ignore_case = options.ignore_case;
    args.options.moves = options.moves;
    if (options.new_file && options.no_new_file) {
        return usage_error(err, "-N and --no-new-file are used one at a time");
    }
    if (options.no_new_file && !with_git) return usage_error(err, "--no-new-file is used with --git");
    // git diff shows an added file's content: so does the git mode.
    args.options.new_files = options.new_file || (with_git && !options.no_new_file);
    if (!options.find_renames.empty() && options.no_renames) {
        return usage_error(err, "-M and --no-renames are used one at a time");
    }
    if (options.no_renames && !with_git) return usage_error(err, "--no-renames is used with --git");
    // Three outcomes: a given -M value sets the threshold, --git without --no-renames takes the
    // default, and otherwise the field keeps the value that ComparisonOptions starts with.
    if (!options.find_renames.empty()) {
        std::optional<unsigned> threshold = rename_threshold(options.find_renames);
        if (!threshold) {
            return usage_error(err, "-M takes a share of lines from 1% to 100% (-M50%, -M5): " +
                                        options.find_renames);
        }
        args.options.rename_threshold = *threshold;
    } else if (with_git && !options.no_renames) {
        // As git diff pairs renamed files.
        args.options.rename_threshold = kDefaultRenameThreshold;
    }
    // Called without a condition, so with no -I the list is simply empty. On failure `problem`
    // holds the message, which is passed on as the usage error.
    if (std::string problem; !set_ignored_lines(options.ignored_lines, &args.options, &problem)) {
        return usage_error(err, problem);
    }
    if (std::string problem; !set_encodings(options.encodings, &args.options, &problem)) {
        return usage_error(err, problem);
    }
    // This assignment replaces the list, so it must precede the loop, which appends. The result is
    // the -x patterns first, then those of each -X file in the order the files were given.
    args.options.excluded_patterns = options.excluded;
    for (const std::string& file : options.exclude_files) {
        Error error;
        std::optional<std::vector<std::string>> patterns = read_patterns(file, &error);
        if (!patterns) {
            // One unreadable file ends the whole parse, so a comparison does not start with part
            // of its exclusions absent.
            return usage_error(err, "cannot read the exclude file " + file + ": " + error.text);
        }
        args.options.excluded_patterns.insert(args.options.excluded_patterns.end(),
                                              patterns->begin(), patterns->end());
    }
    return {args, 0};
}

}  // namespace vantrel
