/*
 * Looks a field up in a caller-supplied table of names and values, accepting either form, and
 * reports the permitted names when nothing matches.
 */
#pragma once
// Reads an enumeration from a template field given either by name ("Filled") or by its number.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "engine/template.h"

namespace engine {

template <class E>
bool readEnumField(const TemplateFields& fields, std::string_view name, E& out,
                   std::initializer_list<std::pair<const char*, E>> names) {
  // A missing field is no error: out keeps its value, so the caller's default stands.
  if (!fields.has(name)) return false;
  const nlohmann::json& j = fields.raw()[std::string(name)];
  if (j.is_number_integer()) {
    int v = j.get<int>();
    // A number must equal a listed value, so an arbitrary integer is never cast into the
    // enumeration.
    for (auto& [n, e] : names)
      if (static_cast<int>(e) == v) {
        out = e;
        return true;
      }
  } else if (j.is_string()) {
    std::string s = j.get<std::string>();
    for (auto& [n, e] : names)
      if (s == n) {
        out = e;
        return true;
      }
  }
  std::string choices;
  for (auto& [n, e] : names) choices += (choices.empty() ? "" : ", ") + std::string(n);
  // No return follows, so fail must not come back to this function.
  fields.fail(name, "must be one of " + choices);
}

}  // namespace engine
