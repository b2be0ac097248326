// Each operation twice over the same pseudo-random words: through the
// library (<Operation>/Library) and through hand-written shifts and masks
// (<Operation>/Handwritten), so that a script can pair and compare them.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "register/config_register.hpp"
#include "register/register.hpp"
#include "register/register_breakdown.hpp"

namespace {

using cfgreg::bytes;
using cfgreg::config;
using cfgreg::ConfigRegister;

const std::vector<std::uint32_t>& words() {
  static const std::vector<std::uint32_t> data = [] {
    std::vector<std::uint32_t> v(4096);
    std::uint32_t state = 0x2545F491;
    for (std::uint32_t& w : v) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      w = state;
    }
    return v;
  }();
  return data;
}

constexpr std::uint32_t bits(std::uint32_t w, unsigned shift, std::uint32_t mask) {
  return (w >> shift) & mask;
}
constexpr std::uint32_t put(std::uint32_t w, unsigned shift, std::uint32_t mask, std::uint32_t v) {
  return (w & ~(mask << shift)) | ((v & mask) << shift);
}

template <typename Op>
void overWords(benchmark::State& state, Op op) {
  const auto& data = words();
  for (auto _ : state) {
    for (const std::uint32_t w : data) op(w);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(data.size()));
}

// Read every field of a word.
void readAllFieldsLibrary(benchmark::State& state) {
  overWords(state, [](std::uint32_t w) {
    const ConfigRegister r{w};
    std::uint32_t sum = 0;
    for (const cfgreg::FieldSpec& f : cfgreg::configLayout) sum += r.get(f.field);
    benchmark::DoNotOptimize(sum);
  });
}
void readAllFieldsHandwritten(benchmark::State& state) {
  overWords(state, [](std::uint32_t w) {
    std::uint32_t sum = bits(w, 0, 0xFFFF);
    for (unsigned bit = 16; bit < 20; ++bit) sum += bits(w, bit, 1);
    sum += bits(w, 20, 7);
    for (unsigned bit = 23; bit < 32; ++bit) sum += bits(w, bit, 1);
    benchmark::DoNotOptimize(sum);
  });
}

// Write one field.
void writeFieldLibrary(benchmark::State& state) {
  overWords(state, [](std::uint32_t w) {
    ConfigRegister r{w};
    r.set(config::ClockDivider, w >> 29);
    benchmark::DoNotOptimize(r);
  });
}
void writeFieldHandwritten(benchmark::State& state) {
  overWords(state, [](std::uint32_t w) {
    std::uint32_t r = put(w, 20, 7, w >> 29);
    benchmark::DoNotOptimize(r);
  });
}

// Write one field of a 64-bit register, a field across bits 31 and 32.
enum class wide : std::uint8_t { Low, Across, High };
struct WideLayout {
  using Storage = std::uint64_t;
  using Field = wide;
  static constexpr cfgreg::Coverage coverage = cfgreg::Coverage::Partial;
  static constexpr auto rows = std::to_array<cfgreg::FieldRow<wide>>({
      {wide::Low, "Low", 0, 12},
      {wide::Across, "Across", 28, 8},
      {wide::High, "High", 56, 8},
  });
};
constexpr std::uint64_t wideOf(std::uint32_t w) {
  const std::uint32_t mixed = w * 0x9E3779B9U;
  return (std::uint64_t{w} << 32) | mixed;
}
void writeField64Library(benchmark::State& state) {
  overWords(state, [](std::uint32_t w) {
    cfgreg::Register<WideLayout> r{wideOf(w)};
    r.set(wide::Across, w >> 24);
    benchmark::DoNotOptimize(r);
  });
}
void writeField64Handwritten(benchmark::State& state) {
  overWords(state, [](std::uint32_t w) {
    const std::uint64_t x = wideOf(w);
    std::uint64_t r = (x & ~(std::uint64_t{0xFF} << 28)) | ((std::uint64_t{w >> 24} & 0xFF) << 28);
    benchmark::DoNotOptimize(r);
  });
}

// Write one byte.
void writeByteLibrary(benchmark::State& state) {
  overWords(state, [](std::uint32_t w) {
    ConfigRegister r{w};
    r.set(bytes::byte3, static_cast<std::uint8_t>(w >> 24));
    benchmark::DoNotOptimize(r);
  });
}
void writeByteHandwritten(benchmark::State& state) {
  overWords(state, [](std::uint32_t w) {
    std::uint32_t r = put(w, 16, 0xFF, w >> 24);
    benchmark::DoNotOptimize(r);
  });
}

