// The preferences store when things go wrong: a file it may not touch, a damaged file with rows
// still worth keeping, a disk that refuses every write.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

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
  log.clear();
  auto reopened = PrefsStore::open(file);
  ASSERT_TRUE(reopened);
  EXPECT_FALSE(reopened->recovery());
  EXPECT_EQ(reopened->size(), r.keptKeys);
  EXPECT_FALSE(log.contains("damaged"));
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
