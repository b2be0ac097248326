// The text of small SVD files that tests write: a device of one peripheral
// and the registers in it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace testing_support {

// PREFIX then the number, appended: "R" + std::to_string(i) is a false
// -Wrestrict for GCC 12 at -O3.
inline std::string numbered(std::string_view prefix, std::size_t i) {
  std::string text(prefix);
  text += std::to_string(i);
  return text;
}

// A device with one peripheral P at 0 whose registers, from line 8, are
// `registers`; `before` comes before the device (a DOCTYPE).
inline std::string deviceWith(std::string_view registers, std::string_view before = "") {
  return std::string(before) +
         "<device>\n<name>D</name>\n<peripherals>\n<peripheral>\n<name>P</name>\n"
         "<baseAddress>0</baseAddress>\n<registers>\n" +
         std::string(registers) + "</registers>\n</peripheral>\n</peripherals>\n</device>\n";
}

// <register> NAME at OFFSET with the elements `inside`, and attributes.
inline std::string reg(std::string_view name, unsigned offset, std::string_view inside = "",
                       std::string_view attributes = "") {
  return "<register" + std::string(attributes) + "><name>" + std::string(name) +
         numbered("</name><addressOffset>", offset) + "</addressOffset>" + std::string(inside) +
         "</register>\n";
}

}  // namespace testing_support
