// The preferences store when things go wrong: a file it may not touch, a damaged file with rows
// still worth keeping, a disk that refuses every write.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <signal.h>

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "support/failing_vfs.h"
#include "support/temp_dir.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path plus(fs::path p, const std::string& suffix) {
  p += suffix;
  return p;
}

void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> folderListing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool loggedError(const LogCapture& log, std::initializer_list<std::string> fragments) {
  for (const auto& line : log.lines()) {
    if (line.level != LogLevel::Error) continue;
    bool all = true;
    for (const auto& f : fragments) all = all && line.text.find(f) != std::string::npos;
    if (all) return true;
  }
  return false;
}

void makeStore(const fs::path& file, int keys) {
  auto store = PrefsStore::open(file);
  ASSERT_TRUE(store);
  store->setInt("M_ShowChePiao_", 128);
  for (int i = 0; i < keys; ++i) store->setString(fmt::format("k{:04}", i), std::string(100, 'a' + i % 26));
  ASSERT_TRUE(store->commit());
}

// Runs `body` as a user who may not read or write the store (root reads everything, so the test
// drops to nobody in a child process); returns the child's exit code.
int asOtherUser(const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PrefsStoreOpen, AStoreThatCannotBeOpenedIsLeftExactlyAsItIsAndNamed) {
  test_support::TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite";
  makeStore(file, 10);
  const std::string bytes = readBytes(file);
  const auto before = folderListing(dir.path());
  // The folder stays writable; only the file is out of reach.
  fs::permissions(dir.path(), fs::perms::all);
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  if (geteuid() != 0) fs::permissions(file, fs::perms::none);

  const int code = asOtherUser([&] {
    LogCapture log;
    auto store = PrefsStore::open(file);
    if (store) return 1;
    if (!loggedError(log, {file.string(), "cannot be opened", "left as it is"})) return 2;
    if (log.contains("damaged")) return 3;
    return 0;
  });
  EXPECT_EQ(code, 0) << "1: opened, 2: no message naming the file, 3: treated as damaged";
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(readBytes(file), bytes);
  EXPECT_EQ(folderListing(dir.path()), before);
  auto store = PrefsStore::open(file);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->getInt("M_ShowChePiao_"), 128);
}

TEST(PrefsStoreOpen, AStoreAnotherProgramHoldsIsLeftAsItIs) {
  test_support::TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite";
  makeStore(file, 10);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET ivalue = 129 "
                                "WHERE key = 'M_ShowChePiao_';",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  {
    LogCapture log;
    EXPECT_FALSE(PrefsStore::open(file));
    EXPECT_TRUE(loggedError(log, {file.string(), "left as it is"}));
    EXPECT_FALSE(log.contains("damaged"));
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  for (const auto& name : folderListing(dir.path())) EXPECT_EQ(name.find(".damaged-"), std::string::npos) << name;
  auto store = PrefsStore::open(file);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->getInt("M_ShowChePiao_"), 128);
}

TEST(PrefsStoreOpen, ADamagedStoreIsKeptAsideAndEveryRowThatStillReadsIsCarriedOver) {
  test_support::TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite";
  const int keys = 3000;
  makeStore(file, keys);
  // One page in the middle of the table turns to noise.
  const auto size = fs::file_size(file);
  const auto pageSize = 4096;
  const auto middle = (size / pageSize / 2) * pageSize;
  {
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(middle));
    std::string noise(pageSize, '\xA5');
    f.write(noise.data(), static_cast<std::streamsize>(noise.size()));
  }
  const std::string damagedBytes = readBytes(file);

  LogCapture log;
  auto store = PrefsStore::open(file);
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->recovery());
  const PrefsStore::Recovery r = *store->recovery();
  EXPECT_EQ(readBytes(r.damagedCopy), damagedBytes);
  EXPECT_EQ(r.keptKeys, store->size());
  EXPECT_GT(r.keptKeys, size_t{keys} * 9 / 10);  // one lost page holds a few dozen rows
  EXPECT_LT(r.keptKeys, size_t{keys} + 1);
  EXPECT_TRUE(loggedError(log, {file.string(), r.damagedCopy.string(), fmt::format("kept the {} keys", r.keptKeys)}));
  // Both ends of the table survive, and every kept row is what was written.
  EXPECT_EQ(store->getInt("M_ShowChePiao_"), 128);
  EXPECT_TRUE(store->hasKey("k0000"));
  EXPECT_TRUE(store->hasKey(fmt::format("k{:04}", keys - 1)));
  for (int i = 0; i < keys; ++i) {
    const std::string key = fmt::format("k{:04}", i);
    if (store->hasKey(key)) EXPECT_EQ(store->getString(key), std::string(100, 'a' + i % 26)) << key;
  }
  // They are in the new file, not only in memory.
  EXPECT_FALSE(store->hasPendingChanges());
  store.reset();
  // Closed before any commit of its own: the next open finishes the recovery again from the copy.
  log.clear();
  auto again = PrefsStore::open(file);
  ASSERT_TRUE(again);
  ASSERT_TRUE(again->recovery());
  EXPECT_EQ(again->recovery()->damagedCopy, r.damagedCopy);
  EXPECT_EQ(again->size(), r.keptKeys);
  EXPECT_TRUE(loggedError(log, {"finished the recovery", r.damagedCopy.string()}));
  again->setInt("launch", 1);
  ASSERT_TRUE(again->commit());
  again.reset();
  // A commit on top of the salvage ends the recovery.
  log.clear();
  auto reopened = PrefsStore::open(file);
  ASSERT_TRUE(reopened);
  EXPECT_FALSE(reopened->recovery());
  EXPECT_EQ(reopened->size(), r.keptKeys + 1);
  EXPECT_FALSE(log.contains("damaged"));
  EXPECT_FALSE(fs::exists(plus(file, ".recovering")));
}

