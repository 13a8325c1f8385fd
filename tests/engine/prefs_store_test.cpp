/*
 * Checks the key-value store against an in-memory twin, across reopens, under failed and killed
 * commits, and against damaged files. The session tests run the same steps on both kinds of store.
 * The file tests mostly write through one store, close it or leave it uncommitted, and judge the
 * result through a second open of the same path, so memory cannot stand in for the disk. RawDb
 * reaches the same file by plain SQL to hold locks, add a trigger or spoil rows. LogCapture has to
 * exist before the step whose messages a test reads.
 */
#include "engine/prefs_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>

#include "engine/log.h"
#include "support/kill_child.h"

namespace engine {
namespace {
namespace fs = std::filesystem;
using Value = PrefsStore::Value;

// Gives the running test its own folder, emptied first so leftovers of an earlier run cannot
// count. A second call within one test wipes what the first one held. Parameterised names contain
// slashes, which would nest folders: "Kinds/PrefsStoreSession.AHandleSeesWhatItsKeySees/File"
// becomes one folder name with "_" in both places.
fs::path testDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  fs::path dir = fs::path(STATION_TEST_TMP) / "prefs_store" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// A file that is missing or cannot be opened reads as an empty string, not as an error.
std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// caller's next step opens it.
void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Appends to the file name itself, where the / operator would add a folder level: "prefs.db" plus
// "-wal" gives "prefs.db-wal".
fs::path plus(fs::path p, const std::string& suffix) {
  p += suffix;
  return p;
}

// A second, plain connection to a store file, standing in for another process or tool.
class RawDb {
 public:
  // Creates the database when the file does not exist yet, which two of the damage cases rely on.
  // The check is EXPECT because ASSERT returns from the function, which a constructor does not
  // allow.
  explicit RawDb(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK); }
  ~RawDb() { sqlite3_close(db_); }
  void exec(const std::string& sql) {
    // SQLite allocates the message on failure and the caller has to free it, after it has been
    // streamed into the report. It stays null on success, and sqlite3_free accepts null.
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
  }

 private:
  sqlite3* db_ = nullptr;
};

// Picks the setter by the kind the value holds, so a table of mixed values can be written in one
// loop.
void set(PrefsStore& store, const std::string& key, const Value& value) {
  if (const int32_t* i = std::get_if<int32_t>(&value))
    store.setInt(key, *i);
  else
    store.setString(key, std::get<std::string>(value));
}

// Damaged copies in `dir` ("<name>.damaged-..."), without their journal siblings.
std::set<fs::path> damagedCopies(const fs::path& dir) {
  std::set<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    // A log moved along with its store has ".damaged-" in its name too, so without this check one
    // damaged store would count as two copies.
    bool sibling = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
    if (name.find(".damaged-") != std::string::npos && !sibling) found.insert(entry.path());
  }
  return found;
}

// True when a single Error line holds all the fragments. Fragments spread over two lines do not
// match, so a test can tie a file's name to the reason given for it.
bool loggedError(const LogCapture& log, const std::vector<std::string>& fragments) {
  for (const auto& line : log.lines()) {
    if (line.level != LogLevel::Error) continue;
    bool all = true;
    for (const auto& f : fragments) all = all && line.text.find(f) != std::string::npos;
    if (all) return true;
  }
  return false;
}

// --- Within one session a file store and an in-memory store behave the same. ---

class PrefsStoreSession : public ::testing::TestWithParam<bool> {
 protected:
  // The file kind goes through testDir(), which empties the folder, so a test may call this once;
  // a second call would delete the first store's file while it is open.
  std::unique_ptr<PrefsStore> make() {
    return GetParam() ? PrefsStore::openInMemory() : PrefsStore::open(testDir() / "prefs.db");
  }
};

