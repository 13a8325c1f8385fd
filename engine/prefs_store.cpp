#include "engine/prefs_store.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "engine/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr int kIntKind = 0;
constexpr int kStringKind = 1;

// Opening may wait for another process a while; a commit never waits for another program's write
// lock inside a frame: it fails at once and is retried with a later commit.
constexpr int kOpenBusyMs = 2000;
constexpr int kCommitBusyMs = 0;

// No CHECK on the value columns: the integrity check enforces those and would condemn the whole
// file for one bad row, whereas load() skips just that row.
constexpr const char* kCreateTable = R"(CREATE TABLE prefs(
  key TEXT PRIMARY KEY NOT NULL,
  kind INTEGER,
  ivalue INTEGER,
  svalue TEXT
) WITHOUT ROWID)";

// The page size of new files (see attach()).
constexpr int kPageSize = 1024;

void setNewPageSize(sqlite3* db) {
  sqlite3_exec(db, fmt::format("PRAGMA page_size = {}", kPageSize).c_str(), nullptr, nullptr, nullptr);
}

struct Finalize {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, Finalize>;

int prepare(sqlite3* db, const char* sql, StatementPtr& out, unsigned flags = 0) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v3(db, sql, -1, flags, &s, nullptr);
  out.reset(s);
  return rc;
}

