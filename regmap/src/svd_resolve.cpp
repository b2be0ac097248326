#include "svd_resolve.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "svd_dim.hpp"
#include "svd_expand.hpp"
#include "text.hpp"

namespace regmap::svd {

using text::cat;
using text::quoted;

namespace {

enum class Kind : std::uint8_t { Device, Peripheral, Cluster, Register, Field, EnumSet };

// An element of the raw map; `element` is the array or list element named,
// if a path named one.
struct Ref {
  Ref(Kind k, std::uint32_t i, std::optional<std::uint64_t> e = std::nullopt)
      : kind{k}, index{i}, element{e} {}
  Kind kind;
  std::uint32_t index;
  std::optional<std::uint64_t> element;
};

std::string_view kindName(Kind kind) {
  switch (kind) {
    case Kind::Device: return "device";
    case Kind::Peripheral: return "peripheral";
    case Kind::Cluster: return "cluster";
    case Kind::Register: return "register";
    case Kind::Field: return "field";
    case Kind::EnumSet: return "enumeratedValues";
  }
  return {};
}

enum class State : std::uint8_t { Unresolved, Resolving, Resolved };

template <typename T>
void inherit(std::optional<T>& own, const std::optional<T>& base) {
  if (!own) own = base;
}
void inherit(std::string_view& own, std::string_view base) {
  if (own.empty()) own = base;
}
void inherit(Properties& own, const Properties& base) { own = own.over(base); }

class Resolver {
 public:
  Resolver(RawMap& map, Budget& budget) : map_{map}, budget_{budget} {
    for (std::size_t k = 0; k < states_.size(); ++k)
      states_[k].assign(count(static_cast<Kind>(k + 1)), State::Unresolved);
    enumSetNames_.reserve(map_.enumSets.size());
    for (std::uint32_t e = 0; e < map_.enumSets.size(); ++e) {
      const std::string_view name = map_.enumSets[e].name;
      enumSetNames_.push_back(name);
      if (!name.empty()) enumSetsByName_[name].add(e);
    }
  }

  // The first sets of a name, as many as a lookup needs: one other than
  // the set that looks, and whether there is a second.
  struct FirstSets {
    std::array<std::uint32_t, 3> sets{};
    std::size_t count = 0;
    void add(std::uint32_t e) {
      if (count < sets.size()) sets[count] = e;
      ++count;
    }
    [[nodiscard]] std::optional<std::uint32_t> other(std::uint32_t self) const {
      for (std::size_t i = 0; i < std::min(count, sets.size()); ++i) {
        if (sets[i] != self) return sets[i];
      }
      return std::nullopt;
    }
    // More than one set of the name besides `self`.
    [[nodiscard]] bool ambiguous(std::uint32_t self) const {
      const auto* const kept =
          sets.begin() + static_cast<std::ptrdiff_t>(std::min(count, sets.size()));
      return count - (std::find(sets.begin(), kept, self) != kept ? 1 : 0) > 1;
    }
  };

  Failure run() {
    for (std::uint32_t i = 0; i < map_.peripherals.size() && !failure_; ++i)
      resolve({Kind::Peripheral, i});
    for (std::uint32_t i = 0; i < map_.clusters.size() && !failure_; ++i)
      resolve({Kind::Cluster, i});
    for (std::uint32_t i = 0; i < map_.registers.size() && !failure_; ++i)
      resolve({Kind::Register, i});
    for (std::uint32_t i = 0; i < map_.fields.size() && !failure_; ++i) resolve({Kind::Field, i});
    for (std::uint32_t i = 0; i < map_.enumSets.size() && !failure_; ++i)
      resolve({Kind::EnumSet, i});
    budget_.release(indexElements_, indexBytes_);  // the indexes go with the resolver
    return std::move(failure_);
  }

 private:
  [[nodiscard]] std::size_t count(Kind kind) const {
    switch (kind) {
      case Kind::Peripheral: return map_.peripherals.size();
      case Kind::Cluster: return map_.clusters.size();
      case Kind::Register: return map_.registers.size();
      case Kind::Field: return map_.fields.size();
      case Kind::EnumSet: return map_.enumSets.size();
      case Kind::Device: break;
    }
    return 0;
  }

