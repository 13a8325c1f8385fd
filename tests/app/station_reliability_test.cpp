// The station program when its save, its folder or its assets are in trouble: every failure is
// told on standard error, the exit code tells a failed run from a good one, and nothing saved is
// lost.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include <fmt/format.h>

#include "engine/assets.h"
#include "engine/data_lock.h"
#include "engine/prefs_store.h"
#include "support/saves.h"
#include "support/temp_dir.h"

namespace {
namespace fs = std::filesystem;

std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

struct Outcome {
  int code = -1;
  std::string out, err;
};

// Runs the program through the shell with `prefix` before it (limits, another user).
Outcome station(const test_support::TempDir& scratch, const std::string& args, const std::string& prefix = "") {
  const fs::path out = scratch.path() / "out.txt", err = scratch.path() / "err.txt";
  std::string cmd = prefix + " '" + std::string(STATION_TOOL_DIR) + "/station' " + args + " >'" + out.string() +
                    "' 2>'" + err.string() + "'";
  int status = std::system(("bash -c \"" + cmd + "\"").c_str());
  Outcome r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = readBytes(out);
  r.err = readBytes(err);
  return r;
}

std::string headless(const fs::path& data, int seconds, const std::string& extra = "") {
  return fmt::format("--headless --seconds {} --seed 5 --time-site none --data-dir '{}' {}", seconds, data.string(), extra);
}

// "... tickets gained (T in all) ..." of the summary line.
struct Tickets {
  int served = -1, gained = -1, total = -1;
};
Tickets tickets(const std::string& out) {
  std::smatch m;
  Tickets t;
  if (std::regex_search(out, m, std::regex(R"(hall: (\d+) passengers served, (-?\d+) tickets gained \((-?\d+) in all\))"))) {
    t.served = std::stoi(m[1]);
    t.gained = std::stoi(m[2]);
    t.total = std::stoi(m[3]);
  }
  return t;
}

bool anyDamagedCopy(const fs::path& dir) {
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".damaged-") != std::string::npos) return true;
  return false;
}

// A save as a few launches of play leave it, plus keys of its own.
void makeSave(const fs::path& file, const test_support::SaveKeys& keys, int filler = 0) {
  ASSERT_TRUE(test_support::writeSave(file, keys, filler)) << file;
}

TEST(StationReliability, AnEmptyFolderOrSiteOptionOrAMissingAssetFolderStopsBeforeAnySaveIsMade) {
  test_support::TempDir dir;
  for (const char* option : {"--data-dir", "--time-site"}) {
    SCOPED_TRACE(option);
    Outcome empty = station(dir, fmt::format("--headless --seconds 1 {} ''", option));
    EXPECT_EQ(empty.code, 2);
    EXPECT_NE(empty.err.find(fmt::format("{} wants a", option)), std::string::npos) << empty.err;
    EXPECT_NE(empty.err.find("not an empty text"), std::string::npos) << empty.err;
  }

  const fs::path data = dir.path() / "data";
  Outcome noAssets = station(dir, headless(data, 1, "--assets '" + (dir.path() / "nowhere").string() + "'"));
  EXPECT_EQ(noAssets.code, 1);
  EXPECT_NE(noAssets.err.find("no asset folder"), std::string::npos) << noAssets.err;
  EXPECT_FALSE(fs::exists(data));
}

TEST(StationReliability, ASecondProcessOnTheSameDataFolderIsRefusedAndSaysWhoHoldsIt) {
  test_support::TempDir dir;
  const fs::path data = dir.path() / "data";
  fs::create_directories(data);
  std::string problem;
  auto held = engine::DataDirLock::acquire(data, "station_tests", problem);
  ASSERT_TRUE(held) << problem;
  Outcome r = station(dir, headless(data, 1));
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find(fmt::format("in use by process {} (station_tests)", getpid())), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(data / "prefs.sqlite"));
  held.reset();
  EXPECT_EQ(station(dir, headless(data, 1)).code, 0);
}

