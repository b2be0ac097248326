// Loads a register map from SVD text and checks one register's report.
#include <regmap/load.hpp>
#include <regmap/report.hpp>

#include <cstdio>
#include <string_view>
#include <vector>

namespace {

// Loads this one-register map, finds UART.CTRL by its dotted name and compares its report for the
// value 1 with kExpected; each failure exits with status 1.
constexpr std::string_view kSvd = R"(<device><name>D</name><peripherals>
<peripheral><name>UART</name><baseAddress>0x40004000</baseAddress><registers>
<register><name>CTRL</name><addressOffset>0x8</addressOffset><fields>
<field><name>TXEN</name><bitRange>[0:0]</bitRange><enumeratedValues>
<enumeratedValue><name>Off</name><value>0</value></enumeratedValue>
<enumeratedValue><name>On</name><value>1</value></enumeratedValue>
</enumeratedValues></field></fields></register></registers></peripheral>
</peripherals></device>)";

// The address is base plus offset, 0x40004000 + 0x8; bit 0 of the value 1 selects the name On.
constexpr std::string_view kExpected =
    "UART.CTRL at 0x40004008\n"
    "Word: 0x00000001\n"
    "Bytes: 0x01 0x00 0x00 0x00\n"
    "CTRL:\n"
    "  TXEN [0:0]: 1 (On)\n"
    "\n";

}  // namespace

int main() {
  const regmap::Loaded loaded = regmap::loadSvd(kSvd);
  if (!loaded) {
    std::fprintf(stderr, "map_consumer: %s\n", loaded.error().message.c_str());
    return 1;
  }
  const regmap::Register* ctrl = loaded.device().find("UART.CTRL");
  if (ctrl == nullptr) return 1;
  const regmap::RegisterReport report(*ctrl);
  std::vector<char> text(report.capacity());
  // write() gives the report's length, so the view needs no terminating zero, and printing it
  // below takes %.*s with that length.
  const std::string_view got(text.data(), report.write(1, text));
  if (got != kExpected) {
    std::fprintf(stderr, "map_consumer: unexpected report:\n%.*s", static_cast<int>(got.size()),
                 got.data());
    return 1;
  }
  return 0;
}
