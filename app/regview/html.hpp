// --html: a device's registers as one HTML page that works offline and on
// its own: the style sheet and the script inline, and a Content-Security-
// Policy that admits those two, by their hashes, and nothing else (no
// request leaves the page, no other script runs, no markup is made from
// strings).
//
// The page lists the peripherals and their registers, with a search by
// path, address or field name. For each register it shows its facts, its
// drawing (regmap/diagram.hpp) and a table of its fields with their
// descriptions and named values; a value typed in its box, a click on a
// bit or a value name chosen for a field changes the word, and the script
// then changes the bits and values of the drawing and the table. The
// address #PATH=WORD shows that register holding that word.
//
// Registers that share a shape (the elements of an array, the copies in a
// derived peripheral) share one <template> of drawing and table, which
// the script fills with the register's path and address.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "regmap/device.hpp"

namespace regview {

// Takes each piece of a page in turn.
using PageWriter = std::function<void(std::string_view)>;

// Writes the page of the registers of `peripherals` (all if empty) of
// `device`, whose file is named `source`, in pieces of about 64 KiB.
void writePage(const regmap::Device& device, std::string_view source,
               std::span<const std::string_view> peripherals, const PageWriter& write);

// The same page, whole.
std::string devicePage(const regmap::Device& device, std::string_view source,
                       std::span<const std::string_view> peripherals);

// The page's script and style sheet, as the page holds them.
std::string_view pageScript() noexcept;
std::string pageStyle();

}  // namespace regview
