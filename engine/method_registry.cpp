/*
 * Maps a class and a method name to a function that calls the method.
 */
#include "engine/method_registry.h"

#include <map>
#include <unordered_map>

namespace engine::MethodRegistry {
namespace {
std::unordered_map<std::type_index, std::map<std::string, MethodFn, std::less<>>>& table() {
  // Built on first use, because ENGINE_METHOD registers during static initialisation.
  static std::unordered_map<std::type_index, std::map<std::string, MethodFn, std::less<>>> t;
  return t;
}
}  // namespace

bool add(std::type_index type, std::string name, MethodFn fn) {
  // Registering the same name again for a class replaces the earlier function.
  table()[type][std::move(name)] = fn;
  return true;
}

MethodFn find(std::type_index type, std::string_view name) {
  auto& t = table();
  auto it = t.find(type);
  if (it == t.end()) return nullptr;
  auto m = it->second.find(name);
  return m == it->second.end() ? nullptr : m->second;
}

}  // namespace engine::MethodRegistry
