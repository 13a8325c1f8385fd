#pragma once
// The preferences store: one row per key holding a 32-bit integer or a string, on SQLite in WAL
// mode. Reads see every write at once; writes are held in memory and committed together in one
// transaction, so a crash never leaves half of a frame's writes on disk. A write of the value a
// key already holds records nothing. The world calls commitDue() at the end of every frame: a
// change made between beginRoutine() and endRoutine() (coin income, the last-seen heartbeat)
// waits up to routineInterval() of wall time to be committed with the others; any other change
// (a purchase, a reward, a level's result) is committed at the end of its frame, with whatever
// routine changes wait.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

class PrefsStore {
 public:
  using Value = std::variant<int32_t, std::string>;

  struct OpenOptions {
    std::string vfs;  // an SQLite storage layer by name; empty for the default (tests swap it)
    // The file is this process's alone from open to close (the program holds its folder's lock):
    // no other connection may read or write it meanwhile. The log's index then lives in this
    // process's memory instead of a shared "-shm" file beside the store, so a commit dirties only
    // the pages of the log it appends to.
    bool exclusive = false;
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
  static std::unique_ptr<PrefsStore> open(const std::filesystem::path& file, const OpenOptions& options);
  static std::unique_ptr<PrefsStore> open(const std::filesystem::path& file);
  // The same code on an in-memory database, for tests.
  static std::unique_ptr<PrefsStore> openInMemory();
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // A key looked up once, for values read or written every frame: reads and writes through it go
  // straight to the key's entry instead of hashing the key again. It stays good for the store's
  // life: a key deleted meanwhile reads as missing through it, and a write through it brings the
  // key back. A handle belongs to the store that made it.
  class Handle {
   public:
    Handle() = default;
    explicit operator bool() const { return entry_ != nullptr; }

   private:
    friend class PrefsStore;
    explicit Handle(std::pair<const std::string, std::optional<Value>>* e) : entry_(e) {}
    std::pair<const std::string, std::optional<Value>>* entry_ = nullptr;
  };
  Handle handle(const std::string& key);
  // The value under the handle's key; null when the key is missing.
  const Value* find(Handle h) const { return h.entry_ && h.entry_->second ? &*h.entry_->second : nullptr; }
  int32_t getInt(Handle h, int32_t fallback = 0) const {
    const Value* v = find(h);
    const int32_t* i = v ? std::get_if<int32_t>(v) : nullptr;
    return i ? *i : fallback;
  }
  void setInt(Handle h, int32_t value);
  void setString(Handle h, const std::string& value);
  // Tells the stores this process opened apart (an address can be reused by the next one).
  uint64_t id() const { return id_; }

  bool hasKey(const std::string& key) const;
  // A missing key, or one holding the other kind, reads as the default.
  int32_t getInt(const std::string& key, int32_t fallback = 0) const;
  std::string getString(const std::string& key, const std::string& fallback = "") const;
  std::optional<Value> get(const std::string& key) const;
  void setInt(const std::string& key, int32_t value);
  void setString(const std::string& key, const std::string& value);
  void deleteKey(const std::string& key);
  void deleteAll();

  // Changes made between these are routine: losing the last few seconds of them to a kill is
  // acceptable, so they wait to be committed together. Pairs nest.
  void beginRoutine() { ++routineDepth_; }
  void endRoutine() {
    if (routineDepth_ > 0) --routineDepth_;
  }

  // Writes every pending change in one transaction. Returns false (and logs) if it failed; the
  // changes then stay pending for the next commit.
  bool commit();
  // The frame's commit: commits every pending change when one of them is not routine or the
  // oldest routine one has waited routineInterval(); otherwise leaves them pending. Returns false
  // when a commit was tried and failed.
  bool commitDue();
  // True when a change waits that commitDue() would commit now.
  bool commitIsDue() const;
  double routineInterval() const { return routineInterval_; }
  void setRoutineInterval(double seconds) { routineInterval_ = seconds; }
  // The wall clock in seconds the routine wait is measured on (tests replace it).
  void setClock(std::function<double()> clock) { clock_ = std::move(clock); }
  // Transactions written since the store was opened.
  int64_t commits() const { return commits_; }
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
  // Goes up with every change of what reads give (a write of a new value, a delete, a revert):
  // a reader that keeps what it read last needs to read again only when this moved.
  uint64_t version() const { return version_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  struct Statements;
  PrefsStore();
  // Connects db_ to an open database: checks it, creates the table, loads every row. Returns an
  // empty string on success, else why it failed; `damaged` tells a bad file from a passing fault.
  std::string attach(bool inMemory, bool& damaged, const OpenOptions& options);
  std::string load();          // empty on success, else why
  std::string writePending();  // empty on success, else why
  void recordChange();         // marks the change just made as routine or not
  std::optional<Value>& pendingFor(const std::string& key);
  double now() const;
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> sql_;
  int failedCommits_ = 0;  // failures since the last good commit; only the first one is logged
  std::string lastCommitError_;
  std::filesystem::path file_;
  // Looked up by key many times a frame (the hall asks for the tutorial's state each frame). An
  // entry is never erased (a deleted key holds nothing), so handles to it stay good.
  std::unordered_map<std::string, std::optional<Value>> values_;
  size_t present_ = 0;  // entries holding a value
  uint64_t id_ = 0;
  template <class T>
  bool put(std::pair<const std::string, std::optional<Value>>& entry, const T& value);
  template <class T>
  void set(std::pair<const std::string, std::optional<Value>>& entry, const T& value);
  void setEntry(std::pair<const std::string, std::optional<Value>>& entry, std::optional<Value> value);
  std::unordered_map<std::string, Value> saved_;  // what the file holds
  std::optional<Recovery> recovery_;
  // The marker of a recovery not yet followed by a commit; empty otherwise.
  std::filesystem::path recoveryMarker_;
  void finishRecovery();
  // Pending changes: a value to write, or nullopt to delete. A pending deleteAll clears first.
  using Pending = std::map<std::string, std::optional<Value>>;
  Pending pending_;
  bool pendingClear_ = false;
  static constexpr size_t kSpareNodes = 64;
  std::vector<Pending::node_type> spare_;  // nodes of committed changes, for the next ones
  // Whether a pending change must be committed at the frame's end, and since when (on clock_)
  // the oldest routine one has waited.
  bool urgentPending_ = false;
  std::optional<double> routineSince_;
  int routineDepth_ = 0;
  double routineInterval_ = 5.0;
  std::function<double()> clock_;
  int64_t commits_ = 0;
  uint64_t version_ = 0;
};

}  // namespace engine
