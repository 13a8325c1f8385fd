/*
 * Does the part of message handling that needs no field types. Going out, writeJson fills an
 * object that becomes bytes here; coming in, the bytes are parsed here and readJson then looks up
 * its fields through member. A parse failure comes back as a problem text, which Deserialize hands
 * on to the log.
 */
#include "framework/json_message.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/log.h"
#include "framework/type_name.h"

namespace VURovev::Common {

namespace json_fields {
double shortestDouble(float v) {
  if (!std::isfinite(v)) return static_cast<double>(v);
  // Widening 0.1f directly would give 0.10000000149011612; going through the text "0.1" gives 0.1.
  return std::strtod(fmt::format("{}", v).c_str(), nullptr);
}

const Json* member(const Json& object, std::string_view name) {
  // The exact name goes first, so "id" is found even when "ID" stands before it.
  if (auto it = object.find(name); it != object.end()) return &*it;
  // Folds ASCII letters only; other UTF-8 bytes must match exactly.
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string& key = it.key();
    if (key.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; same && i < key.size(); ++i)
      same = lower(static_cast<unsigned char>(key[i])) == lower(static_cast<unsigned char>(name[i]));
    if (same) return &*it;
  }
  return nullptr;
}
}  // namespace json_fields

Bytes JsonMessage::Serialize(const JsonMessage& obj) {
  Json j = Json::object();
  obj.writeJson(j);
  // Text that is not valid UTF-8 goes out with replacement characters rather than failing.
  std::string text = j.dump(-1, ' ', false, Json::error_handler_t::replace);
  return Bytes(text.begin(), text.end());
}

std::optional<Json> JsonMessage::parse(const Bytes& data, std::string& problem) {
  try {
    return Json::parse(data.begin(), data.end());
  } catch (const Json::exception& e) {
    // Malformed text, and numbers no number type holds (out_of_range, not a parse_error).
    problem = e.what();
    return std::nullopt;
  }
}

void JsonMessage::reportUnreadable(const std::type_info& type, const std::string& problem) {
  engine::log::error(fmt::format("cannot read a {} message: {}", TypeNameOf(type), problem));
}

}  // namespace VURovev::Common