// A cached statement is reset as soon as its step is done, so it holds no read lock between frames.
struct ResetOnExit {
  sqlite3_stmt* s;
  ~ResetOnExit() {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
};

// Steps a statement that returns no rows; SQLITE_OK when it ran to the end.
int run(sqlite3_stmt* s) {
  ResetOnExit reset{s};
  int rc = sqlite3_step(s);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string columnText(sqlite3_stmt* s, int column) {
  auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

int bindText(sqlite3_stmt* s, int index, const std::string& text) {
  return sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// One row of (key, kind, ivalue, svalue); none when it holds no readable value. An integer past
// 32 bits (another tool's write) reads as the nearest 32-bit one, and `clamped` says so.
std::optional<PrefsStore::Value> decodeRow(sqlite3_stmt* s, bool* clamped = nullptr) {
  if (sqlite3_column_type(s, 1) != SQLITE_INTEGER) return std::nullopt;
  const int64_t kind = sqlite3_column_int64(s, 1);
  if (kind == kIntKind && sqlite3_column_type(s, 2) == SQLITE_INTEGER) {
    const int64_t v = sqlite3_column_int64(s, 2);
    const auto nearest = static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    if (clamped) *clamped = nearest != v;
    return PrefsStore::Value(nearest);
  }
  if (kind == kStringKind && sqlite3_column_type(s, 3) == SQLITE_TEXT) return PrefsStore::Value(columnText(s, 3));
  return std::nullopt;
}

std::string describe(sqlite3* db, int rc) {
  std::string message = db ? sqlite3_errmsg(db) : "no connection";
  std::string code = sqlite3_errstr(rc);
  return message == code ? message : message + " (" + code + ")";
}

// A write the system refused for want of room reads as a plain I/O error: when the folder has no
// room left (or this process may not grow a file), say so.
std::string noRoom(sqlite3* db, int rc, const fs::path& folder) {
  if ((rc & 0xff) != SQLITE_IOERR && (rc & 0xff) != SQLITE_FULL) return {};
  constexpr uint64_t kLittle = 64u << 10;
  if (const int err = db ? sqlite3_system_errno(db) : 0; err == ENOSPC || err == EDQUOT)
    return fmt::format("; the disk is full ({})", std::strerror(err));
  struct statvfs room {};
  if (::statvfs(folder.empty() ? "." : folder.c_str(), &room) == 0 && uint64_t{room.f_bavail} * room.f_frsize < kLittle)
    return fmt::format("; the disk is full ({} bytes free in {})", uint64_t{room.f_bavail} * room.f_frsize,
                       folder.string());
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < (1u << 20))
    return fmt::format("; the disk is full for this process: its files may grow to {} bytes only",
                       static_cast<uint64_t>(limit.rlim_cur));
  return {};
}

// Codes that say the file itself is bad, as opposed to being busy, full, out of memory or out of
// reach (permissions): only a bad file is moved aside, anything else is left alone.
bool isDamage(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return true;
    default:
      return false;
  }
}

// Why the tables in the file are not a prefs store, or empty when they are. `hasTable` is false
// for a file with no tables at all, which is simply a new store.
int inspectSchema(sqlite3* db, bool& hasTable, std::string& problem) {
  hasTable = false;
  StatementPtr tables;
  int rc = prepare(db, "SELECT name FROM sqlite_master WHERE type = 'table'", tables);
  if (rc != SQLITE_OK) return rc;
  std::string foreign;
  while ((rc = sqlite3_step(tables.get())) == SQLITE_ROW) {
    std::string name = columnText(tables.get(), 0);
    if (name == "prefs")
      hasTable = true;
    else if (name.rfind("sqlite_", 0) != 0 && foreign.empty())
      foreign = name;
  }
  if (rc != SQLITE_DONE) return rc;
  if (!hasTable) {
    if (!foreign.empty()) problem = fmt::format("it holds table \"{}\" and no prefs table", foreign);
    return SQLITE_OK;
  }

  StatementPtr columns;
  rc = prepare(db, "SELECT name, pk FROM pragma_table_info('prefs')", columns);
  if (rc != SQLITE_OK) return rc;
  std::map<std::string, int> found;
  while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW)
    found[columnText(columns.get(), 0)] = sqlite3_column_int(columns.get(), 1);
  if (rc != SQLITE_DONE) return rc;
  for (const char* name : {"key", "kind", "ivalue", "svalue"}) {
    if (!found.count(name)) {
      problem = fmt::format("table prefs has no column \"{}\"", name);
      return SQLITE_OK;
    }
  }
  if (found["key"] != 1) problem = "column \"key\" of table prefs is not its primary key";
  return SQLITE_OK;
}

bool existsOnDisk(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// Renames without ever replacing what is already at `to`; returns 0 or an errno value.
int renameNoReplace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  int err = errno;
  if (err != EINVAL && err != ENOSYS) return err;
  // The file system cannot refuse by itself; check first instead.
  if (existsOnDisk(to)) return EEXIST;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::string localStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

std::string storeName(const fs::path& file) { return file.empty() ? "(in memory)" : file.string(); }

constexpr const char* kSiblings[] = {"-wal", "-shm", "-journal"};

fs::path withSuffix(fs::path p, const std::string& suffix) {
  p += suffix;
  return p;
}

struct MoveResult {
  fs::path to;
  std::string error;
};

// A recovery leaves this file beside the store from before the damaged file is moved aside until
// the fresh store's first commit after it: it names the damaged copy, so a launch that dies in
// between is finished by the next one from that copy instead of starting a new save.
fs::path recoveryMarker(const fs::path& file) { return withSuffix(file, ".recovering"); }

// Makes a rename or a new file in `folder` durable.
void syncFolder(const fs::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string folderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path().string() : "."; }

// Writes the marker naming `copy` and makes it durable; empty on success, else why.
std::string writeMarker(const fs::path& file, const fs::path& copy) {
  const fs::path marker = recoveryMarker(file);
  int fd = ::open(marker.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fmt::format("cannot write {}: {}", marker.string(), std::strerror(errno));
  const std::string text = copy.filename().string() + "\n";
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
  const int err = errno;
  ::close(fd);
  if (!ok) {
    ::unlink(marker.c_str());
    return fmt::format("cannot write {}: {}", marker.string(), std::strerror(err));
  }
  syncFolder(folderOf(file));
  return {};
}

// The damaged copy an interrupted recovery names, when the marker is whole and the copy is there.
std::optional<fs::path> interruptedRecovery(const fs::path& file) {
  const fs::path marker = recoveryMarker(file);
  if (!existsOnDisk(marker)) return std::nullopt;
  std::ifstream in(marker);
  std::string name;
  std::getline(in, name);
  const std::string prefix = file.filename().string() + ".damaged-";
  const fs::path copy = file.parent_path() / name;
  if (name.rfind(prefix, 0) == 0 && name.find('/') == std::string::npos && existsOnDisk(copy)) return copy;
  // Written but the file never moved (or torn while written): the damage is found again.
  std::error_code ec;
  fs::remove(marker, ec);
  return std::nullopt;
}

// Moves a damaged store and its journal files to "<file>.damaged-<local time>", adding "-2", "-3"
// ... when that name is taken. The siblings keep their suffixes, so the copy still opens whole.
// The recovery marker naming the copy is written before anything moves.
MoveResult moveAside(const fs::path& file) {
  const std::string stamp = localStamp();
  for (int n = 1; n < 1000; ++n) {
    fs::path to = withSuffix(file, n > 1 ? fmt::format(".damaged-{}-{}", stamp, n) : ".damaged-" + stamp);
    bool taken = existsOnDisk(to);
    for (const char* s : kSiblings) taken = taken || existsOnDisk(withSuffix(to, s));
    if (taken) continue;
    if (std::string failure = writeMarker(file, to); !failure.empty()) return {{}, failure};
    int err = renameNoReplace(file, to);
    if (err == EEXIST) continue;
    if (err != 0) {
      ::unlink(recoveryMarker(file).c_str());
      return {{}, fmt::format("cannot rename it to {}: {}", to.string(), std::strerror(err))};
    }
    for (const char* s : kSiblings) {
      fs::path from = withSuffix(file, s);
      if (!existsOnDisk(from)) continue;
      // A journal left behind would be replayed into the fresh store, so this must not fail quietly.
      if (int e = renameNoReplace(from, withSuffix(to, s)); e != 0)
        return {{}, fmt::format("moved it to {} but cannot move {}: {}", to.string(), from.string(),
                                std::strerror(e))};
    }
    syncFolder(folderOf(file));
    return {to, {}};
  }
  return {{}, "every name for the damaged copy is taken"};
}

// Why the file (or its folder) cannot be used, for reasons that say nothing about its contents;
// empty when nothing stands in the way. Such a file is never moved aside.
std::string accessProblem(const fs::path& file) {
  std::error_code ec;
  auto status = fs::status(file, ec);
  if (fs::exists(status)) {
    if (!fs::is_regular_file(status)) return "it is not a regular file";
    for (const fs::path& p : {file, withSuffix(file, "-wal"), withSuffix(file, "-shm")}) {
      if (p != file && !existsOnDisk(p)) continue;
      int fd = ::open(p.c_str(), O_RDWR | O_CLOEXEC);
      if (fd < 0) return fmt::format("cannot open {} for reading and writing: {}", p.string(), std::strerror(errno));
      ::close(fd);
    }
  }
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return fmt::format("cannot write in its folder {}: {}", folder.string(), std::strerror(errno));
  return {};
}

struct Salvage {
  std::map<std::string, PrefsStore::Value> rows;
  bool complete = false;  // every row read without a fault
};

// Reads every row that still reads from a damaged copy, never writing to it: from the first key
// forward until a fault, then from the last key backward until a fault, so one bad page in the
// middle loses only the rows on it.
Salvage salvage(const fs::path& copy, const std::string& vfs) {
  Salvage out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, vfs.empty() ? nullptr : vfs.c_str()) == SQLITE_OK) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    for (const char* order : {"ASC", "DESC"}) {
      StatementPtr rows;
      std::string sql = fmt::format("SELECT key, kind, ivalue, svalue FROM prefs ORDER BY key {}", order);
      if (prepare(db, sql.c_str(), rows) != SQLITE_OK) break;  // no readable prefs table
      int rc;
      while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT) continue;
        std::string key = columnText(rows.get(), 0);
        if (out.rows.count(key)) break;  // back where the first pass stopped
        if (auto value = decodeRow(rows.get())) out.rows.emplace(std::move(key), std::move(*value));
      }
      if (rc == SQLITE_DONE && std::string_view(order) == "ASC") {
        out.complete = true;  // read to the end in one pass
        break;
      }
    }
  }
  sqlite3_close_v2(db);
  return out;
}