TEST_P(PrefsStoreSession, ReadsSeeEveryWriteAtOnceAndCommitKeepsThem) {
  auto store = make();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->size(), 0u);
  EXPECT_FALSE(store->hasPendingChanges());

  store->setInt("M_ShowGard_", 120);
  store->setString("name", "站长");
  EXPECT_TRUE(store->hasPendingChanges());
  EXPECT_TRUE(store->hasKey("M_ShowGard_"));
  EXPECT_EQ(store->getInt("M_ShowGard_"), 120);
  EXPECT_EQ(store->getString("name"), "站长");
  // Comparing the whole Value also checks the kind, which getInt and getString hide behind their
  // fallback.
  EXPECT_EQ(store->get("M_ShowGard_"), Value(120));
  EXPECT_EQ(store->size(), 2u);
  // A missing key, or one of the other kind, reads as the fallback.
  EXPECT_EQ(store->getString("M_ShowGard_", "none"), "none");
  EXPECT_EQ(store->getInt("name", -1), -1);
  EXPECT_EQ(store->getInt("missing", -1), -1);
  EXPECT_FALSE(store->get("missing"));
  EXPECT_FALSE(store->hasKey("missing"));

  ASSERT_TRUE(store->commit());
  EXPECT_FALSE(store->hasPendingChanges());
  EXPECT_EQ(store->getInt("M_ShowGard_"), 120);

  store->setInt("name", 5);  // a key may change kind
  EXPECT_EQ(store->getInt("name"), 5);
  EXPECT_EQ(store->getString("name", "x"), "x");
  store->deleteKey("M_ShowGard_");
  EXPECT_FALSE(store->hasKey("M_ShowGard_"));
  EXPECT_EQ(store->size(), 1u);
  // The clear also has to drop writes still pending from before it, such as "name" turned into 5
  // above, yet leave "after", which is set later in the same frame. That is why exactly one key
  // remains.
  store->deleteAll();
  store->setInt("after", 1);
  EXPECT_EQ(store->size(), 1u);
  EXPECT_FALSE(store->hasKey("name"));
  ASSERT_TRUE(store->commit());
  EXPECT_EQ(store->getInt("after"), 1);
  EXPECT_FALSE(store->hasPendingChanges());
}

// A handle reads and writes the same value as its key, through a delete, a clear and a revert, and
// an unchanged write through it records nothing; a handle taken of a missing key adds no key.
TEST_P(PrefsStoreSession, AHandleSeesWhatItsKeySees) {
  auto store = make();
  ASSERT_TRUE(store);
  store->setInt("M_ShowGard_", 120);
  ASSERT_TRUE(store->commit());
  const PrefsStore::Handle gold = store->handle("M_ShowGard_");
  // Taken while the key does not exist. It has to stay usable, since the test later writes through
  // it and expects the key to appear.
  const PrefsStore::Handle name = store->handle("name");
  EXPECT_EQ(store->size(), 1u);
  EXPECT_FALSE(store->hasKey("name"));
  EXPECT_EQ(store->find(name), nullptr);
  EXPECT_EQ(store->getInt(gold), 120);
  EXPECT_FALSE(PrefsStore::Handle());

  store->setInt(gold, 120);
  EXPECT_FALSE(store->hasPendingChanges());
  // A thousand new keys come between taking the handles and using them again, so a handle that
  // depended on where an entry lay in the table would now miss. They are not committed, so the
  // revert below removes them and the size falls back to 1.
  for (int i = 0; i < 1000; ++i) store->setInt("filler" + std::to_string(i), i);  // the table grows
  store->setInt(gold, 130);
  store->setString(name, "站长");
  EXPECT_EQ(store->getInt("M_ShowGard_"), 130);
  EXPECT_EQ(store->getString("name"), "站长");
  EXPECT_EQ(store->getInt(name, -1), -1);  // the other kind reads as the fallback
  store->revertToSaved();
  EXPECT_EQ(store->getInt(gold), 120);
  EXPECT_EQ(store->find(name), nullptr);
  EXPECT_EQ(store->size(), 1u);

  store->deleteKey("M_ShowGard_");
  EXPECT_EQ(store->find(gold), nullptr);
  // Writing through a handle whose key was deleted brings the key back, and the plain lookup by
  // name has to find it.
  store->setInt(gold, 5);
  EXPECT_EQ(store->getInt("M_ShowGard_"), 5);
  store->deleteAll();
  EXPECT_EQ(store->find(gold), nullptr);
  EXPECT_EQ(store->size(), 0u);
  store->setInt(gold, 7);
  ASSERT_TRUE(store->commit());
  EXPECT_EQ(store->saved("M_ShowGard_"), Value(7));
  EXPECT_EQ(store->size(), 1u);
  EXPECT_NE(store->id(), PrefsStore::openInMemory()->id());
}

