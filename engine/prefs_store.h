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
#include <unordered_map>
#include <variant>

struct sqlite3;

namespace engine {

class PrefsStore {
 public:
  using Value = std::variant<int32_t, std::string>;

  struct OpenOptions {
    std::string vfs;  // an SQLite storage layer by name; empty for the default (tests swap it)
  };
  // What was carried over from a damaged file when the store was opened.
  struct Recovery {
    std::filesystem::path damagedCopy;  // where the damaged file now lies
    size_t keptKeys = 0;                // rows that still read, now in the fresh store
  };

  // Opens (or creates) the store file. A file whose contents are damaged (not a database, a
  // failed integrity check, not a prefs table) is renamed to "<file>.damaged-<timestamp>"; every
  // row that still reads from it is carried into a fresh store made in its place, and one log
  // line names both paths and what was kept. The recovery is safe to interrupt: until the first
  // commit after it, a launch that opens the store finishes it again from the damaged copy. A
  // file that cannot be opened for any other reason
  // (no permission, busy, a folder it cannot write in) is left exactly as it is: null, with a log
  // line naming the file and why.
  static std::unique_ptr<PrefsStore> open(const std::filesystem::path& file, const OpenOptions& options = {});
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
  size_t pendingCount() const { return pending_.size() + (pendingClear_ ? 1 : 0); }
  // Why the last commit failed; empty after a good one.
  const std::string& lastCommitError() const { return lastCommitError_; }
  // The value as the file holds it: the last good commit, ignoring pending changes.
  std::optional<Value> saved(const std::string& key) const;
  // Drops every pending change, so reads give what the file holds (a run that ends with changes
  // it could not write reports only what was saved).
  void revertToSaved();
  const std::optional<Recovery>& recovery() const { return recovery_; }
  size_t size() const;  // number of keys, pending changes included
  const std::filesystem::path& file() const { return file_; }

 private:
  struct Statements;
  PrefsStore() = default;
  // Connects db_ to an open database: checks it, creates the table, loads every row. Returns an
  // empty string on success, else why it failed; `damaged` tells a bad file from a passing fault.
  std::string attach(bool inMemory, bool& damaged, const std::string& vfs);
  std::string load();          // empty on success, else why
  std::string writePending();  // empty on success, else why
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> sql_;
  int failedCommits_ = 0;  // failures since the last good commit; only the first one is logged
  std::string lastCommitError_;
  std::filesystem::path file_;
  // Looked up by key many times a frame (the hall asks for the tutorial's state each frame).
  std::unordered_map<std::string, Value> values_;
  std::unordered_map<std::string, Value> saved_;  // what the file holds
  std::optional<Recovery> recovery_;
  // The marker of a recovery not yet followed by a commit; empty otherwise.
  std::filesystem::path recoveryMarker_;
  void finishRecovery();
  // Pending changes: a value to write, or nullopt to delete. A pending deleteAll clears first.
  std::map<std::string, std::optional<Value>> pending_;
  bool pendingClear_ = false;
};

}  // namespace engine
