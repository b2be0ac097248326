#include "svd_expand.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "svd_dim.hpp"
#include "text.hpp"

namespace regmap::svd {

using text::cat;
using text::hex;
using text::quoted;

namespace {

std::uint64_t ones(unsigned bits) { return cfgreg::BitRange<std::uint64_t>{0, bits}.maxValue(); }

}  // namespace

class DeviceBuilder {
 public:
  DeviceBuilder(const RawMap& map, Device& device, Diagnostics& diagnostics)
      : map_{map}, device_{device}, diagnostics_{diagnostics} {}

  Failure run() {
    device_.name_ = map_.device.name;
    device_.description_ = map_.device.description;
    if (!countFits()) return std::move(failure_);
    for (const std::uint32_t p : map_.device.peripherals) {
      peripheral(p);
      if (failure_) return std::move(failure_);
    }
    index();
    return std::move(failure_);
  }

  // The file's strings and enumerated values, which the device keeps.
  void take(StringStore strings, std::vector<std::vector<EnumValue>> values) {
    device_.names_ = std::move(strings);
    device_.enumValueLists_ = std::move(values);
  }

  // Gives the device the flaws, in line order.
  // A flaw of a description that several registers share is noted once.
  void keep(Diagnostics diagnostics) {
    std::ranges::stable_sort(diagnostics, {}, &Diagnostic::line);
    const auto same = [](const Diagnostic& a, const Diagnostic& b) {
      return a.line == b.line && a.message == b.message;
    };
    diagnostics.erase(std::unique(diagnostics.begin(), diagnostics.end(), same), diagnostics.end());
    device_.diagnostics_ = std::move(diagnostics);
  }

 private:
  // Where the elements being expanded are: the path so far, the address
  // their offsets count from, and the properties they inherit.
  struct Context {
    std::string path;
    std::uint64_t base = 0;
    Properties properties;
    std::uint32_t peripheral = 0;
    unsigned depth = 0;
  };

  void fail(std::uint32_t line, std::string message) {
    if (!failure_) failure_ = {line, std::move(message)};
  }
  void flaw(Diagnostic::Severity severity, std::uint32_t line, std::string message) {
    diagnostics_.push_back({severity, line, std::move(message)});
  }

  // Counts the elements the file expands to before making any, and fails
  // at the first description whose elements alone are past the budget.
  bool countFits() {
    clusterCounts_.assign(map_.clusters.size(), std::nullopt);
    std::uint64_t total = 0;
    for (const std::uint32_t p : map_.device.peripherals) {
      const RawPeripheral& raw = map_.peripherals[p];
      total = saturating(total, times(raw.dim, saturating(1, countOf(raw.children)), raw.line));
      if (failure_) return false;
    }
    if (total > maxElements) return tooMany(map_.device.line);
    device_.registers_.reserve(total);  // a few more than the registers: no copy as they come
    return true;
  }

  std::uint64_t countOf(const std::vector<Child>& children) {
    std::uint64_t total = 0;
    for (const Child& c : children) {
      if (c.kind == Child::Kind::Register) {
        const RawRegister& r = map_.registers[c.index];
        total = saturating(total, times(r.dim, 1, r.line));
      } else {
        std::optional<std::uint64_t>& known = clusterCounts_[c.index];
        if (!known) {
          const RawCluster& raw = map_.clusters[c.index];
          known = 0;  // a cluster that holds itself adds nothing more
          known = times(raw.dim, saturating(1, countOf(raw.children)), raw.line);
        }
        total = saturating(total, *known);
      }
      if (failure_) return 0;
    }
    return total;
  }

  // `each` elements for every element of `dim`.
  // NOLINTNEXTLINE(*-swappable-parameters)
  std::uint64_t times(const Dim& dim, std::uint64_t each, std::uint32_t line) {
    std::uint64_t count = each;
    if (dim.count && __builtin_mul_overflow(*dim.count, each, &count)) count = UINT64_MAX;
    if (count > maxElements) tooMany(line);
    return count;
  }

