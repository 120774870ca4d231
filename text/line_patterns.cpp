// PCRE2's 8-bit library behind LinePatterns and LineSearch.
#include "text/line_patterns.h"

// Compiles a list of patterns once into a LinePatterns, then searches lines through a LineSearch
// that holds the changing state of the search. Lists run in parallel by index: pattern text,
// compiled code and match data, so that a failure can name its pattern. pcre2.h needs this macro
// defined before it is included, to map its plain names to the 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace vantrel {
namespace {

std::string pcre2_message(int code) {
    PCRE2_UCHAR buffer[256];
    const int length = pcre2_get_error_message(code, buffer, sizeof buffer);
    // A negative length means PCRE2 has no text for the code or the buffer is too small; the bare
    // number is reported then.
    if (length < 0) return "error " + std::to_string(code);
    return std::string(reinterpret_cast<const char*>(buffer), static_cast<size_t>(length));
}

}  // namespace

// Holds a plain pointer with no destructor, so the vector may copy it as it grows; ~LinePatterns
// frees the code.
struct LinePatterns::Compiled {
    pcre2_code* code = nullptr;
};

std::string named_line_pattern(std::string_view pattern) {
    return "-I '" + std::string(pattern) + "'";
}

std::shared_ptr<const LinePatterns> LinePatterns::compile(const std::vector<std::string>& patterns,
                                                          std::string* problem) {
    // The constructor is private, which rules out make_shared. On an early return this pointer
    // frees the patterns compiled so far.
    std::shared_ptr<LinePatterns> compiled(new LinePatterns());
    for (const std::string& text : patterns) {
        int code = 0;
        PCRE2_SIZE offset = 0;
        pcre2_code* re = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(),
                                       PCRE2_UTF | PCRE2_UCP, &code, &offset, nullptr);
        if (re == nullptr) {
            if (problem != nullptr) {
                *problem = named_line_pattern(text) + ": " + pcre2_message(code) + " at offset " +
                           std::to_string(offset);
            }
            return nullptr;
        }
        // Without the JIT (not built in, or out of executable memory) the
        // interpreter searches, under the same limits.
        pcre2_jit_compile(re, PCRE2_JIT_COMPLETE);
        compiled->texts_.push_back(text);
        compiled->compiled_.push_back({re});
    }
    return compiled;
}

LinePatterns::~LinePatterns() {
    for (Compiled& c : compiled_) pcre2_code_free(c.code);
}

// Owns the PCRE2 objects of one LineSearch. The pointers start null and the free functions accept
// null, so a half-built State can be destroyed.
struct LineSearch::State {
    pcre2_match_context* context = nullptr;
    pcre2_jit_stack* jit_stack = nullptr;
    std::vector<pcre2_match_data*> data;  // one per pattern
    ~State() {
        for (pcre2_match_data* d : data) pcre2_match_data_free(d);
        pcre2_jit_stack_free(jit_stack);
        pcre2_match_context_free(context);
    }
};

// Keeps a reference, so `patterns` must outlive this object. If the body throws, state_ is already
// built and frees what was made.
LineSearch::LineSearch(const LinePatterns& patterns)
    : patterns_(patterns), state_(std::make_unique<State>()) {
    state_->context = pcre2_match_context_create(nullptr);
    if (state_->context == nullptr) throw std::bad_alloc();
    pcre2_set_match_limit(state_->context, LinePatterns::kMatchLimit);
    pcre2_set_depth_limit(state_->context, LinePatterns::kDepthLimit);
    // The JIT's default stack (32 KiB) is too small for some sensible
    // patterns on long lines; the match limit bounds the time either way.
    state_->jit_stack = pcre2_jit_stack_create(32 * 1024, 8 * 1024 * 1024, nullptr);
    // Without a stack of its own the JIT falls back to its default one, so this is not an error.
    if (state_->jit_stack != nullptr) {
        pcre2_jit_stack_assign(state_->context, nullptr, state_->jit_stack);
    }
    for (const LinePatterns::Compiled& c : patterns.compiled_) {
        // Sized from the pattern's own capture groups, hence one block for each pattern.
        pcre2_match_data* d = pcre2_match_data_create_from_pattern(c.code, nullptr);
        if (d == nullptr) throw std::bad_alloc();
        state_->data.push_back(d);
    }
}

// Defined here because unique_ptr needs the complete State to delete it.
LineSearch::~LineSearch() = default;

bool LineSearch::any_found(std::string_view line) {
    for (size_t i = 0; i < patterns_.compiled_.size(); ++i) {
        const int rc =
            pcre2_match(patterns_.compiled_[i].code, reinterpret_cast<PCRE2_SPTR>(line.data()),
                        line.size(), 0, 0, state_->data[i], state_->context);
        // Patterns are tried in order and the first hit ends the search, so a later pattern that
        // would give up is not reached.
        if (rc >= 0) return true;
        if (rc == PCRE2_ERROR_NOMATCH) continue;
        if (rc == PCRE2_ERROR_NOMEMORY) throw std::bad_alloc();
        // Errors such as a reached match limit are thrown, not taken as "not found", since the
        // answer is unknown.
        throw LinePatternFailure(named_line_pattern(patterns_.texts_[i]) + ": " +
                                 pcre2_message(rc));
    }
    return false;
}

}  // namespace vantrel