  State& state(Ref ref) { return states_[static_cast<std::size_t>(ref.kind) - 1][ref.index]; }

  [[nodiscard]] std::string_view nameOf(Ref ref) const {
    switch (ref.kind) {
      case Kind::Peripheral: return map_.peripherals[ref.index].name;
      case Kind::Cluster: return map_.clusters[ref.index].name;
      case Kind::Register: return map_.registers[ref.index].name;
      case Kind::Field: return map_.fields[ref.index].name;
      case Kind::EnumSet: return map_.enumSets[ref.index].name;
      case Kind::Device: return map_.device.name;
    }
    return {};
  }
  [[nodiscard]] const Dim* dimOf(Ref ref) const {
    switch (ref.kind) {
      case Kind::Peripheral: return &map_.peripherals[ref.index].dim;
      case Kind::Cluster: return &map_.clusters[ref.index].dim;
      case Kind::Register: return &map_.registers[ref.index].dim;
      case Kind::Field: return &map_.fields[ref.index].dim;
      default: return nullptr;
    }
  }
  [[nodiscard]] std::string_view derivedFromOf(Ref ref) const {
    switch (ref.kind) {
      case Kind::Peripheral: return map_.peripherals[ref.index].derivedFrom;
      case Kind::Cluster: return map_.clusters[ref.index].derivedFrom;
      case Kind::Register: return map_.registers[ref.index].derivedFrom;
      case Kind::Field: return map_.fields[ref.index].derivedFrom;
      case Kind::EnumSet: return map_.enumSets[ref.index].derivedFrom;
      case Kind::Device: break;
    }
    return {};
  }
  [[nodiscard]] std::uint32_t lineOf(Ref ref) const {
    switch (ref.kind) {
      case Kind::Peripheral: return map_.peripherals[ref.index].line;
      case Kind::Cluster: return map_.clusters[ref.index].line;
      case Kind::Register: return map_.registers[ref.index].line;
      case Kind::Field: return map_.fields[ref.index].line;
      case Kind::EnumSet: return map_.enumSets[ref.index].line;
      case Kind::Device: return map_.device.line;
    }
    return 0;
  }

  // The scope an element is written in.
  [[nodiscard]] std::optional<Ref> parentOf(Ref ref) const {
    const auto ofScope = [](Scope s) {
      return Ref{s.kind == Scope::Kind::Peripheral ? Kind::Peripheral : Kind::Cluster, s.index};
    };
    switch (ref.kind) {
      case Kind::Peripheral: return Ref{Kind::Device, 0};
      case Kind::Cluster: return ofScope(map_.clusters[ref.index].scope);
      case Kind::Register: return ofScope(map_.registers[ref.index].scope);
      case Kind::Field: return Ref{Kind::Register, map_.fields[ref.index].reg};
      case Kind::EnumSet: return Ref{Kind::Field, map_.enumSets[ref.index].field};
      case Kind::Device: break;
    }
    return std::nullopt;
  }

  // A container's children by name, made once the container is resolved,
  // when its children no longer change: the first child of each name as
  // written (a plain name, or a template's own, NAME[%s]), and the first
  // element of each name that an array or list makes (NAME[2], the
  // array's bare NAME, NAME2 for NAME[2]). A name as written wins over an
  // element's: derivedFrom="CC2" is the register CC2, not CC[2].
  // Arrays and lists whose indices are numbers one after another are not
  // named one by one (there may be a million): a name is taken apart at
  // its runs of digits instead, the text around each looked up.
  struct Numbered {
    std::size_t position;
    std::uint64_t first;
    std::uint64_t count;
  };
  struct ChildIndex {
    std::vector<Ref> children;
    std::unordered_map<std::string_view, std::size_t> exact;  // name: position
    std::unordered_map<std::string_view, std::pair<std::size_t, std::uint64_t>> elements;
    // By the text before the number, a 0 byte, and the text after it.
    std::unordered_map<std::string, std::vector<Numbered>> numbered;
    std::vector<std::size_t> unnamed;  // enumeratedValues that take their name from a base
  };

