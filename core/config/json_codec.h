#pragma once
// Reading and writing configuration records as JSON. Reading is strict: a missing field, a field
// of the wrong kind, a whole number that is not whole or out of range, or a key the record does
// not know throws ConfigError naming the place ("dataArray[3].Gold: ..."). Floats are written in
// their shortest form, so 0.1f is stored as 0.1 and reads back as the same float.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/config/field_list.h"
#include "engine/math.h"

namespace config::json_codec {

nlohmann::json write(int32_t v);
nlohmann::json write(float v);
nlohmann::json write(bool v);
nlohmann::json write(const std::string& v);
nlohmann::json write(const engine::Vec3& v);
nlohmann::json write(const engine::Color& v);

void read(const nlohmann::json& j, int32_t& out, const std::string& where);
void read(const nlohmann::json& j, float& out, const std::string& where);
void read(const nlohmann::json& j, bool& out, const std::string& where);
void read(const nlohmann::json& j, std::string& out, const std::string& where);
void read(const nlohmann::json& j, engine::Vec3& out, const std::string& where);
void read(const nlohmann::json& j, engine::Color& out, const std::string& where);

[[noreturn]] void fail(const std::string& where, const std::string& problem);
std::string describe(const nlohmann::json& j);

template <Record T>
nlohmann::json write(const T& record);
template <class T>
nlohmann::json write(const std::vector<T>& values) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& v : values) out.push_back(write(v));
  return out;
}

template <Record T>
void read(const nlohmann::json& j, T& out, const std::string& where);
template <class T>
void read(const nlohmann::json& j, std::vector<T>& out, const std::string& where) {
  if (!j.is_array()) fail(where, "expected a list, found " + describe(j));
  out.clear();
  out.reserve(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    T value{};
    read(j[i], value, where + "[" + std::to_string(i) + "]");
    out.push_back(std::move(value));
  }
}

template <Record T>
nlohmann::json write(const T& record) {
  nlohmann::json out = nlohmann::json::object();
  forEachField(record, [&](const auto& f, const auto& value) { out[std::string(f.name)] = write(value); });
  return out;
}

template <Record T>
void read(const nlohmann::json& j, T& out, const std::string& where) {
  if (!j.is_object()) fail(where, "expected an object, found " + describe(j));
  size_t known = 0;
  forEachField(out, [&](const auto& f, auto& value) {
    std::string name(f.name);
    std::string at = where.empty() ? name : where + "." + name;
    auto it = j.find(name);
    if (it == j.end()) {
      if (f.required) fail(at, "missing");
      return;
    }
    ++known;
    read(*it, value, at);
  });
  if (known != j.size()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool found = false;
      forEachField(out, [&](const auto& f, auto&) { found = found || f.name == it.key(); });
      if (!found) fail(where.empty() ? it.key() : where + "." + it.key(), "is not a field of this asset");
    }
  }
}

}  // namespace config::json_codec

// nlohmann's hooks, so json.get<ItemTokfc>() and json(row) work for every record. Records live
// in the global namespace (the game's own names), where argument-dependent lookup finds these.
template <config::Record T>
void to_json(nlohmann::json& j, const T& record) {
  j = config::json_codec::write(record);
}
template <config::Record T>
void from_json(const nlohmann::json& j, T& record) {
  config::json_codec::read(j, record, "");
}
