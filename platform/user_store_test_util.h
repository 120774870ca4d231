// Test help for code that reaches the user store: environment variables set
// for one scope.
#ifndef VANTREL_PLATFORM_USER_STORE_TEST_UTIL_H_
#define VANTREL_PLATFORM_USER_STORE_TEST_UTIL_H_

#include <cstdlib>
#include <optional>
#include <string>

namespace vantrel::testing {

// Sets (or, with nullptr, unsets) an environment variable until destroyed.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        if (old != nullptr) old_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace vantrel::testing

#endif  // VANTREL_PLATFORM_USER_STORE_TEST_UTIL_H_