  static std::uint64_t saturating(std::uint64_t a, std::uint64_t b) {
    std::uint64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? UINT64_MAX : sum;
  }

  bool tooMany(std::uint32_t line) {
    fail(line, cat("the file expands to more than ", maxElements,
                   " peripherals, clusters and registers"));
    return false;
  }

  // Takes `count` more elements from the budget; false (and a failure) if
  // the file would expand past it.
  bool spend(std::uint64_t count, std::uint32_t line) {  // NOLINT(*-swappable-parameters)
    if (count > maxElements - elements_) return tooMany(line);
    elements_ += count;
    return true;
  }

  // NOLINTNEXTLINE(*-swappable-parameters): base + offset + i * increment
  bool address(std::uint64_t base, std::uint64_t offset, std::uint64_t i, std::uint64_t increment,
               std::uint32_t line, std::uint64_t& out) {
    std::uint64_t step = 0;
    if (__builtin_mul_overflow(i, increment, &step) || __builtin_add_overflow(base, offset, &out) ||
        __builtin_add_overflow(out, step, &out)) {
      fail(line, "an address does not fit in 64 bits");
      return false;
    }
    return true;
  }

  void peripheral(std::uint32_t index) {
    const RawPeripheral& p = map_.peripherals[index];
    const DimNames names(p.name, p.dim, failure_);
    if (failure_ || !spend(names.count(), p.line)) return;
    const Properties properties = p.properties.over(map_.device.properties);
    for (std::uint64_t i = 0; i < names.count() && !failure_; ++i) {
      Peripheral out;
      out.name = device_.names_.keep(names.name(i));
      out.description = p.description;
      out.groupName = p.groupName;
      out.derivedFrom = p.derivedFrom;
      out.line = p.line;
      if (!address(p.baseAddress.value_or(0), 0, i, p.dim.increment.value_or(0), p.line,
                   out.baseAddress)) {
        return;
      }
      out.firstRegister = static_cast<std::uint32_t>(device_.registers_.size());
      const auto number = static_cast<std::uint32_t>(device_.peripherals_.size());
      device_.peripherals_.push_back(out);
      children(p.children, {std::string(out.name), out.baseAddress, properties, number, 0});
      device_.peripherals_[number].registerCount =
          static_cast<std::uint32_t>(device_.registers_.size()) - out.firstRegister;
    }
  }

  void children(const std::vector<Child>& list, const Context& context) {
    for (const Child& c : list) {
      if (failure_) return;
      if (c.kind == Child::Kind::Register) {
        reg(c.index, context);
      } else {
        cluster(c.index, context);
      }
    }
  }

  void cluster(std::uint32_t index, const Context& context) {
    const RawCluster& c = map_.clusters[index];
    if (context.depth >= maxClusterDepth) {
      fail(c.line, cat("clusters are nested more than ", maxClusterDepth, " deep"));
      return;
    }
    const DimNames names(c.name, c.dim, failure_);
    if (failure_ || !spend(names.count(), c.line)) return;
    const Properties properties = c.properties.over(context.properties);
    for (std::uint64_t i = 0; i < names.count() && !failure_; ++i) {
      Cluster out;
      out.path = device_.names_.keep(cat(context.path, '.', names.name(i)));
      out.description = c.description;
      out.line = c.line;
      if (!address(context.base, c.addressOffset.value_or(0), i, c.dim.increment.value_or(0),
                   c.line, out.address)) {
        return;
      }
      device_.clusters_.push_back(out);
      children(c.children, {std::string(out.path), out.address, properties, context.peripheral,
                            context.depth + 1});
    }
  }

