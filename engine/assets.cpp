/*
 * Turns resource paths into cache keys, finds and reads the files behind them, and shares the
 * parsed results until they are released. A request is normalized, looked up in its cache, then
 * located, read and, for JSON and templates, parsed. One mutex guards the three caches and is held
 * only around map access, so file work runs unlocked and two threads that miss together may both
 * load the same key. The loaders catch AssetError from reading and parsing, and either log it and
 * return null or pass it on. Asynchronous loads return their result through a future, and it
 * enters the cache only when the caller collects it.
 */
#include "engine/assets.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "engine/template.h"

#ifndef STATION_ASSET_ROOT
#define STATION_ASSET_ROOT "assets"
#endif

namespace engine {

namespace {
// Extensions tried, in order, for a resource path given without one.
const char* const kExtensions[] = {".prefab", ".json", ".asset", ".txt", ".bytes", ""};

// substr clamps its length, so an s shorter than p simply compares unequal.
bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

std::pair<int, int> lineAndColumn(const std::string& text, size_t offset) {
  int line = 1, col = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return {line, col};
}
}  // namespace

Assets::Assets(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path Assets::defaultRoot() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("STATION_ASSETS"); env && *env) return env;
  return STATION_ASSET_ROOT;
}

std::string_view Assets::trimmed(std::string_view v) {
  while (!v.empty() && v.front() == '/') v.remove_prefix(1);
  // At most one prefix goes: "Resources/Resources/X" becomes "Resources/X".
  for (std::string_view prefix : {"Assets/Resources/", "Resources/"})
    if (startsWith(v, prefix)) {
      v.remove_prefix(prefix.size());
      break;
    }
  size_t slash = v.rfind('/');
  size_t dot = v.rfind('.');
  // A dot counts only after the last slash, so the folder in "v1.2/Door" is left whole.
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
    std::string_view ext = v.substr(dot);
    // Only listed extensions are cut, and only one of them: "Panel.v2" stays as it is,
    // "Door.prefab" becomes "Door". The empty entry is there for locate and is skipped here.
    for (const char* known : kExtensions)
      if (*known && ext == known) {
        v.remove_suffix(ext.size());
        break;
      }
  }
  return v;
}

std::string Assets::normalize(std::string_view path) {
  // trimmed knows only forward slashes, so backslashes have to be replaced before it runs. The
  // result is copied because trimmed returns a view, which below would point into the local p.
  if (path.find('\\') == std::string_view::npos) return std::string(trimmed(path));
  std::string p(path);
  for (char& c : p)
    if (c == '\\') c = '/';
  return std::string(trimmed(p));
}

