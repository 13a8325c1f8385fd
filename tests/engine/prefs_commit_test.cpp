// When the store writes: a write of the value a key holds records nothing; routine changes wait up
// to the routine interval of wall time and go together; any other change goes at the end of its
// frame, taking the routine ones with it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <filesystem>
#include <random>
#include <functional>
#include <string>

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/world.h"
#include "support/kill_child.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

fs::path testFile() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path dir = fs::path(STATION_TEST_TMP) / "prefs_commit" / info->name();
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir / "prefs.sqlite";
}

struct SameValueCase {
  const char* name;
  std::function<void(PrefsStore&)> before;  // committed first
  std::function<void(PrefsStore&)> write;
  bool records;
};

const SameValueCase kSameValueCases[] = {
    {"the int a key holds", [](PrefsStore& s) { s.setInt("gold", 5); }, [](PrefsStore& s) { s.setInt("gold", 5); },
     false},
    {"the text a key holds", [](PrefsStore& s) { s.setString("seen", "2026-01-31 13:45:00"); },
     [](PrefsStore& s) { s.setString("seen", "2026-01-31 13:45:00"); }, false},
    {"a pending value again", [](PrefsStore&) {},
     [](PrefsStore& s) {
       s.setInt("gold", 7);
       ASSERT_TRUE(s.commit());
       s.setInt("gold", 7);
     },
     false},
    {"another int", [](PrefsStore& s) { s.setInt("gold", 5); }, [](PrefsStore& s) { s.setInt("gold", 6); }, true},
    {"the same digits as text", [](PrefsStore& s) { s.setInt("gold", 5); },
     [](PrefsStore& s) { s.setString("gold", "5"); }, true},
    {"a value after the key was deleted", [](PrefsStore& s) { s.setInt("gold", 5); },
     [](PrefsStore& s) {
       s.deleteKey("gold");
       ASSERT_TRUE(s.commit());
       s.setInt("gold", 5);
     },
     true},
    {"a value after everything was cleared", [](PrefsStore& s) { s.setInt("gold", 5); },
     [](PrefsStore& s) {
       s.deleteAll();
       s.setInt("gold", 5);
     },
     true},
};

TEST(PrefsStoreWrites, AWriteOfTheValueAKeyHoldsRecordsNothing) {
  for (const SameValueCase& c : kSameValueCases) {
    SCOPED_TRACE(c.name);
    auto store = PrefsStore::openInMemory();
    c.before(*store);
    ASSERT_TRUE(store->commit());
    const int64_t commits = store->commits();
    c.write(*store);
    const int64_t extra = store->commits() - commits;  // commits the case made itself
    EXPECT_EQ(store->hasPendingChanges(), c.records);
    ASSERT_TRUE(store->commit());
    EXPECT_EQ(store->commits() - commits - extra, c.records ? 1 : 0);
  }
}

// A store on a file with a clock the test moves.
struct TimedStore {
  fs::path file = testFile();
  double now = 100;
  std::unique_ptr<PrefsStore> store = PrefsStore::open(file);
  TimedStore() {
    store->setClock([this] { return now; });
    store->setRoutineInterval(5);
  }
  void routine(const std::string& key, int value) {
    store->beginRoutine();
    store->setInt(key, value);
    store->endRoutine();
  }
  // What a kill now would leave: the file as another process opens it.
  std::optional<int> onDisk(const std::string& key) {
    auto other = PrefsStore::open(file);
    if (!other || !other->hasKey(key)) return std::nullopt;
    return other->getInt(key);
  }
};

TEST(PrefsStoreWrites, RoutineChangesWaitTheIntervalAndGoTogether) {
  TimedStore t;
  t.routine("gold", 10);
  ASSERT_TRUE(t.store->commitDue());
  t.now += 3;
  t.routine("gold", 20);
  t.routine("seen", 1);
  ASSERT_TRUE(t.store->commitDue());
  EXPECT_EQ(t.onDisk("gold"), std::nullopt) << "committed before its interval";
  EXPECT_EQ(t.store->commits(), 0);

  t.now += 2;  // five seconds since the first routine change
  EXPECT_TRUE(t.store->commitIsDue());
  ASSERT_TRUE(t.store->commitDue());
  EXPECT_EQ(t.store->commits(), 1);
  EXPECT_EQ(t.onDisk("gold"), 20);
  EXPECT_EQ(t.onDisk("seen"), 1);

  // The wait starts again with the next routine change, not with the last commit.
  t.now += 60;
  t.routine("gold", 30);
  t.now += 4.9;
  ASSERT_TRUE(t.store->commitDue());
  EXPECT_EQ(t.onDisk("gold"), 20);
  t.now += 0.1;
  ASSERT_TRUE(t.store->commitDue());
  EXPECT_EQ(t.onDisk("gold"), 30);
}