  void reg(std::uint32_t index, const Context& context) {
    const RawRegister& r = map_.registers[index];
    const DimNames names(r.name, r.dim, failure_);
    if (failure_ || !spend(names.count(), r.line)) return;
    const Properties properties = r.properties.over(context.properties);
    const unsigned size = properties.size.value_or(32);
    const Access access = properties.access.value_or(Access::ReadWrite);
    const std::uint64_t reset = fitted(properties.resetValue.value_or(0), size, "reset value", r);
    const std::uint64_t mask =
        fitted(properties.resetMask.value_or(ones(size)), size, "reset mask", r);
    const std::span<const Field> fields = fieldsOf(index, size, access);
    if (failure_) return;
    for (std::uint64_t i = 0; i < names.count() && !failure_; ++i) {
      std::string name = names.name(i);
      if (!r.alternateGroup.empty()) name = cat(name, '_', r.alternateGroup);
      Register out;
      out.path = device_.names_.keep(cat(context.path, '.', name));
      out.name = out.path.substr(out.path.size() - name.size());
      out.description = r.description;
      out.size = size;
      out.access = access;
      out.resetValue = reset;
      out.resetMask = mask;
      out.readAction = r.readAction.value_or(ReadAction::None);
      out.fields = fields;
      out.alternateGroup = r.alternateGroup;
      out.alternateRegister = r.alternateRegister;
      out.peripheral = context.peripheral;
      out.definition = index;
      out.line = r.line;
      if (!address(context.base, r.addressOffset.value_or(0), i, r.dim.increment.value_or(0),
                   r.line, out.address)) {
        return;
      }
      device_.registers_.push_back(out);
    }
  }

  // `value` cut to the register's `size` bits; a flaw if that changes it.
  std::uint64_t fitted(std::uint64_t value, unsigned size, std::string_view what,
                       const RawRegister& r) {
    const std::uint64_t all = ones(size);
    if ((value & ~all) != 0) {
      flaw(Diagnostic::Severity::Warning, r.line,
           cat("register ", quoted(r.name), ": ", what, ' ', hex(value), " is wider than its ",
               size, " bits; read as ", hex(value & all)));
    }
    return value & all;
  }

  // The fields of a register description in a register of `size` bits,
  // made once for every register that shares them.
  std::span<const Field> fieldsOf(std::uint32_t index, unsigned size, Access access) {
    const auto key = std::make_tuple(index, size, access);
    if (const auto it = fieldLists_.find(key); it != fieldLists_.end()) return it->second;
    const RawRegister& r = map_.registers[index];
    std::vector<Field> fields;
    for (const std::uint32_t f : r.fields) {
      const RawField& raw = map_.fields[f];
      const DimNames names(raw.name, raw.dim, failure_);
      if (failure_) return {};
      if (!raw.lsb || !raw.width) {
        fail(raw.line, cat("field ", quoted(raw.name), " has no bit range"));
        return {};
      }
      if (names.count() > maxFields - fieldCount_) {
        fail(raw.line, cat("the file expands to more than ", maxFields, " fields"));
        return {};
      }
      fieldCount_ += names.count();
      const std::span<const EnumSet> enums = enumSetsOf(raw);
      for (std::uint64_t i = 0; i < names.count(); ++i) {
        Field out;
        out.name = names.count() == 1 && raw.dim.count == std::nullopt
                       ? raw.name
                       : device_.names_.keep(names.name(i));
        out.description = raw.description;
        // Element i lies at lsb + i * increment, which must not wrap: the
        // room left above the first element bounds i * increment.
        const std::uint64_t step = raw.dim.increment.value_or(0);
        const std::uint64_t end = *raw.lsb + *raw.width;
        if (end > 64 || (step != 0 && i > (64 - end) / step)) {
          fail(raw.line, cat("field ", quoted(out.name), " does not lie within 64 bits"));
          return {};
        }
        out.lsb = static_cast<unsigned>(*raw.lsb + i * step);
        out.width = *raw.width;
        out.access = raw.access.value_or(access);
        out.modifiedWriteValues = raw.modifiedWriteValues.value_or(
            r.modifiedWriteValues.value_or(cfgreg::WriteEffect::Store));
        out.readAction = raw.readAction.value_or(r.readAction.value_or(ReadAction::None));
        out.enums = enums;
        out.line = raw.line;
        fields.push_back(out);
      }
    }
    checkFields(r, fields, size);
    device_.fieldLists_.push_back(std::move(fields));
    const std::span<const Field> kept = device_.fieldLists_.back();
    fieldLists_.emplace(key, kept);
    return kept;
  }

