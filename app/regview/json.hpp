// A report as one JSON object on a line of its own:
//   {"register": "GPIOA.MODER", "address": 1207959552, "size": 32, "value": 10,
//    "fields": [{"name": "MODE1", "lsb": 2, "width": 2, "value": 2, "enum": "Alternate"}, ...]}
// Numbers are JSON integers; "address" is null for a register that has
// none, "enum" null for a value that no enumerated value names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace regview::json {

struct Register {
  std::string_view name;
  std::optional<std::uint64_t> address;
  unsigned size = 0;
  std::uint64_t value = 0;
};

struct Field {
  std::string_view name;
  unsigned lsb = 0;
  unsigned width = 0;
  std::uint64_t value = 0;
  std::string_view valueName;  // empty: none
};

// `text` as a JSON string, quotes included.
void appendString(std::string& out, std::string_view text);

// Appends the object for `reg`, whose fields `field(i)` gives for i below
// `fieldCount`, and a line feed.
template <typename FieldAt>
void appendReport(std::string& out, const Register& reg, std::size_t fieldCount, FieldAt field) {
  out += "{\"register\": ";
  appendString(out, reg.name);
  out += ", \"address\": ";
  out += reg.address ? std::to_string(*reg.address) : "null";
  out += ", \"size\": " + std::to_string(reg.size);
  out += ", \"value\": " + std::to_string(reg.value);
  out += ", \"fields\": [";
  for (std::size_t i = 0; i < fieldCount; ++i) {
    const Field f = field(i);
    out += i == 0 ? "{\"name\": " : ", {\"name\": ";
    appendString(out, f.name);
    out += ", \"lsb\": " + std::to_string(f.lsb);
    out += ", \"width\": " + std::to_string(f.width);
    out += ", \"value\": " + std::to_string(f.value);
    out += ", \"enum\": ";
    if (f.valueName.empty()) {
      out += "null";
    } else {
      appendString(out, f.valueName);
    }
    out += '}';
  }
  out += "]}\n";
}

}  // namespace regview::json
