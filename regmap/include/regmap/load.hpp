// Loading a device's register map from a CMSIS-SVD file (schema 1.1 to
// 1.3). A file that cannot be read as SVD gives an error with the line at
// fault; flaws that real files have (overlapping fields, a reset value
// wider than its register, unknown words...) load, and the device lists
// them in diagnostics().
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "regmap/device.hpp"

namespace regmap {

struct LoadError {
  std::uint32_t line = 0;  // 0: not about a line (the file cannot be opened or read)
  std::string message;
};

class Loaded {
 public:
  explicit Loaded(Device device) : device_{std::move(device)} {}
  explicit Loaded(LoadError error) : error_{std::move(error)} {}

  explicit operator bool() const noexcept { return device_.has_value(); }
  [[nodiscard]] const Device& device() const& { return *device_; }
  [[nodiscard]] Device&& device() && { return std::move(*device_); }
  [[nodiscard]] const LoadError& error() const noexcept { return error_; }

 private:
  std::optional<Device> device_;
  LoadError error_;
};

// What to keep besides the registers and their fields.
struct LoadOptions {
  // The descriptions of peripherals, registers, fields and values: a large
  // file loads faster without them, when nothing will show them.
  bool descriptions = true;
};

// Reads the file at `path` a piece at a time.
Loaded loadSvdFile(const std::string& path, const LoadOptions& options = {});
// The same from text in memory.
Loaded loadSvd(std::string_view xml, const LoadOptions& options = {});

}  // namespace regmap
