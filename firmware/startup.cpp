// The firmware's start: the vector table at address 0, and the reset
// handler, which sets up RAM, runs main and ends the run with main's status.
#include <array>
#include <cstdint>

#include "semihosting.hpp"

int main();

// Defined by the linker script.
extern "C" {
extern std::uint32_t data_load[];  // .data's initial values, in code memory
extern std::uint32_t data_start[];
extern std::uint32_t data_end[];
extern std::uint32_t bss_start[];
extern std::uint32_t bss_end[];
extern void (*init_array_start[])();
extern void (*init_array_end[])();
extern std::uint32_t stack_top[];
}

namespace {

// Every exception but reset is unexpected: the firmware enables no
// interrupt, so only a fault can get here. It ends the run with a status
// of its own (EX_SOFTWARE) instead of hanging until a timeout.
constexpr int unexpectedExceptionStatus = 70;

[[noreturn]] void unexpectedException() noexcept { semihosting::exit(unexpectedExceptionStatus); }

}  // namespace

extern "C" [[noreturn]] void resetHandler() noexcept {
  // Word by word: the linker script aligns each section to 4 bytes.
  const std::uint32_t* from = data_load;
  for (std::uint32_t* to = data_start; to != data_end; ++to, ++from) *to = *from;
  for (std::uint32_t* to = bss_start; to != bss_end; ++to) *to = 0;
  for (auto* init = init_array_start; init != init_array_end; ++init) (*init)();
  semihosting::exit(main());
}

namespace {

using Handler = void (*)();

// The Cortex-M3's table: the initial stack pointer, then the handlers of
// reset and the system exceptions, 0 where the architecture reserves one.
struct VectorTable {
  std::uint32_t* initialStack;
  std::array<Handler, 15> handlers;
};

[[gnu::section(".vectors"), gnu::used]] constexpr VectorTable vectors{
    stack_top,
    {
        resetHandler,
        unexpectedException,  // NMI
        unexpectedException,  // HardFault
        unexpectedException,  // MemManage
        unexpectedException,  // BusFault
        unexpectedException,  // UsageFault
        nullptr, nullptr, nullptr, nullptr,
        unexpectedException,  // SVCall
        unexpectedException,  // DebugMonitor
        nullptr,
        unexpectedException,  // PendSV
        unexpectedException,  // SysTick
    }};

}  // namespace