  std::span<const EnumSet> enumSetsOf(const RawField& field) {
    std::vector<EnumSet> sets;
    for (const std::uint32_t e : field.enumSets) {
      const RawEnumSet& raw = map_.enumSets[e];
      sets.push_back({raw.name, raw.usage.value_or(Usage::ReadWrite), enumValuesOf(e)});
    }
    if (sets.empty()) return {};
    device_.enumSetLists_.push_back(std::move(sets));
    return device_.enumSetLists_.back();
  }

  [[nodiscard]] std::span<const EnumValue> enumValuesOf(std::uint32_t index) const {
    const RawEnumSet& set = map_.enumSets[index];
    if (set.valueCount == 0) return {};
    return std::span(device_.enumValueLists_[set.valueList])
        .subspan(set.firstValue, set.valueCount);
  }

  // Flaws of a register's fields: past its bits, sharing bits, or sharing
  // a name. Each is noted once, where the field is written; sorting keeps
  // the work in proportion even for a register of a great many fields.
  void checkFields(const RawRegister& r, const std::vector<Field>& fields, unsigned size) {
    std::vector<const Field*> order;
    for (const Field& f : fields) {
      order.push_back(&f);
      if (f.msb() >= size) {
        flaw(Diagnostic::Severity::Error, f.line,
             cat("field ", quoted(f.name), " (bits ", f.lsb, " to ", f.msb(), ") lies past its ",
                 size, "-bit register ", quoted(r.name)));
      }
    }
    std::ranges::stable_sort(order, {}, &Field::lsb);
    const Field* widest = nullptr;  // of the fields so far, the one that reaches highest
    for (const Field* f : order) {
      if (widest != nullptr && f->lsb <= widest->msb()) {
        flaw(Diagnostic::Severity::Error, f->line,
             cat("fields ", quoted(widest->name), " and ", quoted(f->name), " of register ",
                 quoted(r.name), " share bits"));
      }
      if (widest == nullptr || f->msb() > widest->msb()) widest = f;
    }
    std::ranges::stable_sort(order, {}, &Field::name);
    for (std::size_t i = 1; i < order.size(); ++i) {
      if (order[i]->name == order[i - 1]->name) {
        flaw(Diagnostic::Severity::Error, order[i]->line,
             cat("register ", quoted(r.name), " has two fields named ", quoted(order[i]->name)));
      }
    }
  }

  // Lookup tables, and registers that share a path.
  void index() {
    auto& byPath = device_.byPath_;
    auto& byAddress = device_.byAddress_;
    for (const Register& r : device_.registers_) {
      byPath.push_back(&r);
      byAddress.push_back(&r);
    }
    std::ranges::stable_sort(byPath, {}, &Register::path);
    std::ranges::stable_sort(byAddress, {}, &Register::address);
    device_.indexAddresses();
    for (std::size_t i = 1; i < byPath.size(); ++i) {
      if (byPath[i]->path == byPath[i - 1]->path) {
        flaw(Diagnostic::Severity::Error, byPath[i]->line,
             cat("register path ", quoted(byPath[i]->path), " is given twice (also on line ",
                 byPath[i - 1]->line, ')'));
      }
    }
  }

  const RawMap& map_;
  Device& device_;
  Diagnostics& diagnostics_;
  Failure failure_;
  std::uint64_t elements_ = 0;
  std::vector<std::optional<std::uint64_t>> clusterCounts_;
  std::uint64_t fieldCount_ = 0;
  std::map<std::tuple<std::uint32_t, unsigned, Access>, std::span<const Field>> fieldLists_;
};

Failure expand(RawMap& map, Device& device, Diagnostics diagnostics, StringStore strings) {
  DeviceBuilder builder(map, device, diagnostics);
  builder.take(std::move(strings), std::move(map.enumValues));
  Failure failure = builder.run();
  builder.keep(std::move(diagnostics));
  return failure;
}

}  // namespace regmap::svd
