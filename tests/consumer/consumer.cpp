// Writes a register through each kind of view and checks its report.
#include <register/config_register.hpp>
#include <register/register_breakdown.hpp>

#include <array>
#include <cstdio>
#include <string_view>

namespace {

// Builds a register at compile time through the word, byte and field setters, then compares the
// report printed into memory with this text; exit status 1 means a different report, 2 that the
// memory stream could not be opened.
constexpr std::string_view kExpected =
    "Word: 0x8A5012AB\n"
    "Bytes: 0xAB 0x12 0x50 0x8A\n"
    "Config:\n"
    "  Reserved: 0x12AB\n"
    "  Enable: 0, InterruptEnable: 0, ModeSelect: 0, ClockSource: 0, ClockDivider: 5\n"
    "  Reset: 0, DataDirection: 0, PullUpEnable: 1, PowerDown: 0, DiagnosticEnable: 1\n"
    "  FilterEnable: 0, OutputDrive: 0, InputInvert: 0, ReservedBit: 1\n"
    "\n";

constexpr cfgreg::ConfigRegister build() {
  cfgreg::ConfigRegister reg;
  reg.setWord(0x0A000000);                    // word view
  reg.set(cfgreg::bytes::byte1, 0xAB);        // bytes view
  reg.set(cfgreg::config::ClockDivider, 5);   // config view
  reg.set<cfgreg::config::ReservedBit, 1>();  // checked config write
  // The OR keeps the 0xAB written through byte1, as both lie in the low half: 0x00AB | 0x1200 =
  // 0x12AB.
  reg.set(cfgreg::config::Reserved, reg.get(cfgreg::config::Reserved) | 0x1200);
  return reg;
}

static_assert(build().word() == 0x8A5012AB, "the installed headers stay constexpr");

}  // namespace

int main() {
  std::array<char, 512> text{};
  std::FILE* out = fmemopen(text.data(), text.size(), "w");
  if (out == nullptr) return 2;
  cfgreg::printRegisterBreakdown(build(), out);
  // Closing flushes the stream into text, so the comparison must come after it; the array's zeros
  // end the string.
  std::fclose(out);  // NOLINT(cppcoreguidelines-owning-memory): a C stream, closed here
  if (kExpected != text.data()) {
    std::fprintf(stderr, "unexpected report:\n%s", text.data());
    return 1;
  }
  std::puts("consumer: report as expected");
  return 0;
}
