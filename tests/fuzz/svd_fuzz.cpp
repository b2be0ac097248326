// libFuzzer target for the SVD loader: any input either loads or is
// refused with a message of one short line, never a crash, a hang or a
// sanitizer report; a loaded device finds each register by its path, the
// first ones by their address too; their reports fit the room they ask
// for, name their values as the model does and hold nothing a terminal
// would act on; their drawings are well-formed XML, whatever names the
// file gives; and a small device's C++ header is generated.
#include <expat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "regmap/diagram.hpp"
#include "regmap/display.hpp"
#include "regmap/emit_cpp.hpp"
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

// A message is a line, not a copy of the file.
constexpr std::size_t kLongest = 1024;

// Each line of a report shows as it is on a terminal.
void checkShown(std::string_view text) {
  for (std::size_t lf = 0; (lf = text.find('\n')) != std::string_view::npos;) {
    check(regmap::displaysAsIs(text.substr(0, lf)));
    text.remove_prefix(lf + 1);
  }
  check(regmap::displaysAsIs(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  const regmap::Loaded loaded = regmap::loadSvd(xml);
  if (!loaded) {
    check(!loaded.error().message.empty() && loaded.error().message.size() < kLongest);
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
      const std::size_t size = report.write(word, text);
      check(size <= text.size());
      checkShown(std::string_view(text.data(), size));
      for (std::size_t f = 0; f < report.fields().size() && f < 64; ++f) {
        // A name shown, exactly when the model names the value.
        const std::string_view shown = report.valueName(f, word);
        const std::string named = report.fileValueName(f, word);
        check(shown.empty() == named.empty());
        check(regmap::displaysAsIs(shown) && regmap::displayed(named) == shown);
      }
    }
    std::string drawing;
    regmap::appendDiagram(drawing, report, ~std::uint64_t{0});
    check(wellFormed(drawing));
  }
  for (const regmap::Diagnostic& d : device.diagnostics()) check(d.message.size() < kLongest);
  // The header generator: bounded to small devices, whose cost is no worry.
  if (device.registers().size() <= 256) {
    const regmap::Generated generated = regmap::emitCpp(device, "fuzz.svd", {});
    check(!generated.header.empty());
  }
  return 0;
}
