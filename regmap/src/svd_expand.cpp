#include "svd_expand.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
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
  DeviceBuilder(const RawMap& map, Device& device, Diagnostics& diagnostics, Budget& budget)
      : map_{map}, device_{device}, diagnostics_{diagnostics}, budget_{budget} {}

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

  // An element of `bytes` more, at `line`: false, and a failure, once the
  // model is past its budget.
  // NOLINTNEXTLINE(*-swappable-parameters): elements, bytes, line
  bool spend(std::uint64_t elements, std::uint64_t bytes, std::uint32_t line) {
    budget_.allow(elements);
    if (budget_.spend(bytes)) return true;
    fail(line, budget_.refusal());
    return false;
  }
  std::string_view keep(std::string_view text, std::uint32_t line) {
    if (!spend(0, text.size(), line)) return {};
    return device_.names_.keep(text);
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
  bool spendElements(std::uint64_t count, std::uint32_t line) {  // NOLINT(*-swappable-parameters)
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
    if (failure_ || !spendElements(names.count(), p.line)) return;
    const Properties properties = p.properties.over(map_.device.properties);
    for (std::uint64_t i = 0; i < names.count() && !failure_; ++i) {
      Peripheral out;
      if (!spend(1, sizeof(Peripheral), p.line)) return;
      out.name = keep(names.name(i), p.line);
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
    if (failure_ || !spendElements(names.count(), c.line)) return;
    const Properties properties = c.properties.over(context.properties);
    for (std::uint64_t i = 0; i < names.count() && !failure_; ++i) {
      Cluster out;
      if (!spend(1, sizeof(Cluster), c.line)) return;
      out.path = keep(cat(context.path, '.', names.name(i)), c.line);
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
    if (failure_ || !spendElements(names.count(), r.line)) return;
    const Properties properties = r.properties.over(context.properties);
    const unsigned size = properties.size.value_or(32);
    const Access inherited = properties.access.value_or(Access::ReadWrite);
    // Flaws of the description are noted once, under its first path: none
    // where `where` is empty. Those of its fields, once for all that share them.
    const std::string path = cat(context.path, '.', r.name);
    const std::string_view where = noted_.insert(index).second ? path : std::string_view{};
    const std::uint64_t reset =
        fitted(properties.resetValue.value_or(0), size, "reset value", r, where);
    const std::uint64_t mask =
        fitted(properties.resetMask.value_or(ones(size)), size, "reset mask", r, where);
    const std::span<const Field> fields = fieldsOf(index, size, inherited, path);
    if (failure_) return;
    const Access access = accessOf(r, inherited, fields, where);
    for (std::uint64_t i = 0; i < names.count() && !failure_; ++i) {
      const std::string name = names.name(i);
      Register out;
      if (!spend(1, sizeof(Register) + kIndexBytes, r.line)) return;
      out.path = keep(cat(context.path, '.', name), r.line);
      if (failure_) return;
      out.name = out.path.substr(out.path.size() - name.size());
      if (!r.alternateGroup.empty()) {
        // Its path with the group too, in case another register has its name.
        const std::string_view grouped = keep(cat(out.path, '_', r.alternateGroup), r.line);
        if (failure_) return;
        grouped_.push_back(
            {device_.registers_.size(), grouped, name.size() + 1 + r.alternateGroup.size()});
      }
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

  // A register's access: its own, where the file gives one; else that of
  // its fields, where all are read-only or all write-only; else what it
  // inherits. Where its own says otherwise than its fields, a warning.
  Access accessOf(const RawRegister& r, Access inherited, std::span<const Field> fields,
                  std::string_view where) {
    const auto shared = [&fields]() -> std::optional<Access> {
      if (fields.empty()) return std::nullopt;
      const Access a = fields.front().access;
      if (a != Access::ReadOnly && a != Access::WriteOnly) return std::nullopt;
      if (!std::ranges::all_of(fields, [a](const Field& f) { return f.access == a; })) {
        return std::nullopt;
      }
      return a;
    }();
    if (!r.properties.access) return shared.value_or(inherited);
    const Access own = *r.properties.access;
    if (where.empty()) return own;
    if (shared && *shared != own) {
      flaw(Diagnostic::Severity::Warning, r.line,
           cat("register ", quoted(where), " is ", accessName(own), " but all its fields are ",
               accessName(*shared)));
      return own;
    }
    for (const std::uint32_t i : r.fields) {
      const RawField& f = map_.fields[i];
      if (!f.access || !contradicts(own, *f.access)) continue;
      flaw(Diagnostic::Severity::Warning, f.line,
           cat("register ", quoted(where), " is ", accessName(own), " but its field ",
               quoted(f.name), " is ", accessName(*f.access)));
    }
    return own;
  }

  // A field that can be written in a register that cannot, or one that
  // can be read in a register that cannot.
  static bool contradicts(Access reg, Access field) noexcept {
    const auto readable = [](Access a) { return a != Access::WriteOnly && a != Access::WriteOnce; };
    return (reg == Access::ReadOnly && field != Access::ReadOnly) ||
           (!readable(reg) && readable(field));
  }

  // `value` cut to the register's `size` bits; a flaw if that changes it
  // (noted where `where`, the register's path, is given).
  std::uint64_t fitted(std::uint64_t value, unsigned size, std::string_view what,
                       const RawRegister& r, std::string_view where) {
    const std::uint64_t all = ones(size);
    if ((value & ~all) != 0 && !where.empty()) {
      flaw(Diagnostic::Severity::Warning, r.line,
           cat("register ", quoted(where), ": ", what, ' ', hex(value), " is wider than its ", size,
               " bits; read as ", hex(value & all)));
    }
    return value & all;
  }

  // The fields of a register description in a register of `size` bits,
  // made once for every register that shares them.
  std::span<const Field> fieldsOf(std::uint32_t index, unsigned size, Access access,
                                  std::string_view where) {
    const auto key = std::make_tuple(index, size, access);
    if (const auto it = fieldLists_.find(key); it != fieldLists_.end()) return it->second;
    const RawRegister& r = map_.registers[index];
    std::vector<Field> fields;
    for (const std::uint32_t f : r.fields) {
      if (!addField(r, map_.fields[f], access, where, fields)) return {};
    }
    checkFields(where, fields, size);
    device_.fieldLists_.push_back(std::move(fields));
    const std::span<const Field> kept = device_.fieldLists_.back();
    fieldLists_.emplace(key, kept);
    return kept;
  }

  // The elements of field description `raw` of register `r`, after `fields`.
  bool addField(const RawRegister& r, const RawField& raw, Access access, std::string_view where,
                std::vector<Field>& fields) {
    const DimNames names(raw.name, raw.dim, failure_);
    if (failure_) return false;
    if (!raw.lsb || !raw.width) {
      fail(raw.line, cat("field ", quoted(raw.name), " has no bit range"));
      return false;
    }
    if (names.count() > maxFields - fieldCount_) {
      fail(raw.line, cat("the file expands to more than ", maxFields, " fields"));
      return false;
    }
    fieldCount_ += names.count();
    if (!spend(names.count(), names.count() * sizeof(Field), raw.line)) return false;
    const std::span<const EnumSet> enums = enumSetsOf(raw, where);
    if (failure_) return false;
    for (std::uint64_t i = 0; i < names.count(); ++i) {
      Field out;
      out.name = names.count() == 1 && raw.dim.count == std::nullopt
                     ? raw.name
                     : keep(names.name(i), raw.line);
      if (failure_) return false;
      out.description = raw.description;
      // Element i lies at lsb + i * increment, which must not wrap: the
      // room left above the first element bounds i * increment.
      const std::uint64_t step = raw.dim.increment.value_or(0);
      const std::uint64_t end = *raw.lsb + *raw.width;
      if (end > 64 || (step != 0 && i > (64 - end) / step)) {
        fail(raw.line, cat("field ", quoted(out.name), " does not lie within 64 bits"));
        return false;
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
    return true;
  }

  std::span<const EnumSet> enumSetsOf(const RawField& field, std::string_view where) {
    std::vector<EnumSet> sets;
    for (const std::uint32_t e : field.enumSets) {
      const RawEnumSet& raw = map_.enumSets[e];
      sets.push_back({raw.name, raw.usage.value_or(Usage::ReadWrite), enumValuesOf(e)});
      checkValues(where, field, raw, sets.back().values);
    }
    if (sets.empty()) return {};
    if (!spend(0, sets.size() * sizeof(EnumSet), field.line)) return {};
    device_.enumSetLists_.push_back(std::move(sets));
    return device_.enumSetLists_.back();
  }

  // Flaws of a field's values: one wider than the field, and two names
  // for one value (a report shows both).
  void checkValues(std::string_view where, const RawField& field, const RawEnumSet& set,
                   std::span<const EnumValue> values) {
    if (!field.width) return;
    const std::string name = cat(where, '.', field.name);
    const std::uint64_t all = ones(*field.width);
    for (const EnumValue& v : values) {
      if (v.isDefault || (v.value & v.care & ~all) == 0) continue;
      flaw(Diagnostic::Severity::Warning, set.line,
           cat("field ", quoted(name), ": value ", quoted(v.name), " (", v.value,
               ") is wider than its ", *field.width, *field.width == 1 ? " bit" : " bits"));
    }
    if (!set.derivedFrom.empty()) return;  // noted where its values are written
    std::vector<const EnumValue*> order;
    for (const EnumValue& v : values) {
      if (!v.isDefault && (v.value & v.care & ~all) == 0) order.push_back(&v);
    }
    const auto key = [all](const EnumValue* v) {
      return std::make_pair(v->value & v->care & all, v->care & all);
    };
    std::ranges::stable_sort(order, {}, key);
    for (std::size_t i = 1; i < order.size(); ++i) {
      if (key(order[i]) != key(order[i - 1]) || order[i]->name == order[i - 1]->name) continue;
      flaw(Diagnostic::Severity::Warning, set.line,
           cat("field ", quoted(name), ": ", quoted(order[i - 1]->name), " and ",
               quoted(order[i]->name), " name the same value ", order[i]->value));
    }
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
  void checkFields(std::string_view where, const std::vector<Field>& fields, unsigned size) {
    std::vector<const Field*> order;
    for (const Field& f : fields) {
      order.push_back(&f);
      if (f.msb() >= size) {
        flaw(Diagnostic::Severity::Error, f.line,
             cat("field ", quoted(f.name), " (bits ", f.lsb, " to ", f.msb(), ") lies past its ",
                 size, "-bit register ", quoted(where)));
      }
    }
    std::ranges::stable_sort(order, {}, &Field::lsb);
    checkOverlaps(where, order);
    std::ranges::stable_sort(order, {}, &Field::name);
    for (std::size_t i = 1; i < order.size(); ++i) {
      if (order[i]->name == order[i - 1]->name) {
        flaw(Diagnostic::Severity::Error, order[i]->line,
             cat("register ", quoted(where), " has two fields named ", quoted(order[i]->name)));
      }
    }
  }

  // Fields, sorted by their lowest bit, that share bits. A read-only field
  // over a write-only one is the usual way to give bits a meaning for
  // reading and another for writing: a note, not an error. Of the fields
  // so far, the one of each access (read-only, write-only, any other)
  // that reaches highest overlaps each later field that any of that
  // access overlaps, so that two write-only fields under a wide read-only
  // one are found too.
  void checkOverlaps(std::string_view where, std::span<const Field* const> order) {
    const auto sideOf = [](Access a) -> std::size_t {
      return a == Access::ReadOnly ? 0 : a == Access::WriteOnly ? 1 : 2;
    };
    std::array<const Field*, 3> widest{};
    for (const Field* f : order) {
      const std::size_t side = sideOf(f->access);
      for (std::size_t other = 0; other < widest.size(); ++other) {
        const Field* w = widest[other];
        if (w == nullptr || f->lsb > w->msb()) continue;
        const bool split = side + other == 1;  // one read-only, one write-only
        flaw(split ? Diagnostic::Severity::Note : Diagnostic::Severity::Error, f->line,
             cat("fields ", quoted(w->name), " and ", quoted(f->name), " of register ",
                 quoted(where), " share bits", split ? ", one read-only and one write-only" : ""));
      }
      if (widest[side] == nullptr || f->msb() > widest[side]->msb()) widest[side] = f;
    }
  }

  // An alternate whose path another register has too takes its group's
  // name after its own; every other alternate is also found by that path.
  void groupAlternates() {
    if (grouped_.empty()) return;
    auto& byPath = device_.byPath_;
    std::vector<bool> shared(device_.registers_.size(), false);
    const Register* const first = device_.registers_.data();
    for (std::size_t i = 1; i < byPath.size(); ++i) {
      if (byPath[i]->path != byPath[i - 1]->path) continue;
      shared[static_cast<std::size_t>(byPath[i] - first)] = true;
      shared[static_cast<std::size_t>(byPath[i - 1] - first)] = true;
    }
    for (const Grouped& g : grouped_) {
      Register& r = device_.registers_[g.reg];
      if (shared[g.reg]) {
        r.path = g.path;
        r.name = g.path.substr(g.path.size() - g.nameSize);
      } else {
        device_.aliases_.emplace_back(g.path, &r);
      }
    }
    std::ranges::stable_sort(byPath, {}, &Register::path);
    std::ranges::sort(device_.aliases_, {}, &std::pair<std::string_view, const Register*>::first);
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
    groupAlternates();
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

  // What the device's lookup tables take for each register.
  static constexpr std::size_t kIndexBytes = 4 * sizeof(void*) + sizeof(std::uint64_t);

  // A register of an alternateGroup: its path with the group, and the
  // length of its name there.
  struct Grouped {
    std::size_t reg;
    std::string_view path;
    std::size_t nameSize;
  };

  const RawMap& map_;
  Device& device_;
  Diagnostics& diagnostics_;
  Budget& budget_;
  Failure failure_;
  std::vector<Grouped> grouped_;
  std::set<std::uint32_t> noted_;  // register descriptions whose flaws are noted
  std::uint64_t elements_ = 0;
  std::vector<std::optional<std::uint64_t>> clusterCounts_;
  std::uint64_t fieldCount_ = 0;
  std::map<std::tuple<std::uint32_t, unsigned, Access>, std::span<const Field>> fieldLists_;
};

Failure expand(RawMap& map, Device& device, Diagnostics diagnostics, StringStore strings,
               Budget& budget) {
  DeviceBuilder builder(map, device, diagnostics, budget);
  builder.take(std::move(strings), std::move(map.enumValues));
  Failure failure = builder.run();
  builder.keep(std::move(diagnostics));
  return failure;
}

}  // namespace regmap::svd
