// Headers generated for parts of one device, included together: one for
// UART1 alone (which declares the type it shares with UART0), one for GPIO,
// one for UART0, then --split's device header, which includes a header per
// peripheral. What two of them both hold is declared once.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "board_GPIO.hpp"
#include "board_UART0.hpp"
#include "board_UART1.hpp"
#include "split/BOARD.hpp"

namespace {

std::vector<std::string> pathsOf(auto forEach) {
  std::vector<std::string> paths;
  forEach([&paths](std::string_view path, auto) { paths.emplace_back(path); });
  return paths;
}

TEST(GeneratedHeaderParts, CanBeIncludedTogether) {
  // Each instance's registers, and the device's, each visited once.
  EXPECT_EQ(pathsOf([](auto visit) { BOARD::forEachRegister(BOARD::UART1, visit); }),
            (std::vector<std::string>{"UART1.CTRL", "UART1.BAUD", "UART1.STATUS", "UART1.DATA"}));
  const std::vector<std::string> all = pathsOf([](auto visit) { BOARD::forEachRegister(visit); });
  ASSERT_EQ(all.size(), 4 + 4 + 36 + 3 + 2 + 2 + 16);
  EXPECT_EQ(all.front(), "UART0.CTRL");
  EXPECT_EQ(all[8 + 4], "GPIO.PIN_CNF[0]");
  EXPECT_EQ(all.back(), "DMA.CH[3].COUNT");
  static_assert(std::is_same_v<decltype(BOARD::UART1)::Peripheral, BOARD::UART0_Type::Peripheral>);
}

}  // namespace
