#pragma once
// The preferences store: one row per key holding a 32-bit integer or a string, on SQLite in WAL
// mode. Reads see every write at once; writes are held in memory and committed together by
// commit(), which the world calls at the end of every frame, so a crash never leaves half of a
// frame's writes on disk.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;

namespace engine {

class PrefsStore {
 public:
  using Value = std::variant<int32_t, std::string>;

  // Opens (or creates) the store file. A file that cannot be opened or fails its integrity check
  // is renamed to "<file>.damaged-<timestamp>" with a log line naming both paths, and a new empty
  // store is created in its place. Returns null (with a log line) only when no store can be made.
  static std::unique_ptr<PrefsStore> open(const std::filesystem::path& file);
  // The same code on an in-memory database, for tests.
  static std::unique_ptr<PrefsStore> openInMemory();
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  bool hasKey(const std::string& key) const;
  // A missing key, or one holding the other kind, reads as the default.
  int32_t getInt(const std::string& key, int32_t fallback = 0) const;
  std::string getString(const std::string& key, const std::string& fallback = "") const;
  std::optional<Value> get(const std::string& key) const;
  void setInt(const std::string& key, int32_t value);
  void setString(const std::string& key, const std::string& value);
  void deleteKey(const std::string& key);
  void deleteAll();

  // Writes every pending change in one transaction. Returns false (and logs) if it failed; the
  // changes then stay pending for the next commit.
  bool commit();
  bool hasPendingChanges() const;
  size_t size() const;  // number of keys, pending changes included
  const std::filesystem::path& file() const { return file_; }

 private:
  struct Statements;
  PrefsStore() = default;
  // Connects db_ to an open database: checks it, creates the table, loads every row. Returns an
  // empty string on success, else why it failed; `damaged` tells a bad file from a passing fault.
  std::string attach(bool inMemory, bool& damaged);
  std::string load();          // empty on success, else why
  std::string writePending();  // empty on success, else why
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> sql_;
  int failedCommits_ = 0;  // failures since the last good commit; only the first one is logged
  std::filesystem::path file_;
  std::map<std::string, Value> values_;
  // Pending changes: a value to write, or nullopt to delete. A pending deleteAll clears first.
  std::map<std::string, std::optional<Value>> pending_;
  bool pendingClear_ = false;
};

}  // namespace engine
