// Configuration objects loaded by class from XML, JSON and engine assets, cached per class.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets.h"
#include "engine/log.h"
#include "framework/config_mgr.h"
#include "framework/xml_tool.h"
#include "support/temp_dir.h"

namespace {

using namespace VURovev::Common;
using XmlToolExample::TalentCfg;

// Loads configuration objects by class through ConfigMgr, which takes the path from the class's
// CFG_ATTRIBUTE and picks the reader by its ending. The small classes below cover the JSON, asset,
// unread and missing-attribute cases, and their Init methods reveal when a load happened and what
// was held. Objects are cached per class until reloaded or removed, while the assets they came
// from are released after loading, or after the whole list in a preload. Rejected input must
// surface as ConfigError and leave neither a cached object nor a held asset.
constexpr const char* kTalents = R"(<?xml version="1.0" encoding="utf-8"?>
<TalentConfig>
  <RoleTalent>
    <Talent Kind="1" SkillOpenGrade="3" SkillSwitch="1" IsFixedSkill="0" FixedSkillID="" skillName="快刀" />
    <Talent Kind="2" skillName="稳手" />
  </RoleTalent>
  <Random>
    <RandomSkill roleid="7" kind="1" name="疾风" unlocked="1" skillType="2" intrduce="伐木更快" grade="A" />
  </Random>
</TalentConfig>
)";

// Counts the objects made and set up, to see when a load really happened.
struct Tuning {
  CFG_ATTRIBUTE(Tuning, "Config/Tuning.json");
  int speed = 0;
  std::string name;
  int inits = 0;
  void Init() { ++inits; }
};
// The JSON library finds this function by its argument type. A missing speed throws, which one of
// the rejection cases relies on, while a missing name becomes empty.
void from_json(const nlohmann::json& j, Tuning& t) {
  t.speed = j.at("speed").get<int>();
  t.name = j.value("name", "");
}

// This class has no Init, which shows that the set-up method is optional.
struct Level {
  CFG_ATTRIBUTE(Level, "Config/Level_0.asset");
  int trees = 0;
};
void from_json(const nlohmann::json& j, Level& l) { l.trees = j.at("trees").get<int>(); }

// The path has none of the known endings, so no file is read and no from_json is needed.
struct Plain {
  CFG_ATTRIBUTE(Plain, "Config/Nothing");
  int inits = 0;
  void Init() { ++inits; }
};

struct NoAttribute {
  int x = 0;
};
struct DerivedTuning : Tuning {};  // the attribute is the base class's, not its own

struct ConfigFixture : ::testing::Test {
  test_support::TempDir dir;
  engine::Assets assets{dir.path()};
  void SetUp() override {
    dir.write("Resources/Assets/VURovev/ConfigTools/TalentConfig.xml", kTalents);
    dir.write("Resources/Config/Tuning.json", R"({"speed": 3, "name": "快"})");
    dir.write("Resources/Config/Level_0.asset", R"({"trees": 12})");
  }
};

TEST_F(ConfigFixture, LoadsFromXmlJsonAndAssetsAndCachesPerClass) {
  ConfigMgr mgr(assets);
  auto talents = mgr.Get<TalentCfg>();
  ASSERT_TRUE(talents);
  ASSERT_EQ(talents->talents.size(), 2u);
  EXPECT_EQ(talents->talents[0].kind, 1);
  EXPECT_EQ(talents->talents[0].skillName, "快刀");
  // The second talent in the XML leaves this attribute out, and it reads as an empty string
  // instead of failing the load.
  EXPECT_EQ(talents->talents[1].SkillOpenGrade, "");
  ASSERT_EQ(talents->randomSkills.size(), 1u);
  EXPECT_EQ(talents->randomSkills[0].roleid, 7);
  EXPECT_EQ(talents->randomSkills[0].intrduce, "伐木更快");

  auto tuning = mgr.Get<Tuning>();
  EXPECT_EQ(tuning->speed, 3);
  EXPECT_EQ(tuning->name, "快");
  EXPECT_EQ(tuning->inits, 1);
  EXPECT_EQ(mgr.Get<Level>()->trees, 12);
  EXPECT_EQ(assets.cachedCount(), 0u) << "each load lets its assets go";

  // Cached until reloaded or removed.
  EXPECT_EQ(mgr.Get<TalentCfg>(), talents);
  dir.write("Resources/Config/Tuning.json", R"({"speed": 4})");
  EXPECT_EQ(mgr.Get<Tuning>(), tuning);
  // The changed file goes unnoticed until the reload flag is passed; the new object then takes the
  // old one's place in the cache.
  auto reloaded = mgr.Get<Tuning>(true);
  EXPECT_NE(reloaded, tuning);
  EXPECT_EQ(reloaded->speed, 4);
  EXPECT_EQ(mgr.Get<Tuning>(), reloaded);
  mgr.Remove<Tuning>();
  EXPECT_FALSE(mgr.Cached(typeid(Tuning)));

  // Neither ending: a default object, set up all the same.
  auto plain = mgr.Get<Plain>();
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->inits, 1);
}

