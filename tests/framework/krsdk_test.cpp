// The device-information bridge: one self-made instance per world, the phone's side reached
// through the Java bridge on first use, and the fixed answers.
#include "framework/sdk/krsdk.h"

#include <gtest/gtest.h>

#include "engine/world.h"
#include "framework/common_tool.h"

namespace {

using VURovev::SDK::KRSDK;

TEST(KRSDK, OneInstanceReachingTheJavaSideOnFirstUse) {
  engine::World world;
  KRSDK& a = KRSDK::Ins();
  KRSDK& b = KRSDK::Ins();
  EXPECT_EQ(&a, &b);
  ASSERT_EQ(world.roots().size(), 1u);
  EXPECT_EQ(world.roots()[0]->name(), "KRSDK");

  EXPECT_EQ(a.GetPhoneBrand(), "android_Unknow");
  EXPECT_EQ(a.GetOperators(), "android_Unknow");
  EXPECT_EQ(VURovev::Common::CommonTool::GetPhoneBrand(), "android_Unknow");
  EXPECT_EQ(VURovev::Common::CommonTool::GetOperators(), "android_Unknow");
  EXPECT_EQ(world.roots().size(), 1u);

  EXPECT_FALSE(a.PlexaPlayer().isNull());
  EXPECT_EQ(a.CurrentActivity().className(), engine::kJavaActivityClass);
  EXPECT_FALSE(a.CurrentActivity().isNull());
  const engine::JavaObject& tools = a.KrovelTools();
  EXPECT_FALSE(tools.isNull());
  EXPECT_EQ(tools.className(), KRSDK::kToolsClass);
  EXPECT_EQ(&a.KrovelTools(), &tools);  // made once

  // A destroyed instance is replaced by a new one.
  world.destroy(&a.gameObject());
  world.flushDestroyed();
  KRSDK& c = KRSDK::Ins();
  EXPECT_EQ(c.gameObject().name(), "KRSDK");
  EXPECT_EQ(world.roots().size(), 1u);
}

}  // namespace
