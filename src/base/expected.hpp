#pragma once
// A value or a failure text: how expected failures travel (start failures,
// handler errors, a connect or a file write that failed). Expected<void> is
// the form of an operation that answers nothing but whether it worked.
// Throwing is kept for faults the program cannot go on from, and for the
// argument decoding that the bridge turns into answers.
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

  bool operator==(const Expected&) const = default;

 private:
  std::optional<T> value_;
  std::string error_;
};

template <>
class Expected<void> {
 public:
  // Success.
  Expected() = default;
  Expected(Failure f) : failed_(true), error_(std::move(f.text)) {}

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }

  // The failure text; empty when ok().
  const std::string& error() const { return error_; }

 private:
  bool failed_ = false;
  std::string error_;
};

}  // namespace korrin