// Runs each session test twice, with false for the file store and true for the one in memory, and
// ends the test names in "File" or "Memory".
INSTANTIATE_TEST_SUITE_P(Kinds, PrefsStoreSession, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Memory" : "File"; });

// --- What reaches the file. ---

TEST(PrefsStoreFile, CommittedFramesSurviveReopen) {
  const fs::path file = testDir() / "data" / "station" / "prefs.db";  // folders are created
  // Keys and values that are easy to spoil on the way to disk: both ends of the 32-bit range, an
  // empty key, quotes that would break SQL built by joining text, and nul bytes. The nul strings
  // give their length, 10 and 3, because construction from a bare literal would stop at the nul.
  const std::vector<std::pair<std::string, Value>> values = {
      {"PlayerGoCanSee", 3},
      {"M_ShowGard_", INT32_MAX},
      {"M_ShowWood_", INT32_MIN},
      {"", 7},
      {"it's \"quoted\"'); DROP TABLE prefs;--", std::string("still here")},
      {std::string("nul\0inside", 10), std::string("a\0b", 3)},
      {"ShowPlayer_12", std::string("站长的木头")},
      {"empty", std::string()},
      {"long", std::string(100000, 'w')},
  };
  {
    auto store = PrefsStore::open(file);
    ASSERT_TRUE(store);
    for (const auto& [key, value] : values) set(*store, key, value);
    ASSERT_TRUE(store->commit());
  }
  {
    auto store = PrefsStore::open(file);
    ASSERT_TRUE(store);
    // Catches keys that fell together on disk, such as one cut short at its nul, which the lookups
    // by key might not show.
    EXPECT_EQ(store->size(), values.size());
    for (const auto& [key, value] : values) EXPECT_EQ(store->get(key), value) << key;
    store->deleteKey("M_ShowWood_");
    // Changes the kind of a saved key from the number 3 to the text "3". The next open must find
    // only the text, so getInt gives its fallback and the size is 8: nine values less the one
    // deleted.
    store->setString("PlayerGoCanSee", "3");
    ASSERT_TRUE(store->commit());
  }
  {
    auto store = PrefsStore::open(file);
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->hasKey("M_ShowWood_"));
    EXPECT_EQ(store->getInt("PlayerGoCanSee", -1), -1);
    EXPECT_EQ(store->getString("PlayerGoCanSee"), "3");
    EXPECT_EQ(store->size(), values.size() - 1);
    // A clear followed by sets in the same frame lands as exactly that.
    store->deleteAll();
    store->setInt("fresh", 1);
    store->setString("", "again");
    ASSERT_TRUE(store->commit());
  }
  {
    auto store = PrefsStore::open(file);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->size(), 2u);
    EXPECT_EQ(store->getInt("fresh"), 1);
    EXPECT_EQ(store->get(""), Value(std::string("again")));
    // A clear with no write after it is a change of its own and has to reach the file.
    store->deleteAll();
    ASSERT_TRUE(store->commit());
  }
  auto store = PrefsStore::open(file);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->size(), 0u);
}

TEST(PrefsStoreFile, UncommittedWritesAreLostOnReopen) {
  const fs::path file = testDir() / "prefs.db";
  {
    auto store = PrefsStore::open(file);
    ASSERT_TRUE(store);
    store->setInt("kept", 1);
    ASSERT_TRUE(store->commit());
    // Overwrites a committed key without a commit. Closing the store must not save it, so the next
    // open reads 1 again; the uncommitted clear further down is lost in the same way.
    store->setInt("kept", 2);
    store->setString("lost", "x");
  }
  {
    auto store = PrefsStore::open(file);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("kept"), 1);
    EXPECT_FALSE(store->hasKey("lost"));
    store->deleteAll();
  }
  auto store = PrefsStore::open(file);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->getInt("kept"), 1);
}

TEST(PrefsStoreFile, FailedCommitRollsBackTheWholeFrameAndRetriesIt) {
  const fs::path file = testDir() / "prefs.db";
  auto store = PrefsStore::open(file);
  ASSERT_TRUE(store);
  store->setInt("a", 1);
  store->setInt("b", 2);
  ASSERT_TRUE(store->commit());

  // Another connection makes the last write of the next frame fail, after its clear has run.
  RawDb raw(file);
  // The trigger refuses only the key 'z'. ABORT undoes just the failing statement and leaves the
  // transaction open, so the clear and any earlier insert stay in it until the store rolls back
  // itself.
  raw.exec("CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'z' "
           "BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
  LogCapture log;
  store->deleteAll();
  store->setInt("c", 3);
  store->setInt("z", 4);
  EXPECT_FALSE(store->commit());
  EXPECT_TRUE(loggedError(log, {file.string(), "refused by test"}));
  // After the failure the store still shows the new frame, with "z" set and "a" gone, while the
  // file holds the old one. Both views are checked because the retry works from what is pending.
  EXPECT_TRUE(store->hasPendingChanges());
  EXPECT_EQ(store->getInt("z"), 4);
  EXPECT_FALSE(store->hasKey("a"));
  {
    auto onDisk = PrefsStore::open(file);
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->size(), 2u);
    EXPECT_EQ(onDisk->getInt("a"), 1);
    EXPECT_EQ(onDisk->getInt("b"), 2);
  }

  raw.exec("DROP TRIGGER refuse");
  // Nothing is set again before this call, so the clear, "c" and "z" must all come from the kept
  // changes.
  EXPECT_TRUE(store->commit());
  EXPECT_FALSE(store->hasPendingChanges());
  store.reset();
  auto reopened = PrefsStore::open(file);
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->size(), 2u);
  EXPECT_EQ(reopened->getInt("c"), 3);
  EXPECT_EQ(reopened->getInt("z"), 4);
}