// The rows a recovery of a copy of `damaged` keeps, read in a scratch folder.
std::map<std::string, PrefsStore::Value> salvageOf(const std::string& damagedBytes) {
  test_support::TempDir scratch;
  writeBytes(scratch.path() / "prefs.sqlite", damagedBytes);
  LogCapture quiet;
  auto store = PrefsStore::open(scratch.path() / "prefs.sqlite");
  std::map<std::string, PrefsStore::Value> rows;
  if (!store) return rows;
  for (int i = -1; i < 10000; ++i) {
    const std::string key = i < 0 ? "M_ShowChePiao_" : fmt::format("k{:04}", i);
    if (auto v = store->get(key)) rows.emplace(key, *v);
  }
  return rows;
}

// A child opens a damaged store, so recovers it, commits its first change on top and ends; it is
// killed at a random moment of that. Whatever the moment, the next open holds every row the
// recovery keeps, and exactly one damaged copy lies beside it.
TEST(PrefsStoreOpen, ARecoveryKilledAtAnyMomentIsFinishedByTheNextOpen) {
  test_support::TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite";
  const int keys = 6000;
  makeStore(file, keys);
  {
    const auto middle = (fs::file_size(file) / 4096 / 2) * 4096;
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(middle));
    const std::string noise(4096, '\xA5');
    f.write(noise.data(), static_cast<std::streamsize>(noise.size()));
  }
  const std::string damaged = readBytes(file);
  const auto expected = salvageOf(damaged);
  ASSERT_GT(expected.size(), size_t{keys} * 9 / 10);
  ASSERT_LE(expected.size(), size_t{keys});

  const auto reset = [&] {
    for (const auto& name : folderListing(dir.path())) fs::remove(dir.path() / name);
    writeBytes(file, damaged);
  };
  const auto recoverInChild = [&] {
    log::setConsole(false);
    auto store = PrefsStore::open(file);
    if (!store) _exit(2);
    store->setInt("launch", 1);
    _exit(store->commit() ? 0 : 3);
  };
  // How long an uninterrupted recovery takes here, so the kills land inside it.
  reset();
  const auto began = std::chrono::steady_clock::now();
  pid_t whole = fork();
  if (whole == 0) recoverInChild();
  int status = 0;
  waitpid(whole, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    reset();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) recoverInChild();
    usleep(static_cast<useconds_t>(std::uniform_int_distribution<int64_t>(0, span.count())(rng)));
    kill(child, SIGKILL);
    waitpid(child, &status, 0);

    LogCapture log;
    auto store = PrefsStore::open(file);
    ASSERT_TRUE(store);
    size_t lost = 0;
    for (const auto& [key, value] : expected)
      if (store->get(key) != value) ++lost;
    EXPECT_EQ(lost, 0u) << "of " << expected.size();
    store->setInt("launch", 2);
    ASSERT_TRUE(store->commit());
    std::vector<std::string> copies;
    for (const auto& name : folderListing(dir.path()))
      if (name.find(".damaged-") != std::string::npos && !name.ends_with("-wal") && !name.ends_with("-shm"))
        copies.push_back(name);
    EXPECT_EQ(copies.size(), 1u) << ::testing::PrintToString(copies);
    EXPECT_FALSE(fs::exists(plus(file, ".recovering")));
  }
}

TEST(PrefsStoreCommit, WritesThatFailStayPendingAreRetriedAndNeverCountAsSaved) {
  test_support::TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite";
  const char* vfs = test_support::FailingVfs::name();
  ASSERT_STREQ(vfs, "failing");
  auto store = PrefsStore::open(file, {.vfs = vfs});
  ASSERT_TRUE(store);
  store->setInt("tickets", 128);
  ASSERT_TRUE(store->commit());

  LogCapture log;
  test_support::FailingVfs::failWrites(true);
  store->setInt("tickets", 710);
  store->setInt("gold", 5);
  for (int frame = 0; frame < 10; ++frame) EXPECT_FALSE(store->commit());
  EXPECT_EQ(log.count("commit of 2 changes failed"), 1u);  // once, not every frame
  EXPECT_NE(store->lastCommitError().find("full"), std::string::npos) << store->lastCommitError();
  EXPECT_EQ(store->pendingCount(), 2u);
  EXPECT_EQ(store->getInt("tickets"), 710);
  EXPECT_EQ(store->saved("tickets"), PrefsStore::Value(128));
  EXPECT_FALSE(store->saved("gold"));
  {
    auto disk = PrefsStore::open(file);  // another reader sees what the file holds
    ASSERT_TRUE(disk);
    EXPECT_EQ(disk->getInt("tickets"), 128);
    EXPECT_FALSE(disk->hasKey("gold"));
  }

  // Space comes back: the same changes go in with the next commit.
  test_support::FailingVfs::failWrites(false);
  EXPECT_TRUE(store->commit());
  EXPECT_TRUE(store->lastCommitError().empty());
  EXPECT_EQ(store->saved("tickets"), PrefsStore::Value(710));

  // A run that ends while writes still fail reports only what is saved.
  test_support::FailingVfs::failWrites(true);
  store->setInt("tickets", 900);
  store->deleteKey("gold");
  EXPECT_FALSE(store->commit());
  store->revertToSaved();
  test_support::FailingVfs::failWrites(false);
  EXPECT_FALSE(store->hasPendingChanges());
  EXPECT_EQ(store->getInt("tickets"), 710);
  EXPECT_EQ(store->getInt("gold"), 5);
  store.reset();
  auto reopened = PrefsStore::open(file);
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->getInt("tickets"), 710);
}

}  // namespace
}  // namespace engine
