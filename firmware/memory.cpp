// The C library functions that the compiler calls on its own, for an image
// without a C library: plain loops, small rather than fast.
#include <cstddef>

extern "C" {

std::size_t strlen(const char* text) noexcept {
  std::size_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

}  // extern "C"