// The program's five steps, starting from each word, the value observed
// after every step as the report would see it.
void fiveStepsLibrary(benchmark::State& state) {
  overWords(state, [](std::uint32_t w) {
    ConfigRegister r;
    r.setWord(w & 0x0F0F0F0F);
    benchmark::DoNotOptimize(r);
    r.setWord(w | 0xF0F0F0F0);
    benchmark::DoNotOptimize(r);
    r.set(bytes::byte1, static_cast<std::uint8_t>(w >> 8));
    benchmark::DoNotOptimize(r);
    r.set(config::Reserved, w >> 16);
    benchmark::DoNotOptimize(r);
    r.set(config::Enable, w >> 31);
    benchmark::DoNotOptimize(r);
  });
}
void fiveStepsHandwritten(benchmark::State& state) {
  overWords(state, [](std::uint32_t w) {
    std::uint32_t r = w & 0x0F0F0F0F;
    benchmark::DoNotOptimize(r);
    r = w | 0xF0F0F0F0;
    benchmark::DoNotOptimize(r);
    r = put(r, 0, 0xFF, w >> 8);
    benchmark::DoNotOptimize(r);
    r = put(r, 0, 0xFFFF, w >> 16);
    benchmark::DoNotOptimize(r);
    r = put(r, 16, 1, w >> 31);
    benchmark::DoNotOptimize(r);
  });
}

// The report rendered into a memory stream that is rewound for each word.
template <typename Print>
void reportToMemory(benchmark::State& state, Print print) {
  std::string buffer(1024, '\0');
  std::FILE* out = fmemopen(buffer.data(), buffer.size(), "w");
  if (out == nullptr) {
    state.SkipWithError("fmemopen failed");
    return;
  }
  const auto& data = words();
  std::size_t i = 0;
  for (auto _ : state) {
    std::rewind(out);
    print(out, data[i++ % data.size()]);
    std::fflush(out);
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  std::fclose(out);  // NOLINT(cppcoreguidelines-owning-memory): a C stream, closed here
}
void reportLibrary(benchmark::State& state) {
  reportToMemory(state, [](std::FILE* out, std::uint32_t w) {
    cfgreg::printRegisterBreakdown(ConfigRegister{w}, out);
  });
}
void reportHandwritten(benchmark::State& state) {
  reportToMemory(state, [](std::FILE* out, std::uint32_t w) {
    std::fprintf(out, "Word: 0x%08X\n", w);
    std::fprintf(out, "Bytes: 0x%02X 0x%02X 0x%02X 0x%02X\n", bits(w, 0, 0xFF), bits(w, 8, 0xFF),
                 bits(w, 16, 0xFF), bits(w, 24, 0xFF));
    std::fputs("Config:\n", out);
    std::fprintf(out, "  Reserved: 0x%04X\n", bits(w, 0, 0xFFFF));
    std::fprintf(out,
                 "  Enable: %u, InterruptEnable: %u, ModeSelect: %u, ClockSource: %u, "
                 "ClockDivider: %u\n",
                 bits(w, 16, 1), bits(w, 17, 1), bits(w, 18, 1), bits(w, 19, 1), bits(w, 20, 7));
    std::fprintf(out,
                 "  Reset: %u, DataDirection: %u, PullUpEnable: %u, PowerDown: %u, "
                 "DiagnosticEnable: %u\n",
                 bits(w, 23, 1), bits(w, 24, 1), bits(w, 25, 1), bits(w, 26, 1), bits(w, 27, 1));
    std::fprintf(out, "  FilterEnable: %u, OutputDrive: %u, InputInvert: %u, ReservedBit: %u\n",
                 bits(w, 28, 1), bits(w, 29, 1), bits(w, 30, 1), bits(w, 31, 1));
    std::fputc('\n', out);
  });
}

struct Pair {
  const char* operation;
  void (*library)(benchmark::State&);
  void (*handwritten)(benchmark::State&);
};

constexpr std::array<Pair, 6> kPairs{{
    {"ReadAllFields", readAllFieldsLibrary, readAllFieldsHandwritten},
    {"WriteField", writeFieldLibrary, writeFieldHandwritten},
    {"WriteField64", writeField64Library, writeField64Handwritten},
    {"WriteByte", writeByteLibrary, writeByteHandwritten},
    {"FiveSteps", fiveStepsLibrary, fiveStepsHandwritten},
    {"Report", reportLibrary, reportHandwritten},
}};

}  // namespace

int main(int argc, char** argv) {
  for (const Pair& p : kPairs) {
    benchmark::RegisterBenchmark((std::string(p.operation) + "/Library").c_str(), p.library);
    benchmark::RegisterBenchmark((std::string(p.operation) + "/Handwritten").c_str(),
                                 p.handwritten);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