TEST_F(ConfigFixture, AClassWithoutItsOwnAttributeYieldsNothing) {
  ConfigMgr mgr(assets);
  engine::LogCapture log;
  EXPECT_EQ(mgr.Get<NoAttribute>(), nullptr);
  EXPECT_TRUE(log.contains("NoAttribute no CfgAttribute"));
  // The class inherits everything the macro put into Tuning, yet that must not count, or Tuning's
  // file would be loaded for a class that never named it.
  EXPECT_EQ(mgr.Get<DerivedTuning>(), nullptr);
  EXPECT_TRUE(log.contains("DerivedTuning no CfgAttribute"));
}

TEST_F(ConfigFixture, ATextTheReaderRejectsReachesTheCallerAndCachesNothing) {
  struct Case {
    const char* file;
    const char* content;
    bool xml;
    // A fragment the error message must contain, so that it points to the file, element, attribute
    // or key at fault.
    const char* says;
  };
  const Case cases[] = {
      {"Resources/Assets/VURovev/ConfigTools/TalentConfig.xml", "<TalentConfig><RoleTalent>", true, "TalentConfig.xml"},
      {"Resources/Assets/VURovev/ConfigTools/TalentConfig.xml", "<Other/>", true, "expected <TalentConfig>"},
      {"Resources/Assets/VURovev/ConfigTools/TalentConfig.xml",
       R"(<TalentConfig><RoleTalent><Talent Kind="one"/></RoleTalent></TalentConfig>)", true, "Kind"},
      {"Resources/Config/Tuning.json", R"({"speed": )", false, "Tuning.json"},
      {"Resources/Config/Tuning.json", R"({"name": "x"})", false, "speed"},
  };
  for (const Case& c : cases) {
    dir.write(c.file, c.content);
    // A new manager for each case keeps earlier results out of the cache check below.
    ConfigMgr mgr(assets);
    try {
      if (c.xml)
        mgr.Get<TalentCfg>();
      else
        mgr.Get<Tuning>();
      ADD_FAILURE() << c.content << " was accepted";
    } catch (const ConfigError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
    EXPECT_FALSE(mgr.Cached(c.xml ? std::type_index(typeid(TalentCfg)) : std::type_index(typeid(Tuning))));
    EXPECT_EQ(assets.cachedCount(), 0u) << c.content;
  }
  // A file that does not exist is reported with the same error type as a malformed one.
  std::filesystem::remove(dir.path() / "Resources/Config/Level_0.asset");
  ConfigMgr mgr(assets);
  EXPECT_THROW(mgr.Get<Level>(), ConfigError);
}

// Sees, while it is set up, how many assets are still held.
struct Watcher {
  CFG_ATTRIBUTE(Watcher, "Config/Watch.json");
  // Static, because the manager makes the object itself and Init takes no arguments. It must be
  // set before the first load, since Init dereferences it.
  static inline engine::Assets* assets = nullptr;
  static inline size_t heldAtInit = 0;
  void Init() { heldAtInit = assets->cachedCount(); }
};
void from_json(const nlohmann::json&, Watcher&) {}

TEST_F(ConfigFixture, ThePreloadReleasesNothingUntilTheLastClassIsLoaded) {
  dir.write("Resources/Config/Watch.json", "{}");
  Watcher::assets = &assets;
  // Watcher has to be last: its Init then sees the assets of both earlier classes plus its own,
  // which makes 3.
  ConfigMgr mgr(assets, {ConfigClass::Of<TalentCfg>(), ConfigClass::Of<Tuning>(), ConfigClass::Of<Watcher>()});
  EXPECT_EQ(Watcher::heldAtInit, 3u);
  EXPECT_EQ(assets.cachedCount(), 0u);
  EXPECT_TRUE(mgr.Cached(typeid(TalentCfg)));
  EXPECT_TRUE(mgr.Cached(typeid(Tuning)));
  // After the preload each load releases at once.
  mgr.Get<Watcher>(true);
  // Loaded alone, it sees just its own asset, which is still held while Init runs.
  EXPECT_EQ(Watcher::heldAtInit, 1u);
}

TEST(XmlTool, WritesTheClassRootOrTheOneGivenAndReadsItBack) {
  TalentCfg cfg;
  // The values follow the order of the fields, so 5 is the kind and the last text is the skill
  // name.
  cfg.talents.push_back({5, "2", "1", "1", "9", "重斧"});
  cfg.randomSkills.push_back({1, 2, "飞跃", 0, 3, "跳过一棵树", "S"});
  auto text = XmlTool::SaveToXml(&cfg);
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("<TalentConfig>"), std::string::npos);
  EXPECT_NE(text->find("<RoleTalent>"), std::string::npos);
  auto back = XmlTool::LoadFromXml<TalentCfg>(*text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->talents[0].skillName, "重斧");
  EXPECT_EQ(back->talents[0].kind, 5);
  EXPECT_EQ(back->randomSkills[0].grade, "S");

  auto named = XmlTool::SaveToXml(&cfg, "Talents");
  EXPECT_NE(named->find("<Talents>"), std::string::npos);
  // The class is spelled out because it cannot be deduced from nullptr. A null object gives no
  // text, and in the next line an empty text gives no object.
  EXPECT_EQ(XmlTool::SaveToXml<TalentCfg>(nullptr, ""), std::nullopt);
  EXPECT_EQ(XmlTool::LoadFromXml<TalentCfg>(""), nullptr);
}

}  // namespace