// The first column of the first row a statement gives; empty when it gives none.
std::string firstText(sqlite3* db, const char* sql) {
  StatementPtr s;
  if (prepare(db, sql, s) != SQLITE_OK || sqlite3_step(s.get()) != SQLITE_ROW) return {};
  return columnText(s.get(), 0);
}

// A save made with the 4 KiB pages of earlier versions is rewritten once with the small ones.
// VACUUM rewrites it under a rollback journal, so a launch cut short in the middle leaves the save
// as it was (and the next launch converts it again); a conversion that fails is logged and the
// save goes on in its old pages. Only for a store the process holds alone: leaving the log and
// coming back to it needs the file to itself.
void shrinkPages(sqlite3* db, const std::string& name) {
  const std::string pageSize = firstText(db, "PRAGMA page_size");
  if (pageSize.empty() || std::stoi(pageSize) <= kPageSize) return;
  std::string failure;
  auto run = [&](const char* sql) {
    if (!failure.empty()) return false;
    if (int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK)
      failure = fmt::format("{}: {}", sql, describe(db, rc));
    return failure.empty();
  };
  if (firstText(db, "PRAGMA journal_mode = DELETE") != "delete") failure = "cannot leave write-ahead logging";
  run("PRAGMA synchronous = FULL");
  if (failure.empty()) setNewPageSize(db);
  run("VACUUM");
  sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
  if (failure.empty())
    log::info(fmt::format("prefs store {}: rewritten in pages of {} bytes (from {})", name, kPageSize, pageSize));
  else
    log::warning(fmt::format("prefs store {}: kept in its pages of {} bytes, as the rewrite failed ({})", name,
                             pageSize, failure));
}

}  // namespace

