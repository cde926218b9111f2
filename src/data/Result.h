#pragma once
#include <optional>
#include <string>
#include <utility>

namespace glyphora {

// The outcome of a fallible decode: a value, or the reason it could not be produced. Decoders
// return it instead of throwing so that bad stored data never unwinds through the frame loop.
template <class T>
class [[nodiscard]] Result {
 public:
  static Result Ok(T value) { return Result(std::move(value), {}); }
  static Result Error(std::string message) { return Result(std::nullopt, std::move(message)); }

  bool IsOk() const { return _value.has_value(); }
  const T& Value() const& { return *_value; }
  T& Value() & { return *_value; }
  T&& Value() && { return std::move(*_value); }
  const std::string& Error() const { return _error; }

 private:
  Result(std::optional<T> value, std::string error) : _value(std::move(value)), _error(std::move(error)) {}

  std::optional<T> _value;
  std::string _error;
};

}  // namespace glyphora
