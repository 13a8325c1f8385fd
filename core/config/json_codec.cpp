/*
 * Converts the scalar, text, vector and colour values of configuration records to and from JSON,
 * as the leaf overloads that the record and list templates call once for each field or element.
 * Every rejection goes through fail, which puts the place before the problem and throws, so a read
 * that returns has stored a checked value. Vectors and colours are handled component by component
 * through the float overloads, and so keep the same short spelling and the same range rule.
 */
#include "core/config/json_codec.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace config::json_codec {

void fail(const std::string& where, const std::string& problem) {
  throw ConfigError(where.empty() ? problem : where + ": " + problem);
}

std::string describe(const nlohmann::json& j) {
  std::string text = j.dump();
  // The whole value is dumped first, then cut to 37 bytes plus three dots, so a quoted value adds
  // at most 40 bytes to a message.
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  switch (j.type()) {
    case nlohmann::json::value_t::string: return "the text " + text;
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "the value " + text;
    default: return text;
  }
}

nlohmann::json write(int32_t v) { return v; }

nlohmann::json write(float v) {
  // The shortest text that reads back as this float, stored as the double it spells, so the
  // asset file says 0.1 rather than 0.10000000149011612.
  char buf[64];
  // to_chars writes no terminator, and strtod needs one. The shortest spelling of a float is far
  // below 64 characters, so there is room for it.
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  *res.ptr = '\0';
  return std::strtod(buf, nullptr);
}

nlohmann::json write(bool v) { return v; }
nlohmann::json write(const std::string& v) { return v; }
nlohmann::json write(const engine::Vec3& v) { return nlohmann::json::array({write(v.x), write(v.y), write(v.z)}); }
nlohmann::json write(const engine::Color& v) {
  return nlohmann::json::array({write(v.r), write(v.g), write(v.b), write(v.a)});
}

void read(const nlohmann::json& j, int32_t& out, const std::string& where) {
  if (j.is_number_integer()) {
    // Unsigned values are compared as uint64_t first. Fetched as int64_t, 18446744073709551615
    // would turn into -1 and pass the range check below.
    if (j.is_number_unsigned()) {
      auto u = j.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) fail(where, "whole number out of range: " + j.dump());
      out = static_cast<int32_t>(u);
      return;
    }
    auto v = j.get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
      fail(where, "whole number out of range: " + j.dump());
    out = static_cast<int32_t>(v);
    return;
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    // 3.0 is accepted as 3, while 2.5 fails here. The range check must come before the cast,
    // because converting an out-of-range double to int32_t is undefined.
    if (std::trunc(d) != d) fail(where, "expected a whole number, found " + j.dump());
    if (d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max())
      fail(where, "whole number out of range: " + j.dump());
    out = static_cast<int32_t>(d);
    return;
  }
  fail(where, "expected a whole number, found " + describe(j));
}

void read(const nlohmann::json& j, float& out, const std::string& where) {
  if (!j.is_number()) fail(where, "expected a number, found " + describe(j));
  double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
    fail(where, "number out of range: " + j.dump());
  out = static_cast<float>(d);
}

void read(const nlohmann::json& j, bool& out, const std::string& where) {
  if (!j.is_boolean()) fail(where, "expected true or false, found " + describe(j));
  out = j.get<bool>();
}

void read(const nlohmann::json& j, std::string& out, const std::string& where) {
  // A null reads as the empty text, whereas the number and boolean overloads reject it.
  if (j.is_null()) {
    out.clear();
    return;
  }
  if (!j.is_string()) fail(where, "expected a text, found " + describe(j));
  out = j.get<std::string>();
}

namespace {
template <size_t N>
void readFloats(const nlohmann::json& j, float* (&out)[N], const std::string& where, const char* what) {
  // N comes from the caller's pointer array, so a list that is too short or too long fails before
  // a component is written. Elements are named by index, such as "DaoPos[1]".
  if (!j.is_array() || j.size() != N) fail(where, std::string("expected ") + what + ", found " + describe(j));
  for (size_t i = 0; i < N; ++i) read(j[i], *out[i], where + "[" + std::to_string(i) + "]");
}
}  // namespace

void read(const nlohmann::json& j, engine::Vec3& out, const std::string& where) {
  float* parts[3] = {&out.x, &out.y, &out.z};
  readFloats(j, parts, where, "a list of 3 numbers [x, y, z]");
}

void read(const nlohmann::json& j, engine::Color& out, const std::string& where) {
  float* parts[4] = {&out.r, &out.g, &out.b, &out.a};
  readFloats(j, parts, where, "a list of 4 numbers [r, g, b, a]");
}

}  // namespace config::json_codec
