#pragma once

#include <string>
#include <utility>
#include <variant>

namespace zirfo {

// An error travelling as a value: the text is what a caller shows or answers.
struct Error {
  std::string message;
};

// Either a value or an Error. Core paths return this instead of throwing, so nothing
// exceptional ever has to cross a GTK or WebKit callback. A failure passes on as it is:
// `if (!parsed) return parsed.error();`.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(Error error) : state_(std::move(error)) {}

  bool ok() const { return std::holds_alternative<T>(state_); }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<T>(state_); }
  const T& value() const& { return std::get<T>(state_); }
  T&& value() && { return std::get<T>(std::move(state_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  const Error& error() const { return std::get<Error>(state_); }

 private:
  std::variant<T, Error> state_;
};

// For operations that give nothing back on success.
struct Unit {};
using Status = Result<Unit>;
inline Status success() { return Unit{}; }

}  // namespace zirfo
