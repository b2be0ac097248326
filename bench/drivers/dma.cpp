// A DMA channel chosen at run time, of an array of clusters: a transfer started.
#include <cstdint>

#include "board.hpp"

namespace ch = BOARD::DMA_Type::CH;

extern "C" void dma_start(unsigned channel, std::uint32_t from, std::uint32_t to,
                          std::uint32_t count) {
  const ch::Cluster dma = BOARD::DMA->CH(channel);
  dma.SRC().write(ch::SRC::Register{from});
  dma.DST().write(ch::DST::Register{to});
  dma.COUNT().write(ch::COUNT::Register{count});
  dma.CTRL().write(
      ch::CTRL::Register{}.with<ch::CTRL::Field::EN, 1>().with<ch::CTRL::Field::SIZE, 2>());
}
