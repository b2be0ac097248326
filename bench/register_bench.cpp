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

// Built on the first call and shared by all the benchmarks. The seed is fixed, so both sides of a
// pair, and every run, work on the same 4096 words.
const std::vector<std::uint32_t>& words() {
  static const std::vector<std::uint32_t> data = [] {
    std::vector<std::uint32_t> v(4096);
    // Must not be 0: the shifts and XORs below would then yield 0 for ever.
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

// The mask is given unshifted, at bit 0: bits(0x00500000, 20, 7) is 5.
constexpr std::uint32_t bits(std::uint32_t w, unsigned shift, std::uint32_t mask) {
  return (w >> shift) & mask;
}
// v is masked before it is shifted, so excess bits cannot spill into the neighbouring field:
// put(0xFFFFFFFF, 20, 7, 9) stores 9 & 7 = 1 and gives 0xFF9FFFFF.
constexpr std::uint32_t put(std::uint32_t w, unsigned shift, std::uint32_t mask, std::uint32_t v) {
  return (w & ~(mask << shift)) | ((v & mask) << shift);
}

// One benchmark iteration is a pass over the whole set, with op called once per word. op has to
// keep its own result alive with DoNotOptimize, or the compiler may drop its work.
template <typename Op>
void overWords(benchmark::State& state, Op op) {
  const auto& data = words();
  for (auto _ : state) {
    for (const std::uint32_t w : data) op(w);
    // Makes the compiler treat memory as read and changed here, so that stores are not put off or
    // merged across passes.
    benchmark::ClobberMemory();
  }
  // Counts words, not passes, so that the reported rate is per operation.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(data.size()));
}

// Read every field of a word.
void readAllFieldsLibrary(benchmark::State& state) {
  overWords(state, [](std::uint32_t w) {
    const ConfigRegister r{w};
    std::uint32_t sum = 0;
    // Walks the layout's table, while the handwritten side has its shifts written out; the sum
    // makes every field's value count.
    for (const cfgreg::FieldSpec& f : cfgreg::configLayout) sum += r.get(f.field);
    benchmark::DoNotOptimize(sum);
  });
}
void readAllFieldsHandwritten(benchmark::State& state) {
  overWords(state, [](std::uint32_t w) {
    std::uint32_t sum = bits(w, 0, 0xFFFF);
    // The fields from bit 16 up: four of one bit, one of three at 20 to 22, then nine of one bit.
    // With the low 16 they cover all 32 bits.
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
    // The top three bits, 0 to 7, so the value always fits the three-bit field.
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
// The fields leave bits 12 to 27 and 36 to 55 uncovered, hence Partial coverage.
struct WideLayout {
  using Storage = std::uint64_t;
  using Field = wide;
  static constexpr cfgreg::Coverage coverage = cfgreg::Coverage::Partial;
  // Each row ends with the lowest bit and the width: Across takes bits 28 to 35, four on each side
  // of the 32-bit boundary.
  static constexpr auto rows = std::to_array<cfgreg::FieldRow<wide>>({
      {wide::Low, "Low", 0, 12},
      {wide::Across, "Across", 28, 8},
      {wide::High, "High", 56, 8},
  });
};
// Makes 64 bits of one word: the word itself on top, and below it a product that wraps modulo
// 2^32, so both halves vary.
constexpr std::uint64_t wideOf(std::uint32_t w) {
  const std::uint32_t mixed = w * 0x9E3779B9U;
  // Widened before the shift, since shifting a 32-bit value by 32 is undefined.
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
    // The mask is widened too: in 32 bits, 0xFF << 28 would lose its upper four bits.
    std::uint64_t r = (x & ~(std::uint64_t{0xFF} << 28)) | ((std::uint64_t{w >> 24} & 0xFF) << 28);
    benchmark::DoNotOptimize(r);
  });
}

// Write one byte.
void writeByteLibrary(benchmark::State& state) {
  overWords(state, [](std::uint32_t w) {
    ConfigRegister r{w};
    // Bytes count from 1 at the low end, so byte3 is bits 16 to 23, as in the handwritten put at
    // shift 16.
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
    // Needed after each step: the next setWord replaces the whole word, so without this the
    // compiler could drop the first one.
    benchmark::DoNotOptimize(r);
    r.setWord(w | 0xF0F0F0F0);
    benchmark::DoNotOptimize(r);
    r.set(bytes::byte1, static_cast<std::uint8_t>(w >> 8));
    benchmark::DoNotOptimize(r);
    // Reserved is the low 16 bits and so overwrites the byte1 just set; the observation between
    // them keeps both writes.
    r.set(config::Reserved, w >> 16);
    benchmark::DoNotOptimize(r);
    r.set(config::Enable, w >> 31);
    benchmark::DoNotOptimize(r);
  });
}
void fiveStepsHandwritten(benchmark::State& state) {
  overWords(state, [](std::uint32_t w) {
    // The same steps in the same order as the library's, with an observation after each; a change
    // to one side has to be made in the other.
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

// The report printed to a fully buffered stream over /dev/null, so that the
// stream's own cost is one large write now and then, the same for both.
template <typename Print>
void reportToStream(benchmark::State& state, Print print) {
  std::FILE* out = std::fopen("/dev/null", "w");  // NOLINT(cppcoreguidelines-owning-memory)
  // setvbuf has to come before any output on the stream. Given a null buffer, the C library
  // provides the 64 KiB itself.
  if (out == nullptr || std::setvbuf(out, nullptr, _IOFBF, std::size_t{1} << 16) != 0) {
    state.SkipWithError("cannot open /dev/null");
    return;
  }
  const auto& data = words();
  std::size_t i = 0;
  for (auto _ : state) {
    // One report per iteration, not a pass over all the words; the index wraps round after 4096.
    print(out, data[i++ % data.size()]);
    benchmark::ClobberMemory();
  }
  // Outside the timed loop, so the last flush is not measured.
  std::fclose(out);  // NOLINT(cppcoreguidelines-owning-memory): a C stream, closed here
}
void reportLibrary(benchmark::State& state) {
  reportToStream(state, [](std::FILE* out, std::uint32_t w) {
    cfgreg::printRegisterBreakdown(ConfigRegister{w}, out);
  });
}
void reportHandwritten(benchmark::State& state) {
  reportToStream(state, [](std::FILE* out, std::uint32_t w) {
    std::fprintf(out, "Word: 0x%08X\n", w);
    // Lowest byte first: 0x12345678 prints as 0x78 0x56 0x34 0x12.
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

// The report formatted into a buffer: the library's writer against one
// snprintf call with the whole report as its format.
void reportFormatLibrary(benchmark::State& state) {
  // Made once, outside the timed loop, and overwritten by each report.
  cfgreg::ReportBuffer<ConfigRegister> text{};
  overWords(state, [&text](std::uint32_t w) {
    // Both the returned value and the buffer are observed, so neither the call nor its stores can
    // be dropped.
    benchmark::DoNotOptimize(cfgreg::writeRegisterBreakdown(ConfigRegister{w}, text));
    benchmark::DoNotOptimize(text);
  });
}
void reportFormatHandwritten(benchmark::State& state) {
  // The report has a fixed length, as each field prints a fixed number of digits: 299 characters
  // and the terminating null fill the 300 exactly.
  std::array<char, 300> text{};
  overWords(state, [&text](std::uint32_t w) {
    benchmark::DoNotOptimize(std::snprintf(
        text.data(), text.size(),
        "Word: 0x%08X\nBytes: 0x%02X 0x%02X 0x%02X 0x%02X\nConfig:\n  Reserved: 0x%04X\n"
        "  Enable: %u, InterruptEnable: %u, ModeSelect: %u, ClockSource: %u, ClockDivider: %u\n"
        "  Reset: %u, DataDirection: %u, PullUpEnable: %u, PowerDown: %u, DiagnosticEnable: %u\n"
        "  FilterEnable: %u, OutputDrive: %u, InputInvert: %u, ReservedBit: %u\n\n",
        w, bits(w, 0, 0xFF), bits(w, 8, 0xFF), bits(w, 16, 0xFF), bits(w, 24, 0xFF),
        bits(w, 0, 0xFFFF), bits(w, 16, 1), bits(w, 17, 1), bits(w, 18, 1), bits(w, 19, 1),
        bits(w, 20, 7), bits(w, 23, 1), bits(w, 24, 1), bits(w, 25, 1), bits(w, 26, 1),
        bits(w, 27, 1), bits(w, 28, 1), bits(w, 29, 1), bits(w, 30, 1), bits(w, 31, 1)));
    benchmark::DoNotOptimize(text);
  });
}

struct Pair {
  const char* operation;
  void (*library)(benchmark::State&);
  void (*handwritten)(benchmark::State&);
};

// The count is part of the type: an extra row does not compile, but a missing one would leave null
// pointers for main to register.
constexpr std::array<Pair, 7> kPairs{{
    {"ReadAllFields", readAllFieldsLibrary, readAllFieldsHandwritten},
    {"WriteField", writeFieldLibrary, writeFieldHandwritten},
    {"WriteField64", writeField64Library, writeField64Handwritten},
    {"WriteByte", writeByteLibrary, writeByteHandwritten},
    {"FiveSteps", fiveStepsLibrary, fiveStepsHandwritten},
    {"Report", reportLibrary, reportHandwritten},
    {"ReportFormat", reportFormatLibrary, reportFormatHandwritten},
}};

}  // namespace

int main(int argc, char** argv) {
  for (const Pair& p : kPairs) {
    // The two names differ only after the slash, which is what lets a script match the pair.
    benchmark::RegisterBenchmark((std::string(p.operation) + "/Library").c_str(), p.library);
    benchmark::RegisterBenchmark((std::string(p.operation) + "/Handwritten").c_str(),
                                 p.handwritten);
  }
  // Takes the library's own flags out of argv; whatever is left counts as unrecognized below and
  // ends the program with status 1 before anything runs.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