TEST(PrefsStoreFile, CommitWaitsOutAnotherWriterOnALaterFrame) {
  const fs::path file = testDir() / "prefs.db";
  auto store = PrefsStore::open(file);
  ASSERT_TRUE(store);
  RawDb raw(file);
  // Takes the write lock at once without changing a row, so the store's commits fail on the lock
  // alone.
  raw.exec("BEGIN IMMEDIATE");
  LogCapture log;
  store->setInt("coins", 10);
  // While the other program holds the lock a frame does not wait for it: twenty frames' commits
  // take far less than the 50 ms each that a wait for the lock would cost.
  const auto began = std::chrono::steady_clock::now();
  // Waiting 50 ms in each of the 20 frames would add up to 1000 ms, twice the limit checked below.
  for (int frame = 0; frame < 20; ++frame) EXPECT_FALSE(store->commit());
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(500));
  EXPECT_EQ(log.count("commit of 1 changes failed"), 1u);  // one line per run of failures
  raw.exec("COMMIT");
  EXPECT_TRUE(store->commit());
  EXPECT_TRUE(log.contains("committed after 20 failed attempts"));
  store.reset();
  EXPECT_EQ(PrefsStore::open(file)->getInt("coins"), 10);
}

// A child process commits frame after frame and is killed at a random moment; the file must hold
// one whole frame, never parts of two.
std::string frameText(int frame) { return "frame " + std::to_string(frame) + std::string(40, '.'); }

// Puts the frame number into every row, so rows from two different frames can be told apart. With
// 150 keys that makes 301 rows: one "frame", 150 counts and 150 names.
void writeFrame(PrefsStore& store, int frame, int keys) {
  store.setInt("frame", frame);
  for (int i = 0; i < keys; ++i) {
    store.setInt("count_" + std::to_string(i), frame);
    store.setString("name_" + std::to_string(i), frameText(frame));
  }
}

TEST(PrefsStoreFile, KillDuringCommitLeavesOneWholeFrame) {
  const fs::path file = testDir() / "prefs.db";
  constexpr int kKeys = 150;
  // Round 1 starts at 10,000,000 and round 5 ends below 60,000,000, well inside 32 bits. A number
  // below the round's start would therefore mean that the child's committed frames were lost and
  // an older round showed through.
  constexpr int kRoundStride = 10'000'000;  // frame numbers never repeat across rounds
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);

  // Half the rounds on a store shared with other connections, half on one the process holds alone
  // (its log's index in memory): the log alone must bring back the last whole frame.
  for (int round = 0; round < 6; ++round) {
    // Rounds 1, 3 and 5 are exclusive. The file is carried over from round to round, so each mode
    // also opens what a killed child of the other mode left.
    const bool exclusive = round % 2 == 1;
    const bool killed = test_support::killChildAtRandom(
        [&](const std::function<void()>& ready) {
          // The child leaves by _exit on failure, so it does not run the test program's own exit
          // handling. The codes tell a failed open, 2, from a failed commit, 3.
          auto store = PrefsStore::open(file, {.exclusive = exclusive});
          if (!store) _exit(2);
          for (int frame = round * kRoundStride; frame < (round + 1) * kRoundStride; ++frame) {
            writeFrame(*store, frame, kKeys);
            if (!store->commit()) _exit(3);
            // Signals only after the round's first commit, so the parent can count on finding a
            // frame of this round.
            if (frame == round * kRoundStride) ready();
          }
        },
        30'000, rng);
    ASSERT_TRUE(killed) << "the child stopped before its first commit";

    LogCapture log;
    auto store = PrefsStore::open(file);
    ASSERT_TRUE(store);
    EXPECT_FALSE(log.contains("damaged"));
    const int frame = store->getInt("frame", -1);
    EXPECT_GE(frame, round * kRoundStride) << "round " << round;
    EXPECT_EQ(store->size(), 2u * kKeys + 1);
    // Counts the rows that disagree with the stored frame number, up to 300, and reports them once
    // instead of printing a failure for each.
    int mixed = 0;
    for (int i = 0; i < kKeys; ++i) {
      if (store->getInt("count_" + std::to_string(i), -1) != frame) ++mixed;
      if (store->getString("name_" + std::to_string(i)) != frameText(frame)) ++mixed;
    }
    EXPECT_EQ(mixed, 0) << "round " << round << ", frame " << frame;
  }
}

