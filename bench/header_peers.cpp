// Writes, for the compile-time benchmark (header_compile.py), from one SVD
// file as the loader reads it:
//   plain.h        the registers as a plain C header of the CMSIS kind: for
//                  every register its address, and for each field its
//                  position, mask and named values, as #defines;
//   use_plain.cpp  a translation unit that uses a few registers through it;
//   use_typed.cpp  the same through the header regview --emit-cpp writes
//                  (typed.hpp, which the benchmark makes), and
//   use_one.cpp    one of those registers through the header of its
//                  peripheral alone (one.hpp).
// It prints the name of that peripheral, for regview --emit-cpp.
//
//   usage: header_peers FILE.svd OUTDIR
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "regmap/emit_cpp.hpp"
#include "regmap/load.hpp"

namespace {

// The pieces, one after another.
template <typename... Pieces>
std::string join(const Pieces&... pieces) {
  std::string out;
  (out.append(std::string_view{pieces}), ...);
  return out;
}

std::string hex(std::uint64_t value) {
  std::string text(24, '\0');
  text.resize(
      static_cast<std::size_t>(std::snprintf(text.data(), text.size(), "0x%" PRIX64 "u", value)));
  return text;
}

// A register's path as one C identifier: DMA.CH[2].CTRL is DMA_CH_2_CTRL.
std::string macroOf(std::string_view path) { return regmap::identifierOf(path); }

const char* storageOf(unsigned size) {
  switch (size) {
    case 8: return "uint8_t";
    case 16: return "uint16_t";
    case 64: return "uint64_t";
    default: return "uint32_t";
  }
}

// Every register of the device, its fields and their values, once each.
std::string plainHeader(const regmap::Device& device) {
  std::string out = "/* The registers of " + std::string(device.name()) +
                    ", as #defines. */\n#pragma once\n#include <stdint.h>\n";
  std::set<std::string> defined;
  const auto define = [&](const std::string& name, const std::string& value) {
    if (defined.insert(name).second) out += "#define " + name + " " + value + "\n";
  };
  const std::string prefix = regmap::identifierOf(device.name()) + "_";
  for (const regmap::Register& r : device.registers()) {
    const std::string reg = prefix + macroOf(r.path);
    define(reg, "(*(volatile " + std::string(storageOf(r.size)) + "*)" + hex(r.address) + ")");
    for (const regmap::Field& f : r.fields) {
      const std::string field = reg + "_" + regmap::identifierOf(f.name);
      define(field + "_Pos", std::to_string(f.lsb) + "u");
      define(field + "_Msk", hex(cfgreg::BitRange<std::uint64_t>{f.lsb, f.width}.mask()));
      for (const regmap::EnumSet& set : f.enums) {
        for (const regmap::EnumValue& v : set.values) {
          if (!v.isDefault) define(field + "_" + regmap::identifierOf(v.name), hex(v.value));
        }
      }
    }
  }
  return out;
}

// The registers the translation units use: the first with a field in each
// of the first four peripherals that have one and copy no other.
std::vector<const regmap::Register*> chosen(const regmap::Device& device) {
  std::vector<const regmap::Register*> registers;
  std::uint32_t last = ~std::uint32_t{0};
  for (const regmap::Register& r : device.registers()) {
    if (registers.size() == 4) break;
    if (r.peripheral == last || r.fields.empty() || r.path.find('[') != std::string_view::npos ||
        !device.peripherals()[r.peripheral].derivedFrom.empty() ||
        std::count(r.path.begin(), r.path.end(), '.') != 1 ||
        r.access != regmap::Access::ReadWrite) {
      continue;
    }
    registers.push_back(&r);
    last = r.peripheral;
  }
  return registers;
}

// Each register: its first field set to 1, its word read and written back.
std::string plainUse(const regmap::Device& device,
                     const std::vector<const regmap::Register*>& registers) {
  std::string out = "#include \"plain.h\"\nunsigned use(unsigned v) {\n  unsigned sum = 0;\n";
  const std::string prefix = regmap::identifierOf(device.name()) + "_";
  for (const regmap::Register* r : registers) {
    const std::string reg = prefix + macroOf(r->path);
    const std::string field = reg + "_" + regmap::identifierOf(r->fields.front().name);
    out += join("  ", reg, " = (", reg, " & ~", field, "_Msk) | ((v << ", field, "_Pos) & ", field,
                "_Msk);\n  sum += (", reg, " & ", field, "_Msk) >> ", field, "_Pos;\n");
  }
  return out + "  return sum;\n}\nint main() { return static_cast<int>(use(1)); }\n";
}

std::string typedUse(const regmap::Device& device,
                     const std::vector<const regmap::Register*>& registers,
                     const std::string& header, std::size_t count) {
  std::string out =
      "#include \"" + header + "\"\nunsigned use(unsigned v) {\n  unsigned sum = 0;\n";
  const std::string ns = regmap::deviceNamespaceOf(device.name());
  for (std::size_t i = 0; i < count; ++i) {
    const regmap::Register* r = registers[i];
    const auto& p = device.peripherals()[r->peripheral];
    const std::string field = regmap::identifierOf(r->fields.front().name);
    out += join("  {\n    const auto reg = ", ns, "::", regmap::identifierOf(p.name), "->",
                regmap::identifierOf(r->name),
                "();\n    using R = decltype(reg)::Register;\n"
                "    reg.modify([v](R r) { return r.with<R::Field::",
                field, ">(v); });\n    sum += reg.read().get<R::Field::", field,
                ">().number();\n  }\n");
  }
  return out + "  return sum;\n}\nint main() { return static_cast<int>(use(1)); }\n";
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): where, then what
bool write(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  const std::span<char*> args(argv, static_cast<std::size_t>(argc));
  if (args.size() != 3) {
    std::fputs("usage: header_peers FILE.svd OUTDIR\n", stderr);
    return 2;
  }
  const regmap::Loaded loaded = regmap::loadSvdFile(args[1]);
  if (!loaded) {
    std::fprintf(stderr, "header_peers: %s:%u: %s\n", args[1], unsigned{loaded.error().line},
                 loaded.error().message.c_str());
    return 2;
  }
  const regmap::Device& device = loaded.device();
  const std::vector<const regmap::Register*> registers = chosen(device);
  if (registers.empty()) {
    std::fputs("header_peers: no register with a field to use\n", stderr);
    return 2;
  }
  const std::string dir = args[2];
  if (!write(dir + "/plain.h", plainHeader(device)) ||
      !write(dir + "/use_plain.cpp", plainUse(device, registers)) ||
      !write(dir + "/use_typed.cpp", typedUse(device, registers, "typed.hpp", registers.size())) ||
      !write(dir + "/use_one.cpp", typedUse(device, registers, "one.hpp", 1))) {
    std::fprintf(stderr, "header_peers: cannot write into %s\n", args[2]);
    return 2;
  }
  std::printf("%s\n",
              std::string(device.peripherals()[registers.front()->peripheral].name).c_str());
  return 0;
}
