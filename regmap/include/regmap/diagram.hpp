// A register drawn as datasheets draw it, in SVG: a title with its path,
// address and word; the bit numbers from the most significant bit down;
// a box for each field across its bits, with its name and the word's bits
// in it, and the field's value under it; shaded boxes for the bits that
// no field covers; and the names of the values the fields hold. 8, 16 and
// 32 bits take one row, 64 bits two rows of 32. Fields that share bits
// (a flaw some files have) are drawn in lanes, one under another.
//
// The text is real text in the system's monospace font; a name too long
// for its box is turned upright in a narrow box or shortened with an
// ellipsis, and the box then has the full name as its <title>. The same
// register and word always give the same bytes.
//
// A page's script changes a drawing for another word or another register
// of the same shape by the text of these elements alone:
//
//   <tspan class="p">, class="a", class="w">   the path, the address, the word
//   <text class="b" data-m="HEX">             the word's bits under mask HEX,
//                                             most significant first
//   <text class="v" data-f="I">                the value of field I
//   <tspan class="e" data-f="I">               the name of that value, or "-"
//
// and it finds the bit under a click from <g class="r" data-t="TOP">, a
// row whose leftmost bit is TOP, and the root's data-x (where the bits
// begin) and data-c (the width of a bit).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "regmap/report.hpp"

namespace regmap {

struct DiagramOptions {
  bool address = true;     // the title gives the register's address
  bool standalone = true;  // a document of its own, with its style sheet
  // Room in the title for a path of this many characters, if more than
  // the register's own: for a page that shows other registers in it.
  std::size_t pathRoom = 0;
};

// The style sheet that every drawing uses: in a standalone one, and once
// in a page that holds drawings.
[[nodiscard]] std::string_view diagramStyle() noexcept;

// Appends the drawing of `report`'s register holding `word`: its fields
// in the report's order (numbered I above), their values and the names of
// those as the report gives them, every name as a terminal is shown it.
void appendDiagram(std::string& out, const RegisterReport& report, std::uint64_t word,
                   const DiagramOptions& options = {});

}  // namespace regmap
