#pragma once
// A value or a failure text: how expected failures travel (start failures,
// handler errors). Throwing is kept for faults the program cannot go on from.
#include <optional>
#include <string>
#include <utility>

namespace korrin {

// Tag for building a failed Expected: Expected<T> x = failure("...").
struct Failure {
  std::string text;
};

inline Failure failure(std::string text) { return Failure{std::move(text)}; }

template <class T>
class Expected {
 public:
  Expected(T value) : value_(std::move(value)) {}
  Expected(Failure f) : error_(std::move(f.text)) {}

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }

  const T& value() const& { return *value_; }
  T& value() & { return *value_; }
  T&& value() && { return std::move(*value_); }
  const T* operator->() const { return &*value_; }
  T* operator->() { return &*value_; }
  const T& operator*() const { return *value_; }

  // The failure text; empty when ok().
  const std::string& error() const { return error_; }

 private:
  std::optional<T> value_;
  std::string error_;
};

}  // namespace korrin