TEST(PrefsStoreWrites, AnyOtherChangeGoesAtOnceAndTakesTheWaitingRoutineOnesAlong) {
  struct Case {
    const char* name;
    std::function<void(PrefsStore&)> change;
  };
  const Case cases[] = {
      {"a set", [](PrefsStore& s) { s.setInt("shop_level", 2); }},
      {"a delete", [](PrefsStore& s) { s.deleteKey("old_offer"); }},
      {"a set inside a routine scope that has ended",
       [](PrefsStore& s) {
         s.beginRoutine();
         s.endRoutine();
         s.setInt("shop_level", 2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TimedStore t;
    t.routine("gold", 10);
    c.change(*t.store);
    ASSERT_TRUE(t.store->commitDue());  // same instant: no routine interval has passed
    EXPECT_EQ(t.store->commits(), 1);
    EXPECT_EQ(t.onDisk("gold"), 10);
    EXPECT_FALSE(t.store->hasPendingChanges());
  }
}

TEST(PrefsStoreWrites, AFailedRoutineCommitStaysDueAndIsRetried) {
  TimedStore t;
  t.routine("gold", 10);
  t.now += 5;
  // Another connection holds the write lock: the due commit fails and the change stays pending.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(t.file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  LogCapture log;
  EXPECT_FALSE(t.store->commitDue());
  EXPECT_TRUE(log.contains("commit of 1 changes failed"));
  EXPECT_TRUE(t.store->hasPendingChanges());
  EXPECT_TRUE(t.store->commitIsDue());
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  ASSERT_TRUE(t.store->commitDue());
  EXPECT_EQ(t.onDisk("gold"), 10);
}

// The world's frame commits through commitDue: a frame of routine changes leaves the file alone,
// the frame of a purchase writes everything, and the end of the world writes what still waits.
TEST(PrefsStoreWrites, TheWorldsFramesCommitWhatIsDue) {
  TimedStore t;
  {
    World world;
    world.setPrefs(t.store.get());
    for (int frame = 0; frame < 120; ++frame) {
      t.routine("gold", frame);
      world.step();
    }
    EXPECT_EQ(t.store->commits(), 0);
    t.store->setInt("shop_level", 3);
    world.step();
    EXPECT_EQ(t.store->commits(), 1);
    EXPECT_EQ(t.onDisk("gold"), 119);
    t.routine("gold", 500);
    world.step();
    EXPECT_EQ(t.onDisk("gold"), 119);
  }
  EXPECT_EQ(t.onDisk("gold"), 500);
}

// What a routine commit costs the disk. The save of a player late in the game holds a couple of
// hundred short keys; every few seconds a commit changes a count or two and the last-seen time.
// Each page of rows a commit changes is appended whole to the log, so what the disk writes for a
// commit depends on the page size: it must stay under one 4 KiB disk page. A store opened for
// this process alone keeps the log's index in memory, so nothing beside the log is written.
TEST(PrefsStoreWrites, ARoutineCommitAppendsLessThanADiskPageToTheLog) {
  struct Case {
    const char* name;
    bool exclusive;
  };
  for (const Case& c : {Case{"shared", false}, Case{"this process's alone", true}}) {
    SCOPED_TRACE(c.name);
    const fs::path file = testFile();
    const fs::path log = fs::path(file.string() + "-wal"), index = fs::path(file.string() + "-shm");
    {
      auto store = PrefsStore::open(file, {.exclusive = c.exclusive});
      ASSERT_TRUE(store);
      for (int i = 0; i < 200; ++i) store->setInt("R_ShowShopLevel_" + std::to_string(i), i);
      store->setString("EndTime2_", "2026-01-31 13:45:00");
      ASSERT_TRUE(store->commit());
      constexpr int kCommits = 10;
      const auto before = fs::file_size(log);
      for (int i = 0; i < kCommits; ++i) {
        store->setInt("R_ShowShopLevel_17", 1000 + i);
        store->setInt("R_ShowShopLevel_150", 2000 + i);
        store->setString("EndTime2_", "2026-01-31 13:45:" + std::to_string(10 + i));
        ASSERT_TRUE(store->commit());
      }
      const auto perCommit = (fs::file_size(log) - before) / kCommits;
      EXPECT_GT(perCommit, 0u);
      EXPECT_LT(perCommit, 4096u);
      EXPECT_EQ(fs::exists(index), !c.exclusive);
      if (c.exclusive) {
        // No other connection reads the file while the store has it.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        EXPECT_NE(sqlite3_exec(other, "SELECT count(*) FROM prefs", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
      }
    }
    auto reopened = PrefsStore::open(file);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->getInt("R_ShowShopLevel_17"), 1009);
    EXPECT_EQ(reopened->getInt("R_ShowShopLevel_150"), 2009);
    EXPECT_EQ(reopened->getString("EndTime2_"), "2026-01-31 13:45:19");
  }
}

// A save made with the 4 KiB pages of earlier versions, as those versions left it: in WAL mode,
// its last commit still in the log.
void makeOldSave(const fs::path& file, int keys) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA page_size = 4096; PRAGMA journal_mode = WAL; CREATE TABLE prefs(key TEXT PRIMARY "
                         "KEY NOT NULL, kind INTEGER, ivalue INTEGER, svalue TEXT) WITHOUT ROWID;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
  for (int i = 0; i < keys; ++i) {
    const std::string row = "INSERT INTO prefs VALUES ('key_" + std::to_string(i) + "', 0, " + std::to_string(i) + ", NULL)";
    ASSERT_EQ(sqlite3_exec(db, row.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ASSERT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close(db);
}

int pageSizeOf(const fs::path& file) {
  sqlite3* db = nullptr;
  int size = 0;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      size = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return size;
}

// Such a save keeps working. Shared with other connections it stays as it is; held alone (as the
// station program holds its save) it is rewritten once in the small pages, every key kept.
TEST(PrefsStoreWrites, ASaveOfLargerPagesKeepsWorkingAndIsRewrittenOnceWhenHeldAlone) {
  struct Case {
    const char* name;
    bool exclusive;
    int pageSize;
  };
  for (const Case& c : {Case{"shared", false, 4096}, Case{"held alone", true, 1024}}) {
    SCOPED_TRACE(c.name);
    const fs::path file = testFile();
    makeOldSave(file, 300);
    {
      LogCapture log;
      auto store = PrefsStore::open(file, {.exclusive = c.exclusive});
      ASSERT_TRUE(store);
      EXPECT_FALSE(log.contains("kept in its pages"));
      EXPECT_EQ(store->size(), 300u);
      EXPECT_EQ(store->getInt("key_299"), 299);
      store->setInt("key_7", 700);
      ASSERT_TRUE(store->commit());
    }
    EXPECT_EQ(pageSizeOf(file), c.pageSize);
    auto reopened = PrefsStore::open(file);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->size(), 300u);
    EXPECT_EQ(reopened->getInt("key_7"), 700);
    EXPECT_EQ(reopened->getInt("key_299"), 299);
  }
}

// A launch killed while it rewrites an old save: the next one finds every key, in the old pages or
// the new.
TEST(PrefsStoreWrites, ARewriteOfAnOldSaveKilledAtAnyMomentLosesNothing) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  for (int round = 0; round < 6; ++round) {
    const fs::path file = testFile();
    makeOldSave(file, 2000);
    // The open with its rewrite takes some tens of milliseconds: the kill falls before, in or after it.
    ASSERT_TRUE(test_support::killChildAtRandom(
        [&file](const std::function<void()>& ready) {
          ready();
          if (!PrefsStore::open(file, {.exclusive = true})) _exit(2);
        },
        100'000, rng));
    LogCapture log;
    auto store = PrefsStore::open(file, {.exclusive = true});
    ASSERT_TRUE(store) << "round " << round;
    EXPECT_FALSE(log.contains("damaged")) << "round " << round;
    EXPECT_EQ(store->size(), 2000u) << "round " << round;
    EXPECT_EQ(store->getInt("key_1999"), 1999) << "round " << round;
    store.reset();
    EXPECT_EQ(pageSizeOf(file), 1024) << "round " << round;
  }
}

}  // namespace
}  // namespace engine
