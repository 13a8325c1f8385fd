// The composition root makes the one configuration manager while it starts the game.
#include <gtest/gtest.h>

#include "framework/config_mgr.h"
#include "framework/xml_tool.h"
#include "game/game_world.h"

namespace {

TEST(StartUp, MakesTheConfigurationManagerEmpty) {
  ShippedSceneWorld game;
  game.launch();
  ASSERT_NE(GameMain::Ins, nullptr);
  ASSERT_NE(GameMain::Ins->ConfigMgr, nullptr);
  EXPECT_FALSE(GameMain::Ins->ConfigMgr->Cached(typeid(XmlToolExample::TalentCfg)));
}

}  // namespace