  // The first child in order that names `name` as an element, and which.
  static std::optional<std::pair<std::size_t, std::uint64_t>> elementNamed(const ChildIndex& index,
                                                                           std::string_view name) {
    std::optional<std::pair<std::size_t, std::uint64_t>> best;
    const auto offer = [&best](std::size_t position, std::uint64_t element) {
      if (!best || position < best->first) best = {{position, element}};
    };
    if (const auto it = index.elements.find(name); it != index.elements.end()) {
      offer(it->second.first, it->second.second);
    }
    if (index.numbered.empty()) return best;
    std::string key;
    for (std::size_t start = 0; start < name.size();) {
      if (name[start] < '0' || name[start] > '9') {
        ++start;
        continue;
      }
      std::size_t end = start;
      while (end < name.size() && name[end] >= '0' && name[end] <= '9') ++end;
      const std::string_view digits = name.substr(start, end - start);
      std::uint64_t number = 0;
      const bool plain =
          std::from_chars(digits.data(), digits.data() + digits.size(), number).ec == std::errc{} &&
          (digits.size() == 1 || digits[0] != '0');  // no leading zeros
      key.assign(name.substr(0, start)).append(1, '\0').append(name.substr(end));
      const auto it = index.numbered.find(key);
      if (plain && it != index.numbered.end()) {
        for (const Numbered& n : it->second) {
          if (number >= n.first && number - n.first < n.count) offer(n.position, number - n.first);
        }
      }
      start = end;
    }
    return best;
  }

  const ChildIndex& indexOf(Ref container) {
    const std::uint64_t key =
        (std::uint64_t{static_cast<std::uint8_t>(container.kind)} << 32) | container.index;
    const auto [it, made] = indexes_.try_emplace(key);
    ChildIndex& index = it->second;
    if (!made) return index;
    const auto add = [&index](Kind kind, std::uint32_t i) { index.children.emplace_back(kind, i); };
    switch (container.kind) {
      case Kind::Device:
        for (const std::uint32_t i : map_.device.peripherals) add(Kind::Peripheral, i);
        break;
      case Kind::Peripheral:
      case Kind::Cluster:
        for (const Child& c : container.kind == Kind::Peripheral
                                  ? map_.peripherals[container.index].children
                                  : map_.clusters[container.index].children) {
          add(c.kind == Child::Kind::Register ? Kind::Register : Kind::Cluster, c.index);
        }
        break;
      case Kind::Register:
        for (const std::uint32_t i : map_.registers[container.index].fields) add(Kind::Field, i);
        break;
      case Kind::Field:
        for (const std::uint32_t i : map_.fields[container.index].enumSets) add(Kind::EnumSet, i);
        break;
      case Kind::EnumSet: break;
    }
    spendOnIndex(0, index.children.size() * (sizeof(Ref) + kEntryBytes));
    for (std::size_t i = 0; i < index.children.size() && !failure_; ++i) indexChild(index, i);
    return index;
  }

  void indexChild(ChildIndex& index, std::size_t position) {
    const Ref ref = index.children[position];
    const std::string_view name = nameOf(ref);
    if (ref.kind == Kind::EnumSet && name.empty() && !derivedFromOf(ref).empty()) {
      index.unnamed.push_back(position);
      return;
    }
    index.exact.try_emplace(name, position);
    const Dim* dim = dimOf(ref);
    if (dim == nullptr || name.find("%s") == std::string_view::npos) return;
    Failure ignored;  // a bad dim is reported where the element expands
    const DimNames names(name, *dim, ignored);
    if (ignored) return;
    if (names.count() > maxElements) {
      fail(dim->line, cat("the file expands to more than ", maxElements,
                          " peripherals, clusters and registers"));
      return;
    }
    const auto element = [&](std::string_view n, std::uint64_t i) {
      index.elements.try_emplace(n, position, i);
    };
    if (names.isArray()) element(names.bareName(), 0);
    if (const auto first = names.firstNumber()) {
      const auto add = [&](std::string_view before, std::string_view after) {
        std::string key(before);
        key.append(1, '\0').append(after);
        spendOnIndex(0, key.size() + 2 * kEntryBytes);
        index.numbered[key].push_back({position, *first, names.count()});
      };
      if (names.isArray()) {
        add(cat(names.before(), '['), "]");  // NAME[2]
        add(names.before(), "");             // NAME2
      } else {
        add(names.before(), names.after());
      }
      return;
    }
    // Indices of a list (or letters), bounded by the file's text, named
    // one by one.
    if (!spendOnIndex(0, names.count() * 2 * kEntryBytes)) return;
    for (std::uint64_t i = 0; i < names.count() && !failure_; ++i) {
      const std::string n = names.name(i);
      if (!spendOnIndex(0, 2 * n.size())) return;
      element(strings_.keep(n), i);
      if (names.isArray()) element(strings_.keep(names.unbracketed(i)), i);
    }
  }

