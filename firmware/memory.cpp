// The C library functions that the compiler calls on its own, for an image
// without a C library: plain loops, small rather than fast.
#include <cstddef>

extern "C" {

std::size_t strlen(const char* text) noexcept {
  std::size_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

// Called for the copy of a report's prepared text, whose size is known when
// compiled.
void* memcpy(void* to, const void* from, std::size_t size) noexcept {
  auto* out = static_cast<unsigned char*>(to);
  const auto* in = static_cast<const unsigned char*>(from);
  for (std::size_t i = 0; i < size; ++i) out[i] = in[i];
  return to;
}

}  // extern "C"
