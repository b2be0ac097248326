#include "register/register_breakdown.hpp"

namespace cfgreg {

namespace {

// printf's %u and %X take an unsigned int.
constexpr unsigned arg(std::uint32_t value) noexcept { return value; }

}  // namespace

void printRegisterBreakdown(ConfigRegister reg) { printRegisterBreakdown(reg, stdout); }

// Output results are deliberately not checked: a failed write leaves the
// rest of the report to be attempted as usual.
void printRegisterBreakdown(ConfigRegister reg, std::FILE* out) {
  using enum config;
  const auto field = [reg](config f) { return arg(reg.get(f)); };
  const auto byte = [reg](bytes b) { return arg(reg.get(b)); };

  std::fprintf(out, "Word: 0x%08X\n", arg(reg.word()));
  std::fprintf(out, "Bytes: 0x%02X 0x%02X 0x%02X 0x%02X\n", byte(bytes::byte1), byte(bytes::byte2),
               byte(bytes::byte3), byte(bytes::byte4));
  std::fputs("Config:\n", out);
  std::fprintf(out, "  Reserved: 0x%04X\n", field(Reserved));
  std::fprintf(out,
               "  Enable: %u, InterruptEnable: %u, ModeSelect: %u, ClockSource: %u, "
               "ClockDivider: %u\n",
               field(Enable), field(InterruptEnable), field(ModeSelect), field(ClockSource),
               field(ClockDivider));
  std::fprintf(out,
               "  Reset: %u, DataDirection: %u, PullUpEnable: %u, PowerDown: %u, "
               "DiagnosticEnable: %u\n",
               field(Reset), field(DataDirection), field(PullUpEnable), field(PowerDown),
               field(DiagnosticEnable));
  std::fprintf(out, "  FilterEnable: %u, OutputDrive: %u, InputInvert: %u, ReservedBit: %u\n",
               field(FilterEnable), field(OutputDrive), field(InputInvert), field(ReservedBit));
  std::fputc('\n', out);
}

}  // namespace cfgreg
