// The level validator: every shipped level passes, and each broken level is refused with a
// message naming the level, the object and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/config/config_load.h"
#include "engine/assets.h"
#include "engine/log.h"
#include "core/config/level_check.h"
#include "support/temp_dir.h"

namespace {

// Both kinds of issue count here, fatal or not. Each one is reported with its own text, so a
// single run shows everything wrong across the levels.
TEST(LevelCheck, EveryShippedLevelPasses) {
  engine::Assets assets;
  auto issues = config::checkShippedLevels(assets);
  for (const auto& i : issues) ADD_FAILURE() << i.text();
  EXPECT_TRUE(issues.empty());
}

// A copy of the shipped templates with room for broken ones.
struct BrokenAssets {
  // Declared before assets, so it is built first and destroyed last: assets is rooted in this
  // directory.
  test_support::TempDir dir;
  std::unique_ptr<engine::Assets> assets;
  // Cases change this copy in memory; the level file in the directory stays as shipped.
  LeveConfig level;
  BrokenAssets() {
    auto from = engine::Assets::defaultRoot() / "Resources";
    // The recursive copy below creates only the last folder of its target path, so Resources has
    // to exist first.
    std::filesystem::create_directories(dir.path() / "Resources");
    for (const char* sub : {"Prefabs", "Config", "PifuConfig"})
      std::filesystem::copy(from / sub, dir.path() / "Resources" / sub, std::filesystem::copy_options::recursive);
    assets = std::make_unique<engine::Assets>(dir.path());
    level = config::loadOrThrow<LeveConfig>(*assets, "Config/Level_0");
  }
  // The path is relative to Resources and carries the file extension, which the level's template
  // fields leave out.
  void write(const std::string& path, const std::string& json) { dir.write("Resources/" + path, json); }
  // Checks the level in memory, not its file; the name passed is the one the messages start with.
  std::vector<config::LevelIssue> check() { return config::checkLevel(level, *assets, "Config/Level_0"); }
};

// Takes the tree's children as JSON objects already joined by commas, without the brackets. At x =
// 6 the tree counts towards the player's half.
std::string oneTree(const std::string& children) {
  return R"({ "name": "Scene", "children": [ { "name": "Tree_1", "position": [6, 0, 2],
           "components": [ { "type": "NewTreeData" } ], "children": [ )" + children + " ] } ] }";
}
const std::string kSegment = R"({ "name": "Wood_1", "components": [ { "type": "NewWoodData", "MeID": 1 } ] })";
// Inactive, yet the check still counts it: a tree with one of these is reported as having 1 piece,
// not 0.
const std::string kPiece = R"({ "name": "SuiPian", "active": false, "components": [ { "type": "PlayerSuiPian", "ID": 1 } ] })";

