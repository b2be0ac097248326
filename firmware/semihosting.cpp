#include "semihosting.hpp"

#include <array>
#include <cstdint>

namespace semihosting {

void exit(int status) noexcept {
  constexpr std::uint32_t sysExitExtended = 0x20;
  constexpr std::uint32_t applicationExit = 0x20026;  // ADP_Stopped_ApplicationExit
  // The request's block: the reason for stopping, then the status.
  const std::array<std::uint32_t, 2> block{applicationExit, static_cast<std::uint32_t>(status)};
  // r0 holds the request, r1 its block; the block must be in memory first.
  asm volatile("mov r0, %0\n\tmov r1, %1\n\tbkpt 0xAB"
               :
               : "r"(sysExitExtended), "r"(block.data())
               : "r0", "r1", "memory");
  for (;;) {
  }  // without an emulator to stop it
}

}  // namespace semihosting