  // The child of `container` named `name` (of any kind that can be in it).
  std::optional<Ref> child(Ref container, std::string_view name) {
    if (container.kind != Kind::Device) resolve(container);
    if (failure_) return std::nullopt;
    const ChildIndex& index = indexOf(container);
    if (failure_) return std::nullopt;
    const auto exact = index.exact.find(name);
    const std::size_t first = exact == index.exact.end() ? index.children.size() : exact->second;
    // A set named by its base only: resolved to learn its name, if it may come first.
    for (const std::size_t i : index.unnamed) {
      if (i > first) break;
      const Ref set = index.children[i];
      if (state(set) == State::Resolving) continue;  // its name is not known yet
      resolve(set);
      if (failure_) return std::nullopt;
      if (nameOf(set) == name) return Ref{set.kind, set.index, 0};
    }
    if (first != index.children.size()) {
      return Ref{index.children[first].kind, index.children[first].index, 0};
    }
    const auto element = elementNamed(index, name);
    if (!element) return std::nullopt;
    const Ref found = index.children[element->first];
    return Ref{found.kind, found.index, element->second};
  }

  // The element that `path` names, of the kind `want`, seen from `from`:
  // relative to the scope it is written in, then to each enclosing scope,
  // then from the device.
  std::optional<Ref> lookup(Ref from, std::string_view path, Kind want) {
    std::vector<std::string_view> parts;
    for (std::string_view rest = path;;) {
      const std::size_t dot = rest.find('.');
      parts.push_back(rest.substr(0, dot));
      if (dot == std::string_view::npos) break;
      rest.remove_prefix(dot + 1);
    }
    for (std::optional<Ref> scope = parentOf(from); scope && !failure_; scope = parentOf(*scope)) {
      std::optional<Ref> at = scope;
      for (const std::string_view part : parts) {
        at = child(*at, part);
        if (!at) break;
      }
      if (at && at->kind == want && !(at->kind == from.kind && at->index == from.index)) return at;
      if (scope->kind == Kind::Device) break;
    }
    if (want == Kind::EnumSet && parts.size() == 1) return enumSetNamed(from, path);
    return std::nullopt;
  }

  // enumeratedValues are named by their name alone wherever they are,
  // while it is unique: first among the register's fields, then the file.
  // The names are those the file gives, not those taken from a base, so
  // that sets derived from one by name do not make it ambiguous.
  std::optional<Ref> enumSetNamed(Ref from, std::string_view name) {
    const std::uint32_t reg = map_.fields[map_.enumSets[from.index].field].reg;
    const auto [it, made] = setsByRegister_.try_emplace(reg);
    if (made) {
      for (const std::uint32_t f : map_.registers[reg].fields) {
        for (const std::uint32_t e : map_.fields[f].enumSets) {
          if (!enumSetNames_[e].empty()) it->second[enumSetNames_[e]].add(e);
        }
      }
      spendOnIndex(0, it->second.size() * kEntryBytes);
    }
    if (const auto inRegister = it->second.find(name); inRegister != it->second.end()) {
      if (const auto e = inRegister->second.other(from.index)) return Ref{Kind::EnumSet, *e};
    }
    const auto named = enumSetsByName_.find(name);
    if (named == enumSetsByName_.end() || named->second.ambiguous(from.index)) return std::nullopt;
    if (const auto e = named->second.other(from.index)) return Ref{Kind::EnumSet, *e};
    return std::nullopt;
  }