struct PrefsStore::Statements {
  StatementPtr begin, commit, rollback, upsert, remove, clear;
};

std::unique_ptr<PrefsStore> PrefsStore::open(const fs::path& file, const OpenOptions& options) {
  std::error_code ec;
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
      log::error(fmt::format("prefs store {}: cannot create folder {}: {}", file.string(),
                             file.parent_path().string(), ec.message()));
      return nullptr;
    }
  }
  if (std::string problem = accessProblem(file); !problem.empty()) {
    log::error(fmt::format("prefs store {} cannot be opened ({}); it was left as it is", file.string(), problem));
    return nullptr;
  }
  // A second attempt only follows moving a damaged file aside.
  std::optional<Recovery> recovered;
  Salvage kept;
  std::string damage;
  const std::optional<fs::path> interrupted = interruptedRecovery(file);
  const bool resumed = interrupted.has_value();
  if (const auto& copy = interrupted) {
    // What lies at the store's name is the fresh store the interrupted launch began, holding
    // nothing the copy does not: it goes, and the copy is read again. A journal file the move
    // left behind belongs to the copy.
    const bool freshStore = existsOnDisk(file);
    std::error_code ignored;
    if (freshStore) fs::remove(file, ignored);
    for (const char* suffix : kSiblings) {
      const fs::path left = withSuffix(file, suffix);
      if (!existsOnDisk(left)) continue;
      if (freshStore || renameNoReplace(left, withSuffix(*copy, suffix)) != 0) fs::remove(left, ignored);
    }
    kept = salvage(*copy, options.vfs);
    recovered = Recovery{*copy, 0};
  }
  for (int attempt = recovered ? 1 : 0; attempt < 2; ++attempt) {
    std::unique_ptr<PrefsStore> store(new PrefsStore);
    store->file_ = file;
    bool damaged = false;
    std::string failure = store->attach(false, damaged, options);
    if (failure.empty()) {
      if (recovered) {
        for (auto& [key, value] : kept.rows) {
          if (const int32_t* i = std::get_if<int32_t>(&value))
            store->setInt(key, *i);
          else
            store->setString(key, std::get<std::string>(value));
        }
        // A failed write here stays pending and is retried with the first frame's commit.
        if (store->hasPendingChanges()) store->commit();
        recovered->keptKeys = kept.rows.size();
        store->recovery_ = recovered;
        // The marker goes with the first commit the game makes on top of the salvage.
        store->recoveryMarker_ = recoveryMarker(file);
        std::string what =
            kept.rows.empty() ? "none of its keys could be read"
            : kept.complete   ? fmt::format("kept all {} of its keys", kept.rows.size())
                              : fmt::format("kept the {} keys that still read; the others are lost", kept.rows.size());
        if (resumed)
          log::error(fmt::format("prefs store {}: finished the recovery from the damaged copy {} that an "
                                 "earlier launch began: {}",
                                 file.string(), recovered->damagedCopy.string(), what));
        else
          log::error(fmt::format("prefs store {} is damaged ({}); moved it to {} and started a fresh store: {}",
                                 file.string(), damage, recovered->damagedCopy.string(), what));
      }
      return store;
    }
    store.reset();  // closes the file before it is renamed
    // Nothing to move aside when the file is not there: the folder itself is the trouble.
    if (!damaged || attempt > 0 || !existsOnDisk(file)) {
      log::error(fmt::format("prefs store {} cannot be opened ({}); it was left as it is", file.string(), failure));
      return nullptr;
    }
    MoveResult moved = moveAside(file);
    if (!moved.error.empty()) {
      log::error(fmt::format("prefs store {} is damaged ({}) and was left as it is: {}", file.string(),
                             failure, moved.error));
      return nullptr;
    }
    damage = failure;
    kept = salvage(moved.to, options.vfs);
    recovered = Recovery{moved.to, 0};
  }
  return nullptr;
}

