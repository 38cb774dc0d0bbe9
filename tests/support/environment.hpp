#pragma once
// The test process's own environment, which child processes inherit.
#include <optional>
#include <string>

namespace korrin::testing {

// The variable's value, or nothing when it is not set.
std::optional<std::string> get_environment(const std::string& name);

// Sets the variable, or removes it for nothing.
void set_environment(const std::string& name, const std::optional<std::string>& value);

// Sets a variable for one scope and puts the old value back afterwards.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::string name, const std::optional<std::string>& value)
      : name_(std::move(name)), saved_(get_environment(name_)) {
    set_environment(name_, value);
  }
  ~ScopedEnvironment() { set_environment(name_, saved_); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

}  // namespace korrin::testing
