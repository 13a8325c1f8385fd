// The scene's lighting presets and the skin stage's settings, as the shipped scene holds them.
#include <gtest/gtest.h>

#include "minigame/SkinStage.h"
#include "minigame/older_world.h"

namespace {

struct PresetCase {
  int id;
  std::vector<int> on;
  bool fog;
  int fogSet;  // 0 shared, 1 preset 1's, 2 preset 2's
  bool hallAmbient;
};

const PresetCase kPresets[] = {
    {1, {4, 5, 6}, true, 1, false},    {2, {7, 8, 9}, true, 2, false},   {5, {10, 11}, false, 0, false},
    {6, {12, 13, 16}, false, 0, false}, {7, {12, 15}, false, 0, false},  {8, {17}, true, 0, true},
    {0, {1, 2, 3}, true, 0, false},    {3, {1, 2, 3}, true, 0, false},   {4, {1, 2, 3}, true, 0, false},
};

void expectPreset(OlderWorld& w, const PresetCase& c, const std::string& context) {
  LightCanToMeClose& l = w.lights();
  EXPECT_EQ(w.lightsOn(), c.on) << context;
  EXPECT_EQ(w.lighting().fog, c.fog) << context;
  engine::Color fogColor = c.fogSet == 1 ? l.tmpOne2 : c.fogSet == 2 ? l.tmpOne3 : l.tmpOne;
  float density = c.fogSet == 1 ? l.CanCange2 : c.fogSet == 2 ? l.CanCange3 : l.CanCange;
  EXPECT_EQ(w.lighting().fogColor, fogColor) << context;
  EXPECT_FLOAT_EQ(w.lighting().fogDensity, density) << context;
  EXPECT_EQ(w.lighting().ambientLight, c.hallAmbient ? l.tmpMess : l.Ours) << context;
}

}  // namespace

TEST(Lighting, EveryPresetSetsItsWholeStateWhateverCameBefore) {
  OlderWorld w;
  // The shipped scene's values differ between the presets, so a wrong pick shows.
  LightCanToMeClose& l = w.lights();
  ASSERT_NE(l.tmpOne, l.tmpOne2);
  ASSERT_NE(l.tmpOne2, l.tmpOne3);
  ASSERT_NE(l.tmpMess, l.Ours);
  for (int n = 1; n <= LightCanToMeClose::kLightCount; ++n) ASSERT_TRUE(l.light(n)) << "light" << n;

  for (const PresetCase& before : kPresets)
    for (const PresetCase& c : kPresets) {
      l.InsCanShows(before.id);
      l.InsCanShows(c.id);
      expectPreset(w, c, "preset " + std::to_string(c.id) + " after " + std::to_string(before.id));
    }
}

TEST(Lighting, AnUnknownPresetGivesTheDefaultAndLeavesLight15AsItWas) {
  OlderWorld w;
  LightCanToMeClose& l = w.lights();
  for (int unknown : {9, -1, 10086}) {
    l.InsCanShows(7);  // light15 on
    l.InsCanShows(unknown);
    EXPECT_EQ(w.lightsOn(), (std::vector<int>{1, 2, 3, 15})) << unknown;
    EXPECT_TRUE(w.lighting().fog);
    EXPECT_EQ(w.lighting().ambientLight, l.Ours);
    l.InsCanShows(6);  // light15 off
    l.InsCanShows(unknown);
    EXPECT_EQ(w.lightsOn(), (std::vector<int>{1, 2, 3})) << unknown;
  }
  // Preset 7 after 6: 13 and 16 go off, 15 on, 12 stays.
  l.InsCanShows(6);
  l.InsCanShows(7);
  EXPECT_EQ(w.lightsOn(), (std::vector<int>{12, 15}));
}

TEST(Lighting, TheHallIsLitAtStartUpAndGetsItsPresetBackAfterAMatch) {
  const PresetCase& hall = kPresets[5];
  for (bool win : {false, true}) {
    OlderWorld w;
    expectPreset(w, hall, "start-up");
    ASSERT_TRUE(w.enter());
    int id = w.level().tmpchangjingID;
    const PresetCase* level = nullptr;
    for (const PresetCase& c : kPresets)
      if (c.id == id) level = &c;
    ASSERT_NE(level, nullptr) << id;
    expectPreset(w, *level, "in the match");
    auto r = w.play(!win);
    ASSERT_TRUE(win ? r.won : r.lost);
    w.step();
    ASSERT_TRUE(testing_support::collectEndScreen(*w.world));
    expectPreset(w, hall, win ? "after a win" : "after a loss");
  }
  // Leaving from the play screen (offered from the third level on).
  OlderWorld w(3);
  w.startPlay();
  w.step(2);
  ASSERT_TRUE(w.press("GameScene/Canvas/Main/WindowUI/UIhandPlayer/Leave"));
  w.runSeconds(0.3);
  expectPreset(w, hall, "after leaving");
}