std::unique_ptr<PrefsStore> PrefsStore::open(const fs::path& file) { return open(file, OpenOptions{}); }

std::unique_ptr<PrefsStore> PrefsStore::openInMemory() {
  std::unique_ptr<PrefsStore> store(new PrefsStore);
  bool damaged = false;
  std::string failure = store->attach(true, damaged, {});
  if (!failure.empty()) {
    log::error("in-memory prefs store cannot be opened: " + failure);
    return nullptr;
  }
  return store;
}

std::string PrefsStore::attach(bool inMemory, bool& damaged, const OpenOptions& options) {
  damaged = false;
  auto fail = [&](int rc, const char* what) {
    damaged = !inMemory && isDamage(rc);
    return fmt::format("{}: {}{}", what, describe(db_, rc),
                       inMemory ? "" : noRoom(db_, sqlite3_extended_errcode(db_), folderOf(file_)));
  };
  const std::string name = inMemory ? ":memory:" : file_.string();
  int rc = sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           options.vfs.empty() ? nullptr : options.vfs.c_str());
  if (rc != SQLITE_OK) return fail(rc, "cannot open the file");
  sqlite3_extended_result_codes(db_, 1);
  // Before the first read: only then does the log's index stay in this process's memory.
  if (options.exclusive && !inMemory)
    sqlite3_exec(db_, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr);
  // Until the file has passed its checks, closing must not fold its log back into it: a damaged
  // file is moved aside exactly as it was found.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(db_, kOpenBusyMs);

  // Read-only checks first, so nothing is written into a file that turns out to be bad.
  {
    StatementPtr check;
    rc = prepare(db_, "PRAGMA quick_check(3)", check);
    if (rc != SQLITE_OK) return fail(rc, "cannot read the file");
    std::string verdict;
    while ((rc = sqlite3_step(check.get())) == SQLITE_ROW)
      verdict += (verdict.empty() ? "" : "; ") + columnText(check.get(), 0);
    if (rc != SQLITE_DONE) return fail(rc, "integrity check cannot run");
    if (verdict != "ok") {
      damaged = !inMemory;
      return "integrity check failed: " + verdict;
    }
  }
  bool hasTable = false;
  std::string problem;
  rc = inspectSchema(db_, hasTable, problem);
  if (rc != SQLITE_OK) return fail(rc, "cannot read the table layout");
  if (!problem.empty()) {
    damaged = !inMemory;
    return "not a prefs store: " + problem;
  }

  // A new file gets small pages (fixed by its first write, which the switch to WAL makes): a
  // commit appends to the log one page for each page of rows it changed, so a routine commit of a
  // few numbers writes about 2.5 KiB, where 4 KiB pages wrote twice 4 KiB (and each frame of the
  // log, a page and its header, straddled two of the disk's pages).
  if (!inMemory && !hasTable) setNewPageSize(db_);
  if (options.exclusive && hasTable) shrinkPages(db_, name);
  if (!inMemory) {
    StatementPtr mode;
    rc = prepare(db_, "PRAGMA journal_mode = WAL", mode);
    if (rc == SQLITE_OK) rc = sqlite3_step(mode.get());
    if (rc != SQLITE_ROW) return fail(rc, "cannot switch to write-ahead logging");
    if (columnText(mode.get(), 0) != "wal")
      log::warning(fmt::format("prefs store {}: write-ahead logging unavailable, using journal mode {}",
                               name, columnText(mode.get(), 0)));
  }
  // NORMAL still keeps every commit all-or-nothing across a crash; a power cut may lose the last
  // few frames but never splits one. FULL would add a disk flush to every frame's commit.
  sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
  // Keep the write-ahead log small next to a save of a few pages: fold it into the store every
  // 64 pages (instead of 1,000) and cut it back to 256 KiB after each fold. Commits stay as safe.
  sqlite3_exec(db_, "PRAGMA wal_autocheckpoint = 64; PRAGMA journal_size_limit = 262144", nullptr, nullptr, nullptr);
  if (!hasTable && (rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK)
    return fail(rc, "cannot create the table");

  sql_ = std::make_unique<Statements>();
  struct {
    StatementPtr& slot;
    const char* sql;
  } statements[] = {
      {sql_->begin, "BEGIN IMMEDIATE"},
      {sql_->commit, "COMMIT"},
      {sql_->rollback, "ROLLBACK"},
      {sql_->upsert,
       "INSERT INTO prefs(key, kind, ivalue, svalue) VALUES (?1, ?2, ?3, ?4) ON CONFLICT(key) DO "
       "UPDATE SET kind = excluded.kind, ivalue = excluded.ivalue, svalue = excluded.svalue"},
      {sql_->remove, "DELETE FROM prefs WHERE key = ?1"},
      {sql_->clear, "DELETE FROM prefs"},
  };
  for (auto& s : statements)
    if ((rc = prepare(db_, s.sql, s.slot, SQLITE_PREPARE_PERSISTENT)) != SQLITE_OK)
      return fail(rc, "cannot prepare statements");

  if (std::string failure = load(); !failure.empty()) {
    damaged = !inMemory && isDamage(sqlite3_extended_errcode(db_));
    return failure;
  }
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  sqlite3_busy_timeout(db_, kCommitBusyMs);
  return {};
}