TEST(StationReliability, ASaveThatCannotBeOpenedIsLeftUntouchedAndTheRunStopsNamingIt) {
  test_support::TempDir dir;
  const fs::path data = dir.path() / "data";
  const fs::path save = data / "prefs.sqlite";
  makeSave(save, {{"M_ShowChePiao_", 128}});
  const std::string bytes = readBytes(save);
  // Only the save is out of reach; the folder itself may be written (the lock lives there).
  fs::permissions(data, fs::perms::all);
  fs::permissions(save, fs::perms::owner_read | fs::perms::owner_write);
  std::string prefix;
  if (geteuid() == 0)
    prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups";
  else
    fs::permissions(save, fs::perms::none);
  Outcome r = station(dir, headless(data, 5), prefix);
  fs::permissions(save, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(r.code, 1) << r.out << r.err;
  EXPECT_NE(r.err.find(save.string()), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("left as it is"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("tickets gained"), std::string::npos) << r.out;
  EXPECT_EQ(readBytes(save), bytes);
  EXPECT_FALSE(anyDamagedCopy(data));

  // Once it can be read, the progress is all there.
  Outcome later = station(dir, headless(data, 1));
  EXPECT_EQ(later.code, 0) << later.err;
  EXPECT_GE(tickets(later.out).total, 128) << later.out;
}

TEST(StationReliability, ADamagedSaveIsKeptAsideAndWhatStillReadsCarriesOn) {
  test_support::TempDir dir;
  const fs::path data = dir.path() / "data";
  const fs::path save = data / "prefs.sqlite";
  makeSave(save, {{"M_ShowChePiao_", 128}, {"M_ShowGard_", 4321}}, 3000);
  {
    const auto middle = (fs::file_size(save) / 4096 / 2) * 4096;
    std::fstream f(save, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(middle));
    const std::string noise(4096, '\x5A');
    f.write(noise.data(), static_cast<std::streamsize>(noise.size()));
  }
  Outcome r = station(dir, headless(data, 60));
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("is damaged"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(".damaged-"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("kept the"), std::string::npos) << r.err;
  EXPECT_TRUE(anyDamagedCopy(data));
  const Tickets t = tickets(r.out);
  EXPECT_EQ(t.total, 128 + t.gained) << r.out;
  EXPECT_NE(r.out.find("gold 4321"), std::string::npos) << r.out;
}

// Every key a store at `file` holds, by its own table.
std::set<std::string> keysIn(const fs::path& file) {
  std::set<std::string> keys;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key FROM prefs", -1, &s, nullptr) == SQLITE_OK)
      while (sqlite3_step(s) == SQLITE_ROW) keys.insert(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return keys;
}

// One page of a save past the tutorial turns to zeros, whichever it is (the header, the table's
// root, the page that holds the launch counter): every key that still reads carries on, and a
// save with anything left is never taken for a first launch.
TEST(StationReliability, AZeroedPageOfASavePastTheTutorialKeepsEveryKeyThatStillReads) {
  test_support::TempDir dir;
  const fs::path played = dir.path() / "played";
  test_support::SaveKeys keys = test_support::pastTheTutorial();
  keys.emplace_back("M_ShowChePiao_", 717);
  ASSERT_TRUE(test_support::newSaveWith(played, keys));
  const std::string bytes = readBytes(played / "prefs.sqlite");
  ASSERT_GE(bytes.size(), 100u);
  // The page size as the file's header gives it (big-endian at offset 16).
  const size_t kPage = static_cast<size_t>(static_cast<unsigned char>(bytes[16])) << 8 |
                       static_cast<unsigned char>(bytes[17]);
  ASSERT_GE(kPage, 512u);
  ASSERT_GE(bytes.size(), 4 * kPage);
  bool counterLost = false;
  for (size_t page = 1; page <= bytes.size() / kPage; ++page) {
    SCOPED_TRACE(fmt::format("page {}", page));
    std::string damaged = bytes;
    std::fill_n(damaged.begin() + static_cast<std::ptrdiff_t>((page - 1) * kPage), kPage, '\0');
    // What still reads, as the store's own recovery of a copy finds it.
    const fs::path probe = dir.path() / fmt::format("probe{}", page) / "prefs.sqlite";
    writeBytes(probe, damaged);
    ASSERT_TRUE(engine::PrefsStore::open(probe));
    const std::set<std::string> reads = keysIn(probe);
    counterLost = counterLost || (!reads.empty() && !reads.count("PlayerGoCanSee"));

    const fs::path data = dir.path() / fmt::format("page{}", page);
    writeBytes(data / "prefs.sqlite", damaged);
    Outcome r = station(dir, headless(data, 5));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("is damaged"), std::string::npos) << r.err;
    const std::set<std::string> after = keysIn(data / "prefs.sqlite");
    // A lost reset time counts as long ago: the day's tasks are drawn anew, and yesterday's go.
    for (const auto& key : reads)
      if (!key.starts_with("L_StartOneDayRenWU_ID_")) EXPECT_TRUE(after.count(key)) << key << " was lost";
    if (!reads.empty()) {
      EXPECT_EQ(r.out.find("launch 0;"), std::string::npos) << r.out;
    }
    if (reads.count("M_ShowChePiao_")) {
      EXPECT_GE(tickets(r.out).total, 717) << r.out;
    }
  }
  EXPECT_TRUE(counterLost) << "no page of this save held the launch counter";
}

// Two data folders whose saves are one file, by a symbolic or a hard link: while one run holds
// the save, a run on the other folder is refused and the save is left as it is.
TEST(StationReliability, TwoDataFoldersLinkedToOneSaveNeverRunTogether) {
  test_support::TempDir dir;
  const fs::path first = dir.path() / "first";
  ASSERT_TRUE(test_support::newSaveWith(first, test_support::pastTheTutorial()));
  const fs::path symbolic = dir.path() / "symbolic", hard = dir.path() / "hard";
  fs::create_directories(symbolic);
  fs::create_directories(hard);
  fs::create_symlink(first / "prefs.sqlite", symbolic / "prefs.sqlite");
  fs::create_hard_link(first / "prefs.sqlite", hard / "prefs.sqlite");
  const std::string bytes = readBytes(first / "prefs.sqlite");
  {
    std::string problem;
    bool held = false;
    auto running = engine::DataDirLock::acquireFile(first / "prefs.sqlite", problem, held);
    ASSERT_TRUE(running) << problem;
    for (const fs::path& other : {symbolic, hard}) {
      SCOPED_TRACE(other.filename().string());
      Outcome r = station(dir, headless(other, 5));
      EXPECT_EQ(r.code, 1) << r.out << r.err;
      EXPECT_NE(r.err.find("is in use by another process"), std::string::npos) << r.err;
      EXPECT_EQ(r.out.find("tickets gained"), std::string::npos) << r.out;
    }
    EXPECT_EQ(readBytes(first / "prefs.sqlite"), bytes);
  }
  Outcome alone = station(dir, headless(symbolic, 5));
  EXPECT_EQ(alone.code, 0) << alone.err;
}

TEST(StationReliability, WritesTheDiskRefusesLoseNothingSilentlyAndTheRunFails) {
  test_support::TempDir dir;
  const fs::path data = dir.path() / "data";
  ASSERT_TRUE(test_support::newSaveWith(data, test_support::pastTheTutorial()));
  Outcome first = station(dir, headless(data, 60));
  ASSERT_EQ(first.code, 0) << first.err;
  const int saved = tickets(first.out).total;
  ASSERT_GT(saved, 0) << first.out;

  // Files may grow to 32 KiB: enough to open the save, not enough for a few minutes of commits
  // (every change written at the end of its frame, so that the run does reach the limit).
  Outcome full = station(dir, headless(data, 300, "--save-every 0"), "trap '' XFSZ; ulimit -f 32;");
  EXPECT_EQ(full.code, 1) << full.out << full.err;
  EXPECT_NE(full.err.find("could not be saved"), std::string::npos) << full.err;
  EXPECT_NE(full.out.find("(as saved)"), std::string::npos) << full.out;
  const Tickets claimed = tickets(full.out);
  EXPECT_GT(claimed.served, 0) << full.out;

  Outcome after = station(dir, headless(data, 1));
  ASSERT_EQ(after.code, 0) << after.err;
  // The summary of the failed run counted exactly what reached the disk.
  EXPECT_EQ(tickets(after.out).total, claimed.total) << full.out << after.out;
  EXPECT_GE(claimed.total, saved);
}

TEST(StationReliability, ADiskWithNoRoomAtStartIsNamedAsSuch) {
  test_support::TempDir dir;
  // Files may grow to 2 KiB: room for the messages, none for the save's first page.
  Outcome r = station(dir, headless(dir.path() / "data", 5), "trap '' XFSZ; ulimit -f 2;");
  EXPECT_EQ(r.code, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("the disk is full"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("tickets gained"), std::string::npos) << r.out;
}

// An error or a warning on standard error means a fault: a healthy launch of a save past the
// tutorial, ten simulated minutes of the hall at work, prints none.
TEST(StationReliability, AHealthyLaunchPrintsNothingOnStandardError) {
  test_support::TempDir dir;
  const fs::path data = dir.path() / "data";
  ASSERT_TRUE(test_support::newSaveWith(data, test_support::pastTheTutorial()));
  Outcome r = station(dir, headless(data, 600));
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_GT(tickets(r.out).gained, 0) << r.out;
}

// A copy of the shipped assets with one file changed (or removed when `text` is empty).
fs::path assetsWith(const test_support::TempDir& dir, const std::string& resource, const std::string& text) {
  const fs::path root = dir.path() / "assets";
  fs::create_directories(root);
  fs::copy(engine::Assets::defaultRoot() / "Resources", root / "Resources", fs::copy_options::recursive);
  if (text.empty())
    fs::remove(root / "Resources" / resource);
  else
    writeBytes(root / "Resources" / resource, text);
  return root;
}

TEST(StationReliability, ABrokenSceneLayoutOrHallTableStopsTheRunWithItsReason) {
  const std::string emptyPassengers = [] {
    std::string npc = readBytes(engine::Assets::defaultRoot() / "Resources/Release/NPC.json");
    return std::regex_replace(npc, std::regex(R"("tmpALLNpcToChangKe"\s*:\s*\[[^\]]*\])"), R"("tmpALLNpcToChangKe": [])");
  }();
  struct Case {
    const char* name;
    std::string resource, text;
    std::vector<std::string> said;
    bool played = false;  // a save past the tutorial, which opens the hall HUD (a new one the comic)
  } cases[] = {
      {"missing HUD template", "NewUI/UIStrot.prefab", "", {"the interface", "UIStrot.prefab", "could not be made"}, true},
      {"broken HUD template", "NewUI/UIStrot.prefab", "{ \"name\": ", {"the interface", "UIStrot.prefab"}, true},
      {"missing comic template", "NewUI/UI_ManHua.prefab", "", {"the interface", "UI_ManHua.prefab"}},
      {"scene", "Scenes/Game.prefab", "{ \"name\": \"Game\", \"children\": [ { \"name\": 7 } ] }",
       {"the game scene could not be built", "Game.prefab", "\"name\" must be a string"}},
      {"layout", "Hall/HallLayout.json", "{ \"floors\": ", {"the hall could not be built", "HallLayout.json"}},
      {"security table", "Release/AnJian.asset", "", {"the hall needs Release/AnJian", "did not load"}},
      {"passenger list", "Release/NPC.json", emptyPassengers, {"tmpALLNpcToChangKe", "passenger template list is empty"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TempDir dir;
    const fs::path assets = assetsWith(dir, c.resource, c.text);
    if (c.played) ASSERT_TRUE(test_support::newSaveWith(dir.path() / "data", test_support::pastTheTutorial()));
    Outcome r = station(dir, headless(dir.path() / "data", 5, "--assets '" + assets.string() + "'"));
    EXPECT_EQ(r.code, 1) << r.out << r.err;
    for (const auto& s : c.said) EXPECT_NE(r.err.find(s), std::string::npos) << s << "\n" << r.err;
    EXPECT_EQ(r.out.find("passengers served"), std::string::npos) << r.out;
  }
}

TEST(StationReliability, ATableTheHallDoesNotNeedLeavesOnlyItsOwnPartOff) {
  test_support::TempDir dir;
  const fs::path assets = assetsWith(dir, "Release/RenWu1.asset", "{ \"dataArray\": [ { \"ID\": \"one\" } ] }");
  ASSERT_TRUE(test_support::newSaveWith(dir.path() / "data", test_support::pastTheTutorial()));
  Outcome r = station(dir, headless(dir.path() / "data", 120, "--assets '" + assets.string() + "'"));
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("configuration asset Release/RenWu1 not loaded"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("Release/KFC"), std::string::npos) << r.err;
  EXPECT_GT(tickets(r.out).served, 0) << r.out;
}

TEST(StationReliability, SavedValuesPlayCannotProduceAreReadAsTheNearestValidOnes) {
  test_support::TempDir dir;
  const fs::path data = dir.path() / "data";
  const std::vector<std::pair<std::string, int>> odd = {
      {"M_ShowChePiao_", -1000}, {"M_ShowGard_", -50},          {"LevesGo_", INT_MIN},
      {"R_ShowAnJianLevel_", 99}, {"R_ShowShouPiaoLevel_", -5}, {"A_DaTingLevesGo_", 7},
  };
  // A player past the comic and the tutorial, so the hall's passenger flow runs without them.
  test_support::SaveKeys save = odd;
  for (const auto& key : test_support::pastTheTutorial()) save.push_back(key);
  makeSave(data / "prefs.sqlite", save);
  Outcome r = station(dir, headless(data, 120));
  EXPECT_EQ(r.code, 0) << r.err;
  for (const auto& [key, value] : odd) {
    const std::string warning = fmt::format("'{}' holds {}", key, value);
    size_t first = r.err.find(warning);
    EXPECT_NE(first, std::string::npos) << warning << "\n" << r.err;
    EXPECT_EQ(r.err.find(warning, first + 1), std::string::npos) << "warned twice: " << warning;
  }
  const Tickets t = tickets(r.out);
  EXPECT_GT(t.gained, 0) << r.out;
  EXPECT_EQ(t.total, t.gained) << r.out;  // counted from 0, not from -1000
  EXPECT_EQ(r.out.find("gold -"), std::string::npos) << r.out;
}

}  // namespace
