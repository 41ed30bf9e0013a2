#pragma once

// Environment variables changed for one in-process test and put back behind it.

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace rondo::test {

class scoped_environment {
 public:
  // Each variable set to its value, or removed (none).
  explicit scoped_environment(const std::map<std::string, std::optional<std::string>>& changes) {
    for (const auto& [name, value] : changes) {
      const char* before = std::getenv(name.c_str());
      before_[name] = before ? std::optional<std::string>(before) : std::nullopt;
      apply(name, value);
    }
  }
  ~scoped_environment() {
    for (const auto& [name, value] : before_) {
      apply(name, value);
    }
  }
  scoped_environment(const scoped_environment&) = delete;
  scoped_environment& operator=(const scoped_environment&) = delete;

 private:
  static void apply(const std::string& name, const std::optional<std::string>& value) {
#ifdef _WIN32
    // An empty value removes the variable.
    ::_putenv_s(name.c_str(), value ? value->c_str() : "");
#else
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
#endif
  }

  std::map<std::string, std::optional<std::string>> before_;
};

}  // namespace rondo::test