  void resolve(Ref ref) {
    State& s = state(ref);
    if (s == State::Resolved) return;
    if (s == State::Resolving) {
      fail(lineOf(ref),
           cat("derivedFrom forms a cycle through ", kindName(ref.kind), ' ', quoted(nameOf(ref))));
      return;
    }
    const std::string_view base = derivedFromOf(ref);
    if (base.empty()) {
      s = State::Resolved;
      return;
    }
    // Each base is resolved before what derives from it, one call deeper.
    if (depth_ == kMaxDepth) {
      fail(lineOf(ref), cat("derivedFrom is followed more than ", kMaxDepth, " deep at ",
                            kindName(ref.kind), ' ', quoted(nameOf(ref))));
      return;
    }
    s = State::Resolving;
    ++depth_;
    const std::uint32_t outer = line_;
    line_ = lineOf(ref);
    const std::optional<Ref> found = lookup(ref, base, ref.kind);
    if (!failure_ && !found) {
      fail(lineOf(ref), cat(kindName(ref.kind), ' ', quoted(nameOf(ref)), " is derived from ",
                            quoted(base), ", which names no ", kindName(ref.kind)));
    }
    if (found && !failure_) resolve(*found);
    line_ = outer;
    --depth_;
    if (failure_) return;
    copyFrom(ref, *found);
    state(ref) = State::Resolved;
  }

  void fail(std::uint32_t line, std::string message) {
    if (!failure_) failure_ = {line, std::move(message)};
  }

  // The same for the indexes of lookups, which are freed at the end, with
  // room for the `elements` they name.
  // NOLINTNEXTLINE(*-swappable-parameters): elements, then bytes
  bool spendOnIndex(std::uint64_t elements, std::uint64_t bytes) {
    budget_.allow(elements);
    indexElements_ += elements;
    indexBytes_ += bytes;
    return spend(bytes);
  }

  // Spends from the budget; false, and a failure at the element being
  // resolved, once it is spent.
  bool spend(std::uint64_t bytes) {
    if (budget_.spend(bytes)) return true;
    fail(line_, budget_.refusal());
    return false;
  }

  // The base's children, with the derived element's own in place of those
  // of the same name (the first own one of a name for the first base one,
  // and so on), then the derived element's new ones.
  template <typename T, typename NameOf>
  std::vector<T> merged(const std::vector<T>& base,  // NOLINT(*-swappable-parameters)
                        const std::vector<T>& own, NameOf name) {
    struct Owned {
      std::vector<std::size_t> positions;
      std::size_t used = 0;
    };
    std::unordered_map<std::string_view, Owned> byName;
    for (std::size_t i = 0; i < own.size(); ++i) byName[name(own[i])].positions.push_back(i);
    std::vector<T> result;
    if (!spend((base.size() + own.size()) * (sizeof(T) + kEntryBytes))) return result;
    std::vector<bool> used(own.size(), false);
    for (const T& b : base) {
      const auto it = byName.find(name(b));
      if (it == byName.end() || it->second.used == it->second.positions.size()) {
        result.push_back(b);
        continue;
      }
      const std::size_t i = it->second.positions[it->second.used++];
      result.push_back(own[i]);
      used[i] = true;
    }
    for (std::size_t i = 0; i < own.size(); ++i) {
      if (!used[i]) result.push_back(own[i]);
    }
    return result;
  }

  [[nodiscard]] std::string_view childName(const Child& c) const {
    return c.kind == Child::Kind::Register ? map_.registers[c.index].name
                                           : map_.clusters[c.index].name;
  }

  // The offset of the base's element, when a path named one of an array or list.
  static std::optional<std::uint64_t> elementOffset(std::optional<std::uint64_t> offset,
                                                    const Dim& dim,
                                                    std::optional<std::uint64_t> element) {
    if (!offset || !element || *element == 0 || !dim.increment) return offset;
    return *offset + *element * *dim.increment;
  }

  // The dim goes with the copy only when its name makes elements too.
  static void inheritDim(Dim& own, std::string_view ownName, const Dim& base) {
    if (!own.count && base.count && ownName.find("%s") != std::string_view::npos) own = base;
  }