// --- Damaged files are kept, moved aside, and replaced by a fresh store. ---

struct DamageCase {
  const char* name;
  // Gets a path where no file exists yet and leaves a file there that the store cannot use.
  std::function<void(const fs::path&)> make;
};

// The store closes on return, so a caller can cut the file with no connection open on it. A failed
// ASSERT leaves only this helper, not the test that called it.
void makeValidStore(const fs::path& file, int keys) {
  auto store = PrefsStore::open(file);
  ASSERT_TRUE(store);
  for (int i = 0; i < keys; ++i) store->setString("key_" + std::to_string(i), std::string(200, 'v'));
  ASSERT_TRUE(store->commit());
}

const DamageCase kDamageCases[] = {
    {"garbage bytes",
     [](const fs::path& file) {
       // The fixed seed gives the same bytes on each run.
       std::mt19937 rng(7);
       std::string bytes = "these are not the droids";
       while (bytes.size() < 8192) bytes += static_cast<char>(rng());
       writeBytes(file, bytes);
       writeBytes(plus(file, "-wal"), "a stale log of the bad file");
     }},
    {"truncated store",
     [](const fs::path& file) {
       makeValidStore(file, 400);
       // 400 values of 200 bytes are 80,000 bytes of text, so halving the file removes whole pages
       // while the header at its front stays readable.
       fs::resize_file(file, fs::file_size(file) / 2);
     }},
    {"another program's database",
     [](const fs::path& file) {
       RawDb raw(file);
       raw.exec("CREATE TABLE scores(id INTEGER PRIMARY KEY, points INTEGER)");
     }},
    {"prefs table of another layout",
     [](const fs::path& file) {
       RawDb raw(file);
       // A sound database whose table has the right name but lacks the kind and ivalue columns.
       // Its 'coins' row is not carried over: the test expects an empty store.
       raw.exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value)");
       raw.exec("INSERT INTO prefs VALUES ('coins', 5)");
     }},
};

TEST(PrefsStoreFile, DamagedFileIsMovedAsideAndAFreshStoreOpens) {
  for (const auto& c : kDamageCases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = testDir() / "case";
    fs::create_directories(dir);
    const fs::path file = dir / "prefs.db";
    c.make(file);
    // Read before the open, which moves the file away and puts a new one in its place.
    const std::string damagedBytes = readBytes(file);
    const bool hadLog = fs::exists(plus(file, "-wal"));
    const std::string logBytes = hadLog ? readBytes(plus(file, "-wal")) : "";

    LogCapture log;
    {
      auto store = PrefsStore::open(file);
      ASSERT_TRUE(store);
      EXPECT_EQ(store->size(), 0u);
      store->setInt("fresh", 1);
      ASSERT_TRUE(store->commit());
    }
    const auto copies = damagedCopies(dir);
    ASSERT_EQ(copies.size(), 1u);
    const fs::path moved = *copies.begin();
    EXPECT_TRUE(loggedError(log, {file.string(), moved.string()}));
    EXPECT_EQ(readBytes(moved), damagedBytes);
    if (hadLog) {
      // The log has to move under the copy's new name, because SQLite finds a log by adding "-wal"
      // to the database's name.
      EXPECT_EQ(readBytes(plus(moved, "-wal")), logBytes);
    }

    log.clear();
    auto store = PrefsStore::open(file);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("fresh"), 1);
    EXPECT_FALSE(log.contains("damaged"));
    fs::remove_all(dir);
  }
}