TEST(Lighting, TheSkinStageSwitchesSettingAndPresetTogether) {
  OlderWorld w;
  // The stage waits hidden, so the hall keeps its lighting until the skin shop opens it.
  EXPECT_EQ(LoadShowPeople::ins, nullptr);
  EXPECT_EQ(w.lightsOn(), (std::vector<int>{17}));
  LoadShowPeople* stage = openSkinStage(*w.world);
  ASSERT_NE(stage, nullptr);
  w.step();
  // Its first frame: the character's setting.
  EXPECT_EQ(w.lightsOn(), (std::vector<int>{12, 13, 16}));
  EXPECT_TRUE(w.shown("GameScene/SkinStage/CharacterSetting"));
  EXPECT_FALSE(w.shown("GameScene/SkinStage/TrainSetting"));
  EXPECT_FALSE(w.shown("GameScene/SkinStage/WeaponSetting"));

  struct {
    int kind;
    std::vector<int> on;
    const char* setting;
  } kinds[] = {{1, {10, 11}, "TrainSetting"}, {3, {12, 15}, "WeaponSetting"}, {2, {12, 13, 16}, "CharacterSetting"}};
  for (auto& k : kinds) {
    stage->ShowChangJing(k.kind);
    EXPECT_EQ(w.lightsOn(), k.on) << k.kind;
    EXPECT_FALSE(w.lighting().fog);
    for (const char* s : {"TrainSetting", "WeaponSetting", "CharacterSetting"})
      EXPECT_EQ(w.shown(std::string("GameScene/SkinStage/") + s), std::string(s) == k.setting) << k.kind << " " << s;
  }
  // Another kind changes nothing.
  w.lights().InsCanShows(8);
  stage->ShowChangJing(4);
  EXPECT_EQ(w.lightsOn(), (std::vector<int>{17}));
  EXPECT_TRUE(w.shown("GameScene/SkinStage/CharacterSetting"));
}

TEST(SkinStage, OneModelAtATimeAndTheCameraFollowsTheKind) {
  OlderWorld w;
  openSkinStage(*w.world);
  w.step();
  LoadShowPeople& stage = *LoadShowPeople::ins;
  ShowCamera& camera = *ShowCamera::ins;
  engine::GameObject* cam = camera.TmpMe.get();
  ASSERT_NE(cam, nullptr);
  EXPECT_FALSE(cam->getComponent<engine::Camera>()->enabled());  // off until the shop opens

  stage.LoadOnChangePeoPLe(3);
  engine::GameObject* character = stage.tmpPlayer.get();
  ASSERT_NE(character, nullptr);
  EXPECT_EQ(character->name(), "PlayerShow_3");
  // The character stands at the skin asset's preview place on the stage, whatever its template says.
  engine::Vec3 expected = stage.transform().transformPoint(GameMain::Ins->tmpPiFuConfig.tmpPlayerpos);
  EXPECT_NEAR((character->transform().position() - expected).length(), 0, 1e-4);

  engine::ObjectRef first = character;
  stage.LoadOnChangeTrain(2);
  w.step();
  EXPECT_FALSE(first);  // the character's model is gone
  ASSERT_NE(stage.tmpPlayer.get(), nullptr);
  EXPECT_EQ(stage.tmpPlayer->name(), "TrainShow_2");
  EXPECT_EQ(stage.gameObject().childCount(), 5u);  // three settings, the camera, one model

  // A skin without a row removes the model and shows none.
  stage.LoadOnChangeWuQi(99);
  EXPECT_EQ(stage.tmpPlayer.get(), nullptr);

  const UIConfig& ui = GameMain::Ins->tmpUIConfig;
  camera.ChangeTmpMe(1);
  EXPECT_EQ(cam->getComponent<engine::Camera>()->backgroundColor, ui.TrianCol);
  EXPECT_NEAR((cam->transform().localPosition() - ui.TraianPos).length(), 0, 1e-4);
  camera.ChangeTmpMe(3);
  w.runSeconds(0.2);
  EXPECT_EQ(cam->getComponent<engine::Camera>()->backgroundColor, ui.DaoCol);
  EXPECT_NEAR((cam->transform().localPosition() - ui.DaoPos).length(), 0, 1e-4);
  EXPECT_NEAR((cam->transform().localEulerAngles() - ui.DaoRot).length(), 0, 1e-2);
  camera.ChangeTmpMe(7);  // nothing
  EXPECT_EQ(cam->getComponent<engine::Camera>()->backgroundColor, ui.DaoCol);
}
