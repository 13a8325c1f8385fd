// The shared constants that carry a rule: bags by passenger type and the server addresses.
#include <gtest/gtest.h>

#include "core/ALLenum.h"
#include "core/Bage.h"
#include "core/Define.h"
#include "core/EventConst.h"
#include "core/GameConst.h"

namespace {

TEST(Constants, OnlyTheListedPassengerTypesCarryABag) {
  EXPECT_EQ(Bage::ForType(0), "DaTing/Bag/0");
  EXPECT_EQ(Bage::ForType(12), "DaTing/Bag/12");
  EXPECT_EQ(Bage::ForType(static_cast<int>(SpecialVisitor::GiftBox)), "DaTing/Bag/LIHe");
  EXPECT_EQ(Bage::ForType(static_cast<int>(SpecialVisitor::Thief)), "DaTing/Bag/xiaotou");
  // The visitor types are the game's own numbers, set on the people's templates.
  EXPECT_EQ(static_cast<int>(SpecialVisitor::GiftBox), 99);
  EXPECT_EQ(static_cast<int>(SpecialVisitor::Thief), 100);
  EXPECT_EQ(static_cast<int>(SpecialVisitor::Wealthy), 10086);
  // A type off the list gives nullopt, not a made-up path. The values include gaps between the
  // listed types, the neighbours of 99 and 100, and a negative number.
  for (int type : {3, 4, 6, 8, 10, 13, 98, 101, -1}) EXPECT_EQ(Bage::ForType(type), std::nullopt) << type;
}

TEST(Constants, TheTutorialPanelsAreNumberedByStep) {
  const std::string_view steps[] = {Define::UI_YinDao1, Define::UI_YinDao2, Define::UI_YinDao3, Define::UI_YinDao4,
                                    Define::UI_YinDao5, Define::UI_YinDao6, Define::UI_YinDao7};
  // Steps count from 1 and the array from 0. Building each path from its number catches two
  // constants that were swapped or copied.
  for (int step = 1; step <= 7; ++step)
    EXPECT_EQ(steps[step - 1], "Assets/Resources/NewUI/UI_XinShouYindao/XinSHouYinDao" + std::to_string(step) + ".prefab");
  EXPECT_EQ(static_cast<int>(AllDFianji::车票), 14);
  EXPECT_EQ(static_cast<int>(ALLTanChuang::抽奖), 8);
  EXPECT_EQ(EventConst::tmpCameraCanGo, 7);
}

TEST(Constants, ServerAddressesFollowTheHostSetting) {
  // The host is shared by the whole process, so the old one is kept and put back at the end. The
  // checks are EXPECT and not ASSERT, so a failed one still lets the test reach that last step.
  const std::string before = GameConst::serverHost();
  GameConst::setServerHost("http://stats.test");
  EXPECT_EQ(GameConst::GameDataUrl(), "http://stats.test:8830/GameStatic.asmx/GameStaticData");
  EXPECT_EQ(GameConst::ADCfgUrl(), std::vector<std::string>{"http://stats.test:8830/Config/1/1/ADRuleCfg_Android.json"});
  // A host that itself contains {0} must come through unchanged, not be taken for a place to fill
  // in.
  GameConst::setServerHost("http://{0}.test");
  EXPECT_EQ(GameConst::ADCfgUrl(), std::vector<std::string>{"http://{0}.test:8830/Config/1/1/ADRuleCfg_Android.json"});
  GameConst::setServerHost(before);
}

}  // namespace
