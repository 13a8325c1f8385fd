/*
 * Implements the preferences-backed store and the field walk of stored records. Floats make a
 * round trip through text, and a value of the wrong kind falls back to the caller's default.
 * Reading and deleting a record both run its Fields(), with a flag in the list choosing what
 * happens to each field.
 */
#include "framework/storage.h"

#include <charconv>
#include <system_error>

#include "engine/log.h"
#include "engine/prefs_store.h"

namespace VURovev::Common {

void PlexaStorage::SetInt(const std::string& key, int32_t v) { prefs_->setInt(key, v); }

void PlexaStorage::SetFloat(const std::string& key, float v) {
  // Shortest text needs far fewer than 64 characters; 0.1f is stored as "0.1" and parses back to
  // the same float.
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  prefs_->setString(key, ec == std::errc() ? std::string(buffer, end) : std::string("0"));
}

void PlexaStorage::SetSrting(const std::string& key, const std::string& v) { prefs_->setString(key, v); }

int32_t PlexaStorage::GetInt(const std::string& key, int32_t def) { return prefs_->getInt(key, def); }

float PlexaStorage::GetFloat(const std::string& key, float def) {
  auto stored = prefs_->get(key);
  if (!stored) return def;
  const auto* text = std::get_if<std::string>(&*stored);
  if (!text) return def;
  float v = 0;
  const char* first = text->data();
  const char* last = first + text->size();
  auto [end, ec] = std::from_chars(first, last, v);
  // The whole text must be a number: "1.5x" stops at the x, so it yields def, not 1.5.
  if (ec != std::errc() || end != last) {
    engine::log::warning("PlexaStorage: \"" + key + "\" does not hold a number: \"" + *text + "\"");
    return def;
  }
  return v;
}

std::optional<std::string> PlexaStorage::GetSrting(const std::string& key, const std::optional<std::string>& def) {
  auto stored = prefs_->get(key);
  if (!stored) return def;
  if (const auto* text = std::get_if<std::string>(&*stored)) return *text;
  return def;
}

void PlexaStorage::Delete(const std::string& key) {
  if (prefs_->hasKey(key)) prefs_->deleteKey(key);
}

void PlexaStorage::Save() { prefs_->commit(); }

void SStruct::FieldList::unsupported(std::string_view name) {
  // Quiet while deleting, so an unsupported field is reported on reads only.
  if (!deleting_) engine::log::error(std::string(name) + " no suppot!");
}

void SStruct::Read() {
  FieldList list(this, false);
  Fields(list);
}

void SStruct::Delete() {
  FieldList list(this, true);
  Fields(list);
}

}  // namespace VURovev::Common
