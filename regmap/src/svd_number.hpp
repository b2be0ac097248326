// The numbers of an SVD file: decimal, 0x hexadecimal or # binary, with an
// optional + and a k, M, G or T suffix (times 1024, 1024^2...), and
// enumerated values, which may be # or 0b binary with x for a bit that can
// be anything.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace regmap::svd {

enum class NumberError : std::uint8_t { None, Malformed, TooLarge };

struct Number {
  std::uint64_t value = 0;
  NumberError error = NumberError::None;
};

Number parseNumber(std::string_view text) noexcept;

// An enumerated value: the bits that matter (`care`) and their value.
struct Pattern {
  std::uint64_t value = 0;
  std::uint64_t care = ~std::uint64_t{0};
  NumberError error = NumberError::None;
};

Pattern parsePattern(std::string_view text) noexcept;

// "true", "false", "1" or "0".
std::optional<bool> parseBoolean(std::string_view text) noexcept;

}  // namespace regmap::svd