  void copyFrom(Ref ref, Ref base) {
    line_ = lineOf(ref);  // where a copy past the budget is refused
    switch (ref.kind) {
      case Kind::Peripheral: {
        RawPeripheral& p = map_.peripherals[ref.index];
        const RawPeripheral& b = map_.peripherals[base.index];
        inherit(p.description, b.description);
        inherit(p.groupName, b.groupName);
        inherit(p.properties, b.properties);
        inherit(p.baseAddress, elementOffset(b.baseAddress, b.dim, base.element));
        inheritDim(p.dim, p.name, b.dim);
        p.children =
            merged(b.children, p.children, [this](const Child& c) { return childName(c); });
        break;
      }
      case Kind::Cluster: {
        RawCluster& c = map_.clusters[ref.index];
        const RawCluster& b = map_.clusters[base.index];
        inherit(c.description, b.description);
        inherit(c.properties, b.properties);
        inherit(c.addressOffset, elementOffset(b.addressOffset, b.dim, base.element));
        inheritDim(c.dim, c.name, b.dim);
        c.children =
            merged(b.children, c.children, [this](const Child& x) { return childName(x); });
        break;
      }
      case Kind::Register: {
        RawRegister& r = map_.registers[ref.index];
        const RawRegister& b = map_.registers[base.index];
        inherit(r.description, b.description);
        inherit(r.alternateGroup, b.alternateGroup);
        inherit(r.alternateRegister, b.alternateRegister);
        inherit(r.properties, b.properties);
        inherit(r.modifiedWriteValues, b.modifiedWriteValues);
        inherit(r.readAction, b.readAction);
        inherit(r.addressOffset, elementOffset(b.addressOffset, b.dim, base.element));
        inheritDim(r.dim, r.name, b.dim);
        r.fields =
            merged(b.fields, r.fields, [this](std::uint32_t f) { return map_.fields[f].name; });
        break;
      }
      case Kind::Field: {
        RawField& f = map_.fields[ref.index];
        const RawField& b = map_.fields[base.index];
        inherit(f.description, b.description);
        inherit(f.access, b.access);
        inherit(f.modifiedWriteValues, b.modifiedWriteValues);
        inherit(f.readAction, b.readAction);
        if (!f.lsb) {
          f.lsb = b.lsb;
          f.width = b.width;
          if (f.lsb && base.element && b.dim.increment) {
            f.lsb = static_cast<unsigned>(*f.lsb + *base.element * *b.dim.increment);
          }
        }
        inheritDim(f.dim, f.name, b.dim);
        if (f.enumSets.empty()) f.enumSets = b.enumSets;
        break;
      }
      case Kind::EnumSet: {
        RawEnumSet& e = map_.enumSets[ref.index];
        const RawEnumSet& b = map_.enumSets[base.index];
        inherit(e.name, b.name);
        inherit(e.usage, b.usage);
        if (e.valueCount == 0) {
          e.valueList = b.valueList;
          e.firstValue = b.firstValue;
          e.valueCount = b.valueCount;
        }
        break;
      }
      case Kind::Device: break;
    }
  }

  static constexpr std::size_t kMaxDepth = 64;
  // What an entry of a hash table takes besides what it holds, about.
  static constexpr std::size_t kEntryBytes = 48;

  RawMap& map_;
  Budget& budget_;
  StringStore strings_;              // the element names of the indexes
  std::uint32_t line_ = 0;           // of the element being resolved
  std::uint64_t indexElements_ = 0;  // what the indexes were allowed and spent
  std::uint64_t indexBytes_ = 0;
  std::array<std::vector<State>, 5> states_;
  std::unordered_map<std::uint64_t, ChildIndex> indexes_;  // by kind and index
  std::vector<std::string_view> enumSetNames_;             // as the file gives them
  std::unordered_map<std::string_view, FirstSets> enumSetsByName_;
  std::unordered_map<std::uint32_t, std::unordered_map<std::string_view, FirstSets>>
      setsByRegister_;
  std::size_t depth_ = 0;
  Failure failure_;
};

}  // namespace

Failure resolveDerivations(RawMap& map, Budget& budget) { return Resolver(map, budget).run(); }

}  // namespace regmap::svd
