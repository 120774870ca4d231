// Regular expressions that lines are searched with (PCRE2: Perl's syntax,
// UTF-8 with Unicode properties), as -I takes them: compiled once, then
// searched by every thread that compares, each with its own LineSearch.
#ifndef VANTREL_TEXT_LINE_PATTERNS_H_
#define VANTREL_TEXT_LINE_PATTERNS_H_

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// A pattern that gave up on a line: its match limit, depth limit or heap
// limit reached. what() is "-I 'PATTERN': <PCRE2's message>".
class LinePatternFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The compiled patterns. Immutable once compiled: one value is shared, read
// only, by the threads that compare (through a shared_ptr to const); all the
// state of a search is in the LineSearch that each comparison makes.
class LinePatterns {
  public:
    // How far one search of one pattern in one line may go before it gives up
    // (pcre2_set_match_limit, which the JIT honours too, and
    // pcre2_set_depth_limit): enough for any sensible pattern on a line of
    // tens of thousands of characters, and reached in well under a second by
    // one that backtracks without end.
    static constexpr uint32_t kMatchLimit = 10'000'000;
    static constexpr uint32_t kDepthLimit = 1'000'000;

    // Compiles `patterns` (search anywhere in the line; ^ and $ at its ends)
    // with the JIT where it compiles, the interpreter otherwise. Nothing when
    // one does not compile: then `problem` says which and why, e.g.
    // "-I 'a(b': missing closing parenthesis at offset 3".
    static std::shared_ptr<const LinePatterns> compile(const std::vector<std::string>& patterns,
                                                       std::string* problem);
    ~LinePatterns();
    LinePatterns(const LinePatterns&) = delete;
    LinePatterns& operator=(const LinePatterns&) = delete;

    // The patterns as given, in order.
    const std::vector<std::string>& texts() const { return texts_; }

  private:
    friend class LineSearch;
    struct Compiled;
    LinePatterns() = default;
    std::vector<std::string> texts_;
    std::vector<Compiled> compiled_;
};

// One thread's searches with the patterns: its own match data, limits and
// JIT stack. Not to be shared between threads.
class LineSearch {
  public:
    explicit LineSearch(const LinePatterns& patterns);
    ~LineSearch();
    LineSearch(const LineSearch&) = delete;
    LineSearch& operator=(const LineSearch&) = delete;

    // Whether any of the patterns is found in `line` (valid UTF-8). Throws
    // LinePatternFailure when a pattern gives up before it knows.
    bool any_found(std::string_view line);

  private:
    struct State;
    const LinePatterns& patterns_;
    std::unique_ptr<State> state_;
};

// "-I 'PATTERN'", as messages name a pattern.
std::string named_line_pattern(std::string_view pattern);

}  // namespace vantrel

#endif  // VANTREL_TEXT_LINE_PATTERNS_H_
