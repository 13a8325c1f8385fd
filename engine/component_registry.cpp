/*
 * Keeps one shared table that maps names to component factories and kinds, and C++ types back to
 * names. The registration macro fills it through add while statics are initialised; the other
 * functions only look things up in it.
 */
#include "engine/component_registry.h"

#include <map>
#include <unordered_map>

#include "engine/component.h"

namespace engine::ComponentRegistry {
namespace {
struct Table {
  std::map<std::string, Factory, std::less<>> byName;
  std::map<std::string, const ComponentKind*, std::less<>> kinds;
  std::unordered_map<std::type_index, std::string> names;
};
// Built on first use, because a registration in another source file may run before this file's own
// globals exist.
Table& table() {
  static Table t;
  return t;
}
}  // namespace

bool add(std::string name, std::type_index type, Factory factory, const ComponentKind* kind) {
  auto& t = table();
  // The name is copied twice before the last step moves it away, so the order matters.
  t.names[type] = name;
  t.kinds[name] = kind;
  t.byName[std::move(name)] = std::move(factory);
  return true;
}

std::unique_ptr<Component> create(std::string_view name) {
  auto& t = table();
  auto it = t.byName.find(name);
  return it == t.byName.end() ? nullptr : it->second();
}

const ComponentKind* kindOf(std::string_view name) {
  auto& t = table();
  auto it = t.kinds.find(name);
  return it == t.kinds.end() ? nullptr : it->second;
}

bool has(std::string_view name) { return table().byName.find(name) != table().byName.end(); }

std::string nameOf(std::type_index type) {
  auto& t = table();
  auto it = t.names.find(type);
  return it == t.names.end() ? std::string(type.name()) : it->second;
}

std::vector<std::string> names() {
  std::vector<std::string> out;
  for (auto& [n, f] : table().byName) out.push_back(n);
  return out;
}

}  // namespace engine::ComponentRegistry