std::string PrefsStore::load() {
  StatementPtr rows;
  int rc = prepare(db_, "SELECT key, kind, ivalue, svalue FROM prefs", rows);
  if (rc != SQLITE_OK) return "cannot read the table: " + describe(db_, rc);
  ++version_;
  values_.clear();
  saved_.clear();
  sqlite3_stmt* s = rows.get();
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    std::string key = columnText(s, 0);
    bool clamped = false;
    std::optional<Value> value = decodeRow(s, &clamped);
    if (clamped)
      log::warning(fmt::format("prefs store {}: key \"{}\" holds {}, past a 32-bit number; read as {}",
                               storeName(file_), key, sqlite3_column_int64(s, 2), std::get<int32_t>(*value)));
    if (!value) {
      // Kept on disk untouched; the key reads as missing until it is written again.
      log::error(fmt::format("prefs store {}: key \"{}\" holds no readable value and reads as missing",
                             storeName(file_), key));
      continue;
    }
    saved_.emplace(key, *value);
    values_.insert_or_assign(std::move(key), std::move(*value));
  }
  if (rc != SQLITE_DONE) return "cannot read the table: " + describe(db_, rc);
  present_ = values_.size();
  return {};
}

PrefsStore::PrefsStore() {
  static std::atomic<uint64_t> opened{0};
  id_ = ++opened;
}

PrefsStore::~PrefsStore() {
  if (db_ && sql_ && hasPendingChanges())
    log::warning(fmt::format("prefs store {}: closed with uncommitted changes, which are dropped",
                             storeName(file_)));
  sql_.reset();
  sqlite3_close_v2(db_);
}

