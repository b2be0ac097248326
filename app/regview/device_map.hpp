// A device loaded from its SVD file, with what every mode of regview
// --svd needs of it: the file's name, the reports of its registers (each
// made when first asked for), lookups by path that suggest the nearest
// path, and the texts that point to --fields.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "output.hpp"
#include "regmap/device.hpp"
#include "regmap/report.hpp"

namespace regview {

// `value` as 0x and `digits` upper-case hex digits.
std::string hexWord(std::uint64_t value, unsigned digits);
// An address as 0x and 8 hex digits, or 16 above 0xFFFFFFFF.
std::string addressText(std::uint64_t address);

// `*` for any run of characters, `?` for any one, every other character
// for itself: paths hold brackets (DMA.CH[2].CTRL), which stand for
// themselves, so that DMA.CH[2].* is the registers of that element.
// Letters match in either case, as paths do.
bool globMatch(std::string_view pattern, std::string_view text);

// Whether a PATTERN (of --list, or a live read's GLOB) selects `reg`: its
// path matches, or it is in the peripheral or cluster that the pattern
// names (`inside`, PATTERN.*), or, of an alternate group, its path with
// the group after it, which names it too, matches.
bool listed(const regmap::Device& device, const regmap::Register& reg, std::string_view pattern,
            std::string_view inside);

class Map {
 public:
  Map(std::string file, regmap::Device device, bool describe)
      : file_{std::move(file)},
        device_{std::move(device)},
        reports_(device_.registers().size()),
        describe_{describe} {}

  // Whether reports are followed by the descriptions of the register and its fields.
  [[nodiscard]] bool describe() const noexcept { return describe_; }

  [[nodiscard]] const regmap::Device& device() const noexcept { return device_; }
  [[nodiscard]] const std::string& file() const noexcept { return file_; }

  const regmap::RegisterReport& report(const regmap::Register& reg);

  // The command that lists a register's fields.
  [[nodiscard]] std::string fieldsCommand(const regmap::Register& reg) const;

  // The register at `path`, or an error that names the path and the
  // nearest one there is.
  const regmap::Register* find(std::string_view path, std::string& error);

 private:
  // A path in lower case and without brackets.
  static std::string folded(std::string_view path);

  std::string file_;
  regmap::Device device_;
  std::vector<std::unique_ptr<regmap::RegisterReport>> reports_;
  bool describe_ = false;
  std::vector<std::pair<std::string, const regmap::Register*>> folded_;  // made at the first miss
};

// Loads `file`, with the descriptions if asked; nothing, with the error
// on standard error, if it does not load.
std::optional<regmap::Device> loadDevice(const std::string& file, bool descriptions);

// Writes the report of `word` in `reg`, as text or as JSON.
void writeReport(Output& out, Map& map, const regmap::Register& reg, std::uint64_t word, bool json);

}  // namespace regview
