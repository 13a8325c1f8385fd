#pragma once
// Assets by resource path. "Assets/Resources/NewUI/UIStrot.prefab", "NewUI/UIStrot" and
// "Release/KFC" all name files under <asset root>/Resources/. JSON assets, text assets and
// templates (".prefab", JSON too) are read once and cached until released.
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Template;

// A malformed asset; the message names the file and the place in it.
class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Assets {
 public:
  // root is the folder that holds Resources/.
  explicit Assets(std::filesystem::path root = defaultRoot());
  // $STATION_ASSETS when set, else the source tree's assets/ folder.
  static std::filesystem::path defaultRoot();
  // "Assets/Resources/NewUI/X.prefab" -> "NewUI/X"; "Release/KFC" stays.
  static std::string normalize(std::string_view path);
  // The same for a path without backslashes, as a view into it.
  static std::string_view trimmed(std::string_view path);

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path resourcesDir() const { return root_ / "Resources"; }
  // The file behind a resource path, if there is one. Paths that would leave Resources/ are refused.
  std::optional<std::filesystem::path> locate(std::string_view path) const;
  bool exists(std::string_view path) const { return locate(path).has_value(); }

  // Null when the asset is missing or malformed; either is logged.
  std::shared_ptr<const nlohmann::json> json(std::string_view path);
  std::shared_ptr<const std::string> text(std::string_view path);
  std::shared_ptr<const Template> prefab(std::string_view path);
  // The same, but a malformed or missing asset throws AssetError (tools and validators).
  std::shared_ptr<const nlohmann::json> jsonOrThrow(std::string_view path);
  std::shared_ptr<const Template> prefabOrThrow(std::string_view path);

  // A load that reads and parses on a worker thread; poll isDone() from the main thread.
  // A load on a worker thread. Its failure is not logged: the caller, who knows what it costs,
  // reports it once with error().
  class AsyncLoad {
   public:
    bool isDone() const;
    // Blocks until done when called early. Null when the load failed.
    std::shared_ptr<const nlohmann::json> json();
    // Why the load failed ("asset not found: ...", or the file and place of the malformed JSON);
    // empty when it succeeded. Blocks until done when called early.
    std::string error() const;
    const std::string& path() const { return path_; }

   private:
    friend class Assets;
    struct Result {
      std::shared_ptr<const nlohmann::json> json;
      std::string error;
    };
    std::string path_;
    Assets* owner_ = nullptr;
    std::shared_future<Result> future_;
  };
  std::shared_ptr<AsyncLoad> loadJsonAsync(std::string_view path);

  void release(std::string_view path);
  void releaseAll();
  size_t cachedCount() const;

  // Parses JSON text, naming file, line and column on failure. Arrays and objects may nest
  // kMaxJsonDepth deep; no file of the game comes near it, and deeper text is refused before it
  // is parsed, so nothing that walks the result can run out of stack.
  static nlohmann::json parseJson(const std::string& text, const std::string& fileForErrors);
  static constexpr size_t kMaxJsonDepth = 100;
  // The byte offset where the text first nests deeper than `limit`, or npos.
  static size_t nestingBeyond(std::string_view text, size_t limit);
  static std::string readFile(const std::filesystem::path& file);

 private:
  std::shared_ptr<const nlohmann::json> loadJson(const std::string& key, bool throwOnError);
  std::shared_ptr<const Template> loadPrefab(const std::string& key, bool throwOnError);

  std::filesystem::path root_;
  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> jsonCache_;
  std::map<std::string, std::shared_ptr<const std::string>, std::less<>> textCache_;
  std::map<std::string, std::shared_ptr<const Template>, std::less<>> prefabCache_;
};

}  // namespace engine