PrefsStore::Handle PrefsStore::handle(const std::string& key) { return Handle(&*values_.try_emplace(key).first); }

bool PrefsStore::hasKey(const std::string& key) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second;
}

int32_t PrefsStore::getInt(const std::string& key, int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->second) return fallback;
  const int32_t* v = std::get_if<int32_t>(&*it->second);
  return v ? *v : fallback;
}

std::string PrefsStore::getString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->second) return fallback;
  const std::string* v = std::get_if<std::string>(&*it->second);
  return v ? *v : fallback;
}

std::optional<PrefsStore::Value> PrefsStore::saved(const std::string& key) const {
  auto it = saved_.find(key);
  if (it == saved_.end()) return std::nullopt;
  return it->second;
}

void PrefsStore::revertToSaved() {
  ++version_;
  for (auto& entry : values_) {
    auto held = saved_.find(entry.first);
    setEntry(entry, held == saved_.end() ? std::nullopt : std::optional<Value>(held->second));
  }
  for (const auto& [key, value] : saved_) values_.try_emplace(key, value);
  present_ = saved_.size();
  pending_.clear();
  pendingClear_ = false;
  urgentPending_ = false;
  routineSince_.reset();
}

std::optional<PrefsStore::Value> PrefsStore::get(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void PrefsStore::setEntry(std::pair<const std::string, std::optional<Value>>& entry, std::optional<Value> value) {
  present_ += (value.has_value() ? 1 : 0) - (entry.second.has_value() ? 1 : 0);
  entry.second = std::move(value);
}

double PrefsStore::now() const {
  if (clock_) return clock_();
#ifdef CLOCK_MONOTONIC_COARSE
  // Read at every frame's end while routine changes wait: the coarse clock (a few milliseconds
  // fine, against a wait of seconds) costs a fraction of the precise one.
  timespec t{};
  if (clock_gettime(CLOCK_MONOTONIC_COARSE, &t) == 0) return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
#endif
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void PrefsStore::recordChange() {
  ++version_;
  if (routineDepth_ == 0)
    urgentPending_ = true;
  else if (!routineSince_)
    routineSince_ = now();
}

// Puts `value` in the entry; false when it holds that value already. The values reflect the
// pending changes, so a key holding the value needs no write, whether it is saved or pending.
template <class T>
bool PrefsStore::put(std::pair<const std::string, std::optional<Value>>& entry, const T& value) {
  if (entry.second) {
    if (T* held = std::get_if<T>(&*entry.second)) {
      if (*held == value) return false;
      *held = value;  // a text reuses its storage
      return true;
    }
  }
  setEntry(entry, Value(value));
  return true;
}

template <class T>
void PrefsStore::set(std::pair<const std::string, std::optional<Value>>& entry, const T& value) {
  if (!put(entry, value)) return;
  std::optional<Value>& change = pendingFor(entry.first);
  if (change && std::holds_alternative<T>(*change))
    std::get<T>(*change) = value;  // a text reuses its storage
  else
    change = Value(value);
  recordChange();
}

void PrefsStore::setInt(const std::string& key, int32_t value) { set(*values_.try_emplace(key).first, value); }
void PrefsStore::setString(const std::string& key, const std::string& value) {
  set(*values_.try_emplace(key).first, value);
}
void PrefsStore::setInt(Handle h, int32_t value) {
  if (h.entry_) set(*h.entry_, value);
}
void PrefsStore::setString(Handle h, const std::string& value) {
  if (h.entry_) set(*h.entry_, value);
}

// The pending entry of a key, made from a node an earlier commit handed back when there is one,
// so the routine changes of a steady game (the same few keys again and again) allocate nothing.
std::optional<PrefsStore::Value>& PrefsStore::pendingFor(const std::string& key) {
  if (auto p = pending_.find(key); p != pending_.end()) return p->second;
  if (spare_.empty()) return pending_.try_emplace(key).first->second;
  auto node = std::move(spare_.back());
  spare_.pop_back();
  node.key() = key;
  return pending_.insert(std::move(node)).position->second;
}

void PrefsStore::deleteKey(const std::string& key) {
  recordChange();
  if (auto it = values_.find(key); it != values_.end()) setEntry(*it, std::nullopt);
  // After a pending clear the row is gone anyway; otherwise the delete is recorded even for a key
  // not in memory, so a row that could not be read is removed from disk too.
  if (pendingClear_)
    pending_.erase(key);
  else
    pending_.insert_or_assign(key, std::nullopt);
}

void PrefsStore::deleteAll() {
  recordChange();
  for (auto& entry : values_) entry.second.reset();
  present_ = 0;
  pending_.clear();
  pendingClear_ = true;
}

bool PrefsStore::hasPendingChanges() const { return pendingClear_ || !pending_.empty(); }

bool PrefsStore::commitIsDue() const {
  if (!hasPendingChanges()) return false;
  if (urgentPending_ || !routineSince_) return true;
  return now() - *routineSince_ >= routineInterval_;
}

bool PrefsStore::commitDue() { return !commitIsDue() || commit(); }

size_t PrefsStore::size() const { return present_; }

std::string PrefsStore::writePending() {
  if (int rc = run(sql_->begin.get())) return "cannot begin: " + describe(db_, rc);
  if (pendingClear_)
    if (int rc = run(sql_->clear.get())) return "cannot clear: " + describe(db_, rc);
  for (const auto& [key, change] : pending_) {
    sqlite3_stmt* s = change ? sql_->upsert.get() : sql_->remove.get();
    bindText(s, 1, key);
    if (change) {
      if (const int32_t* i = std::get_if<int32_t>(&*change)) {
        sqlite3_bind_int(s, 2, kIntKind);
        sqlite3_bind_int(s, 3, *i);
      } else {
        sqlite3_bind_int(s, 2, kStringKind);
        bindText(s, 4, std::get<std::string>(*change));
      }
    }
    if (int rc = run(s)) return fmt::format("cannot write key \"{}\": {}", key, describe(db_, rc));
  }
  if (int rc = run(sql_->commit.get())) return "cannot commit: " + describe(db_, rc);
  return {};
}

void PrefsStore::finishRecovery() {
  if (recoveryMarker_.empty()) return;
  std::error_code ec;
  fs::remove(recoveryMarker_, ec);
  if (!ec) syncFolder(folderOf(file_));
  recoveryMarker_.clear();
}

bool PrefsStore::commit() {
  if (!hasPendingChanges()) {
    finishRecovery();
    return true;
  }
  std::string failure = writePending();
  if (failure.empty()) {
    finishRecovery();
    if (failedCommits_ > 0)
      log::info(fmt::format("prefs store {}: committed after {} failed attempts",
                            storeName(file_), failedCommits_));
    failedCommits_ = 0;
    lastCommitError_.clear();
    if (pendingClear_) saved_.clear();
    for (auto& [key, change] : pending_) {
      if (!change) {
        saved_.erase(key);
        continue;
      }
      auto held = saved_.find(key);
      if (held == saved_.end())
        saved_.emplace(key, *change);
      else if (std::holds_alternative<std::string>(*change) && std::holds_alternative<std::string>(held->second))
        std::get<std::string>(held->second) = std::get<std::string>(*change);  // reuses its storage
      else
        held->second = *change;
    }
    // The nodes are kept for the next changes, up to a bound (a one-off flood of keys is freed).
    while (!pending_.empty() && spare_.size() < kSpareNodes) spare_.push_back(pending_.extract(pending_.begin()));
    pending_.clear();
    pendingClear_ = false;
    urgentPending_ = false;
    routineSince_.reset();
    ++commits_;
    return true;
  }
  lastCommitError_ = failure;
  if (!sqlite3_get_autocommit(db_)) run(sql_->rollback.get());
  // A lasting fault (a full disk, another process holding the lock) would repeat every frame, so
  // only the first failure of a run is logged.
  if (failedCommits_++ == 0)
    log::error(fmt::format("prefs store {}: commit of {} changes failed and is retried next frame: {}",
                           storeName(file_),
                           pending_.size() + (pendingClear_ ? 1 : 0), failure));
  return false;
}

}  // namespace engine