TEST(LevelCheck, ATableOfBrokenLevelsIsRefusedWithWhatAndWhere) {
  struct Case {
    const char* name;
    std::function<void(BrokenAssets&)> breakIt;
    const char* expected;  // a part of the message
    bool fatal;
  };
  // Several cases sit right at a limit: a countdown of 0 against a minimum of 1, raised slots of
  // -1 and 3 around the range 0 to 2, and a finish of 7 equal to the start slot 7. Figures such as
  // 22 slots, last slot 19 and 10 segments come from the shipped first level and its templates, so
  // a change there has to be carried over here.
  const std::vector<Case> cases = {
      {"countdown", [](BrokenAssets& b) { b.level.TotalTime = 0; }, "Config/Level_0: level.TotalTime: 0 is below 1 second", false},
      {"pre-laid past the track", [](BrokenAssets& b) { b.level.aIToShowTrain.trainCanGoNumber = 40; },
       "aIToShowTrain.trainCanGoNumber: 40 is not below the track's 22 slots", true},
      {"finish past the track", [](BrokenAssets& b) { b.level.tmpplayerZhenMuID = 30; },
       "level.tmpplayerZhenMuID: finish 30 is past the track's last slot 19", true},
      {"finish not beyond the start", [](BrokenAssets& b) { b.level.tmpAIZhenMuID = 7; },
       "level.tmpAIZhenMuID: finish 7 is not beyond the start slot 7", true},
      {"a player's train that cannot move", [](BrokenAssets& b) { b.level.PlayToShowTrain.trainSpeed = 0; },
       "PlayToShowTrain.trainSpeed: must be above 0", true},
      {"a rival's train that cannot move", [](BrokenAssets& b) { b.level.aIToShowTrain.trainAddSpeed = -0.1f; },
       "aIToShowTrain.trainAddSpeed: must be above 0", true},
      {"slots raised out of reach", [](BrokenAssets& b) { b.level.WoodGoUpNumber = 3; },
       "level.WoodGoUpNumber: 3 is outside 0 to 2", true},
      {"slots sunk out of reach", [](BrokenAssets& b) { b.level.WoodGoUpNumber = -1; },
       "level.WoodGoUpNumber: -1 is outside 0 to 2", true},
      {"carriages that do not fit", [](BrokenAssets& b) { b.level.aIToShowTrain.IntToTrain = 2; },
       "aIToShowTrain.IntToTrain: carriage 1 would start on slot -5", false},
      {"a missing template", [](BrokenAssets& b) { b.level.CameraQube = "Prefabs/Gone"; },
       "level.CameraQube: template Prefabs/Gone cannot be loaded", true},
      {"a head far from the track",
       [](BrokenAssets& b) { b.level.PlayToShowTrain.TarinObject = "Prefabs/MiniGame/DividingPoint"; },
       "PlayToShowTrain.TarinObject: the train head at (0, 0) is farther than 1.5 from every slot", true},
      {"a tree without a segment",
       [](BrokenAssets& b) {
         // Three pieces and no segment, so the segment is all this tree lacks.
         b.write("Prefabs/Broken/Scene.prefab", oneTree(kPiece + "," + kPiece + "," + kPiece));
         b.level.tmpOneToLeve = "Prefabs/Broken/Scene";
       },
       "tree Tree_1.CanGoDis: has no wood segment", false},
      {"a tree without its fragment pieces",
       [](BrokenAssets& b) {
         b.write("Prefabs/Broken/Scene.prefab", oneTree(kSegment + "," + kPiece));
         b.level.tmpOneToLeve = "Prefabs/Broken/Scene";
       },
       "tree Tree_1.AllSuiPian: has 1 fragment pieces, not 3", false},
      {"too little wood on a half",
       [](BrokenAssets& b) {
         // The tree itself is complete, with one segment and three pieces; what remains is the
         // shortage, 1 segment against the 10 needed.
         b.write("Prefabs/Broken/Scene.prefab", oneTree(kSegment + "," + kPiece + "," + kPiece + "," + kPiece));
         b.level.tmpOneToLeve = "Prefabs/Broken/Scene";
       },
       "PlayToShowTrain.tmpOneToLeve: the player's half holds 1 wood segments, the track needs 10", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case, so no breakage carries over into the next.
    BrokenAssets b;
    // Starting from no issues ties whatever is found below to the one change made by the case.
    EXPECT_TRUE(b.check().empty()) << "the copy of the first level passes as it stands";
    c.breakIt(b);
    auto issues = b.check();
    bool found = false;
    // A break may raise further issues, which are tolerated; the fatal flag is compared on every
    // issue whose text matches.
    for (const auto& i : issues)
      if (i.text().find(c.expected) != std::string::npos) {
        found = true;
        EXPECT_EQ(i.fatal, c.fatal);
      }
    EXPECT_TRUE(found) << "wanted: " << c.expected << "\ngot: " << (issues.empty() ? "nothing" : issues.front().text());
  }
}

TEST(LevelCheck, AMissingOrUnreadableLevelAssetIsAProblemOfItsOwn) {
  BrokenAssets b;
  // The object is never closed, so the file exists but does not parse.
  b.write("Config/Level_7.asset", "{ \"ID\": 8 ");
  std::filesystem::remove(b.dir.path() / "Resources/Config/Level_12.asset");
  engine::log::setConsole(false);
  auto issues = config::checkShippedLevels(*b.assets);
  // Exactly two: a bad level neither stops the others from being checked nor adds issues to them.
  // The assert also guards the indexing below.
  ASSERT_EQ(issues.size(), 2u);
  // Issues come in order of level number, 7 before 12, where sorting the names as text would put
  // Level_12 first.
  EXPECT_EQ(issues[0].level, "Config/Level_7");
  EXPECT_EQ(issues[1].level, "Config/Level_12");
}

}  // namespace