std::optional<std::filesystem::path> Assets::locate(std::string_view path) const {
  std::string name = normalize(path);
  if (name.empty()) return std::nullopt;
  // Resource names come from assets and saves; never let one reach outside Resources/.
  std::filesystem::path rel(name);
  // Compares whole path components, so "a/../b" is refused while "a..b" is an ordinary name.
  for (auto& part : rel)
    if (part == "..") return std::nullopt;
  std::filesystem::path base = resourcesDir() / rel;
  std::error_code ec;
  // The order of the list decides when several files share a name: Door.prefab is found before
  // Door.json.
  for (const char* ext : kExtensions) {
    std::filesystem::path candidate = base;
    // Appends to the name instead of replacing an extension, so "Panel.v2" is tried as
    // "Panel.v2.prefab", not "Panel.prefab".
    candidate += ext;
    // With the error_code overload a failed file query counts as no match and does not throw.
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::string Assets::readFile(const std::filesystem::path& file) {
  // Binary mode leaves line ends untouched, so offsets into the text match offsets in the file.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw AssetError(file.string() + ": cannot be read");
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A flat scan without recursion, so deep input costs it no stack. For "[[1]]" and limit 1 it
// returns 1, the offset of the second bracket. It doesn't check that brackets match in kind; that
// is left to the parser.
size_t Assets::nestingBeyond(std::string_view text, size_t limit) {
  size_t depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the escaped byte, so that \" does not end the string and let the brackets after it
      // count.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // The depth test above keeps a stray closing bracket from wrapping the unsigned count.
      --depth;
    }
  }
  return std::string_view::npos;
}

nlohmann::json Assets::parseJson(const std::string& text, const std::string& fileForErrors) {
  if (size_t at = nestingBeyond(text, kMaxJsonDepth); at != std::string_view::npos) {
    auto [line, col] = lineAndColumn(text, at);
    throw AssetError(fileForErrors + ":" + std::to_string(line) + ":" + std::to_string(col) +
                     ": arrays and objects nest deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  }
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // e.byte counts from 1 while lineAndColumn takes an offset from 0; the test keeps a 0 from
    // wrapping.
    auto [line, col] = lineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0);
    std::string what = e.what();
    // Drops the library's bracketed exception id from the front of the message.
    if (auto p = what.find("parse error"); p != std::string::npos) what = what.substr(p);
    throw AssetError(fileForErrors + ":" + std::to_string(line) + ":" + std::to_string(col) + ": malformed JSON (" +
                     what + ")");
  } catch (const nlohmann::json::exception& e) {
    // A number too large for any number type, and the like: no place is known, but the file is.
    throw AssetError(fileForErrors + ": malformed JSON (" + e.what() + ")");
  }
}

// key must already be normalized, since it is used as the cache key as given. Failures are not
// cached: a missing file is searched for, and reported, on every request.
std::shared_ptr<const nlohmann::json> Assets::loadJson(const std::string& key, bool throwOnError) {
  {
    std::lock_guard lock(mutex_);
    if (auto it = jsonCache_.find(key); it != jsonCache_.end()) return it->second;
  }
  auto file = locate(key);
  if (!file) {
    std::string msg = "asset not found: " + key;
    if (throwOnError) throw AssetError(msg);
    log::warning(msg);
    return nullptr;
  }
  try {
    auto parsed = std::make_shared<const nlohmann::json>(parseJson(readFile(*file), file->string()));
    std::lock_guard lock(mutex_);
    // If another thread stored the same key meanwhile, this copy replaces it; holders of the
    // earlier one keep it through their shared_ptr.
    jsonCache_[key] = parsed;
    return parsed;
  } catch (const AssetError& e) {
    if (throwOnError) throw;
    log::error(e.what());
    return nullptr;
  }
}

std::shared_ptr<const nlohmann::json> Assets::json(std::string_view path) { return loadJson(normalize(path), false); }
std::shared_ptr<const nlohmann::json> Assets::jsonOrThrow(std::string_view path) {
  return loadJson(normalize(path), true);
}

std::shared_ptr<const std::string> Assets::text(std::string_view path) {
  std::string key = normalize(path);
  {
    std::lock_guard lock(mutex_);
    if (auto it = textCache_.find(key); it != textCache_.end()) return it->second;
  }
  auto file = locate(key);
  if (!file) {
    log::warning("asset not found: " + key);
    return nullptr;
  }
  try {
    auto t = std::make_shared<const std::string>(readFile(*file));
    std::lock_guard lock(mutex_);
    textCache_[key] = t;
    return t;
  } catch (const AssetError& e) {
    log::error(e.what());
    return nullptr;
  }
}

std::shared_ptr<const Template> Assets::loadPrefab(const std::string& key, bool throwOnError) {
  {
    std::lock_guard lock(mutex_);
    if (auto it = prefabCache_.find(key); it != prefabCache_.end()) return it->second;
  }
  auto file = locate(key);
  if (!file) {
    std::string msg = "template not found: " + key;
    if (throwOnError) throw AssetError(msg);
    log::warning(msg);
    return nullptr;
  }
  try {
    // Runs without the mutex, which is not recursive: fromJson is handed this store, and a request
    // back into it would otherwise deadlock.
    auto tpl = Template::fromJson(parseJson(readFile(*file), file->string()), file->string(), this);
    std::lock_guard lock(mutex_);
    prefabCache_[key] = tpl;
    return tpl;
  } catch (const AssetError& e) {
    if (throwOnError) throw;
    log::error(e.what());
    return nullptr;
  }
}

std::shared_ptr<const Template> Assets::prefab(std::string_view path) {
  // A name already in its plain form ("Hall/Money": no leading slash, backslash, resource prefix
  // or extension) is its own key; the game asks for its templates that way every time it makes a
  // coin or a passenger, so that lookup builds no text.
  const size_t slash = path.rfind('/');
  // A dot in a folder name does not matter, so "v1.2/Door" is plain. "UI/Panel.v2" is not, and
  // takes the slower way to the same result.
  const bool plain = !path.empty() && path.front() != '/' && path.find('\\') == std::string_view::npos &&
                     !startsWith(path, "Assets/Resources/") && !startsWith(path, "Resources/") &&
                     path.find('.', slash == std::string_view::npos ? 0 : slash) == std::string_view::npos;
  if (plain) {
    std::lock_guard lock(mutex_);
    // The map's std::less<> compares the view directly with the stored keys. On a miss the lock
    // ends with this block, before loadPrefab takes it again.
    if (auto it = prefabCache_.find(path); it != prefabCache_.end()) return it->second;
  }
  return loadPrefab(normalize(path), false);
}
std::shared_ptr<const Template> Assets::prefabOrThrow(std::string_view path) {
  return loadPrefab(normalize(path), true);
}

bool Assets::AsyncLoad::isDone() const {
  // A zero wait only polls. The task is started with launch::async, so the future never reports
  // itself as deferred.
  return future_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::shared_ptr<const nlohmann::json> Assets::AsyncLoad::json() {
  auto result = future_.get().json;
  if (result && owner_) {
    // owner_ is a plain pointer, so the store must still exist when a result is collected. emplace
    // keeps an entry that is already cached, while the caller still gets the result of this load.
    std::lock_guard lock(owner_->mutex_);
    owner_->jsonCache_.emplace(path_, result);
  }
  return result;
}

std::string Assets::AsyncLoad::error() const { return future_.get().error; }

std::shared_ptr<Assets::AsyncLoad> Assets::loadJsonAsync(std::string_view path) {
  auto load = std::make_shared<AsyncLoad>();
  load->path_ = normalize(path);
  load->owner_ = this;
  std::shared_ptr<const nlohmann::json> cached;
  {
    std::lock_guard lock(mutex_);
    if (auto it = jsonCache_.find(load->path_); it != jsonCache_.end()) cached = it->second;
  }
  if (cached) {
    std::promise<AsyncLoad::Result> p;
    // A cache hit gives a future that is ready at once, so callers handle both cases alike.
    p.set_value({cached, {}});
    load->future_ = p.get_future().share();
    return load;
  }
  auto file = locate(load->path_);
  std::string key = load->path_;
  // The file search above runs on the calling thread; only reading and parsing happen here. The
  // lambda copies what it needs and never touches the store. Dropping the last reference to an
  // unfinished load blocks until the task ends, as futures from std::async do.
  load->future_ = std::async(std::launch::async, [file, key]() -> AsyncLoad::Result {
                    if (!file) return {nullptr, "asset not found: " + key};
                    try {
                      return {std::make_shared<const nlohmann::json>(parseJson(readFile(*file), file->string())), {}};
                    } catch (const AssetError& e) {
                      return {nullptr, e.what()};
                    }
                  }).share();
  return load;
}

// One key may be in all three caches, as each kind of request fills its own. Those who still hold
// the asset keep it; the next request reads the file again.
void Assets::release(std::string_view path) {
  std::string key = normalize(path);
  std::lock_guard lock(mutex_);
  jsonCache_.erase(key);
  textCache_.erase(key);
  prefabCache_.erase(key);
}

void Assets::releaseAll() {
  std::lock_guard lock(mutex_);
  jsonCache_.clear();
  textCache_.clear();
  prefabCache_.clear();
}

size_t Assets::cachedCount() const {
  std::lock_guard lock(mutex_);
  // An asset requested both as JSON and as text counts twice.
  return jsonCache_.size() + textCache_.size() + prefabCache_.size();
}

}  // namespace engine