TEST(PrefsStoreFile, DamagedCopyNeverReplacesAnEarlierOne) {
  const fs::path dir = testDir();
  const fs::path file = dir / "prefs.db";
  writeBytes(file, std::string(4096, 'x'));
  // Earlier copies under every name this second (and the next few) would get.
  std::vector<fs::path> earlier;
  // Covers four seconds, from now to now + 3, so the open below meets a taken name even if it runs
  // a little later. One new copy beside these makes the five expected.
  for (std::time_t t = std::time(nullptr), end = t + 4; t < end; ++t) {
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    earlier.push_back(plus(file, std::string(".damaged-") + stamp));
    writeBytes(earlier.back(), "an earlier copy");
  }

  LogCapture log;
  ASSERT_TRUE(PrefsStore::open(file));
  const auto copies = damagedCopies(dir);
  ASSERT_EQ(copies.size(), earlier.size() + 1);
  for (const auto& p : earlier) EXPECT_EQ(readBytes(p), "an earlier copy") << p;
  for (const auto& p : copies)
    if (std::find(earlier.begin(), earlier.end(), p) == earlier.end()) {
      EXPECT_EQ(readBytes(p), std::string(4096, 'x'));
      EXPECT_TRUE(loggedError(log, {file.string(), p.string()}));
    }
}

TEST(PrefsStoreFile, UnreadableRowReadsAsMissingAndIsReported) {
  const fs::path file = testDir() / "prefs.db";
  // Rows another tool could have left behind; each row alone is bad, the file is not.
  const std::pair<const char*, const char*> badRows[] = {
      {"odd_kind", "UPDATE prefs SET kind = 7 WHERE key = 'odd_kind'"},
      {"no_text", "UPDATE prefs SET kind = 1 WHERE key = 'no_text'"},
      {"text_int", "UPDATE prefs SET ivalue = 'twelve' WHERE key = 'text_int'"},
  };
  {
    auto store = PrefsStore::open(file);
    ASSERT_TRUE(store);
    store->setInt("good", 1);
    store->setInt("too_big", 2);
    store->setInt("too_small", 2);
    // Each row first goes in as a valid number, so the later UPDATE spoils one column of a row the
    // store wrote itself.
    for (const auto& [key, sql] : badRows) store->setInt(key, 2);
    ASSERT_TRUE(store->commit());
  }
  {
    RawDb raw(file);
    for (const auto& [key, sql] : badRows) raw.exec(sql);
    raw.exec("UPDATE prefs SET ivalue = 5000000000 WHERE key = 'too_big'");
    raw.exec("UPDATE prefs SET ivalue = -5000000000 WHERE key = 'too_small'");
  }
  {
    LogCapture log;
    auto store = PrefsStore::open(file);
    ASSERT_TRUE(store);
    for (const auto& [key, sql] : badRows) {
      // The key is looked for with its quotes, as the message prints it.
      EXPECT_TRUE(loggedError(log, {file.string(), "\"" + std::string(key) + "\""})) << key;
      EXPECT_FALSE(store->hasKey(key)) << key;
    }
    EXPECT_EQ(store->getInt("good"), 1);
    // A number past 32 bits is still a number: the nearest one that fits, with one warning.
    EXPECT_EQ(store->getInt("too_big"), INT32_MAX);
    EXPECT_EQ(store->getInt("too_small"), INT32_MIN);
    // 5000000000 is above 2147483647, the largest 32-bit number, so it reads as that limit. The
    // count of 1 also fails if the warning is repeated.
    EXPECT_EQ(log.count("\"too_big\" holds 5000000000, past a 32-bit number; read as 2147483647"), 1u);
    EXPECT_EQ(log.count("\"too_small\" holds -5000000000"), 1u);
    EXPECT_TRUE(damagedCopies(file.parent_path()).empty());
    // Writing to a key whose row could not be read must replace that row for good, which the
    // reopen below confirms.
    store->setString("odd_kind", "mended");
    ASSERT_TRUE(store->commit());
  }
  auto store = PrefsStore::open(file);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->getString("odd_kind"), "mended");
}

// A plain file stands where the folder should go, so creating the folder fails. The open has to
// return nothing, name the full path in an error and leave the blocking file's content alone.
TEST(PrefsStoreFile, NoStoreWhereNoFolderCanBeMade) {
  const fs::path dir = testDir();
  writeBytes(dir / "blocker", "a file, not a folder");
  LogCapture log;
  EXPECT_FALSE(PrefsStore::open(dir / "blocker" / "prefs.db"));
  EXPECT_TRUE(loggedError(log, {(dir / "blocker" / "prefs.db").string()}));
  EXPECT_EQ(readBytes(dir / "blocker"), "a file, not a folder");
}

}  // namespace
}  // namespace engine
