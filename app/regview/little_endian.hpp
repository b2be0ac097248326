// A word as the bytes of memory that hold it on a little-endian target,
// least significant first, and back: how regview takes memory apart into
// registers, from a GDB server or from a debugger's dump.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace regview {

// The `bytes` lowest bytes of `value`.
inline std::string littleEndian(
    std::uint64_t value,  // NOLINT(bugprone-easily-swappable-parameters)
    unsigned bytes) {
  std::string text;
  for (unsigned i = 0; i < bytes; ++i) text += static_cast<char>((value >> (8 * i)) & 0xFFU);
  return text;
}

// The word that up to 8 bytes hold.
constexpr std::uint64_t fromLittleEndian(std::string_view bytes) noexcept {
  std::uint64_t value = 0;
  for (std::size_t i = bytes.size(); i-- > 0;) {
    value = value << 8U | static_cast<unsigned char>(bytes[i]);
  }
  return value;
}

}  // namespace regview
