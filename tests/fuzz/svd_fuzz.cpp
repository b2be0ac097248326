// libFuzzer target for the SVD loader: any input either loads or is
// refused with a message, never a crash, a hang or a sanitizer report; a
// loaded device finds each register by its path, the first ones by their
// address too, their reports fit the room they ask for, and their drawings
// are well-formed XML, whatever names the file gives.
#include <expat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "regmap/diagram.hpp"
#include "regmap/load.hpp"
#include "regmap/report.hpp"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

bool wellFormed(std::string_view xml) {
  XML_Parser parser = XML_ParserCreate("UTF-8");
  const bool parsed =
      XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), XML_TRUE) != XML_STATUS_ERROR;
  XML_ParserFree(parser);
  return parsed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  const regmap::Loaded loaded = regmap::loadSvd(xml);
  if (!loaded) {
    check(!loaded.error().message.empty());
    return 0;
  }
  const regmap::Device& device = loaded.device();
  std::size_t checked = 0;
  for (const regmap::Register& reg : device.registers()) {
    check(device.find(reg.path) != nullptr);
    // The first registers are enough for the rest: an address may hold
    // every register of the file, which would take the square of them.
    if (++checked > 64) continue;
    bool there = false;
    for (const regmap::Register* r : device.at(reg.address)) there = there || r == &reg;
    check(there);
    const regmap::RegisterReport report(reg);
    std::vector<char> text(report.capacity());
    for (const std::uint64_t word :
         {std::uint64_t{0}, ~std::uint64_t{0}, std::uint64_t{0x5A5A5A5A}}) {
      check(report.write(word, text) <= text.size());
    }
    std::string drawing;
    regmap::appendDiagram(drawing, reg, ~std::uint64_t{0});
    check(wellFormed(drawing));
  }
  return 0;
}
