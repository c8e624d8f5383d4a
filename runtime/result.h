#pragma once
// What the description reader and writer, the JPEG decoder, the XPM reader and the packer give
// back: a value, or an Error saying what is wrong and, where the format allows, where.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace runtime {

struct Error {
  std::string message;
  // Where: the description's errors give the byte from the first one read or laid, the XPM
  // reader's the string, counted from the one with the sizes; the JPEG decoder's give none.
  std::optional<std::size_t> offset = std::nullopt;
};

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(Error error) : state_(std::move(error)) {}

  bool has_value() const { return state_.index() == 0; }
  // Only after has_value(): reaching into the wrong side throws std::bad_variant_access.
  T& value() & { return std::get<T>(state_); }
  const T& value() const& { return std::get<T>(state_); }
  T&& value() && { return std::get<T>(std::move(state_)); }
  const Error& error() const { return std::get<Error>(state_); }

 private:
  std::variant<T, Error> state_;
};

// A check with nothing to give back but its failure.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() {}  // not "= default": `return {};` would then zero the whole Error first
  Result(Error error) : error_(std::move(error)) {}

  bool has_value() const { return !error_; }
  const Error& error() const { return error_.value(); }

 private:
  std::optional<Error> error_;
};

}  // namespace runtime
