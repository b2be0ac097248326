// Arm semihosting: requests to the debugger or emulator that runs the
// program, made with `bkpt 0xAB`. Only the one to end the run is used.
#pragma once

namespace semihosting {

// Ends the run with `status` as the emulator's exit status (QEMU with
// -semihosting-config enable=on). Any status passes through: this is
// SYS_EXIT_EXTENDED, not SYS_EXIT, which only tells success from failure.
[[noreturn]] void exit(int status) noexcept;

}  // namespace semihosting
