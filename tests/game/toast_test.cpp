// The toast as the player sees it: a message slides up and vanishes when it arrives.
#include <gtest/gtest.h>

#include "core/UICanGoShowGuangGao.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/game_world.h"

namespace {

// Gives the tests the toast's visibility, height and text as plain values. It only refers to the
// component, so it must not outlive the game that owns it, and it is built after launch(), once
// UICanGoShowGuangGao::ins is set. A slide lasts about half a second, so the tests look at 0.45 s
// and again 0.1 s later to catch its end from both sides.
struct Toast {
  UICanGoShowGuangGao& t;
  bool visible() const { return t.gameObject().activeInHierarchy(); }
  float y() const { return t.transform().localPosition().y; }
  std::string text() const { return t.tmpOnes->text(); }
};

TEST(Toast, IsOpenedAtStartUpAndHiddenBetweenMessages) {
  ShippedSceneWorld game;
  game.launch();
  ASSERT_NE(UICanGoShowGuangGao::ins, nullptr);
  game.step();
  Toast toast{*UICanGoShowGuangGao::ins};
  EXPECT_FALSE(toast.visible());
  EXPECT_EQ(engine::RectTransform::ensure(toast.t.gameObject()).sizeDelta(), (engine::Vec2{768.0f, 207.1967f}));

  toast.t.CanGoShow("今日已签到");
  EXPECT_TRUE(toast.visible());
  EXPECT_EQ(toast.text(), "今日已签到");
  game.runSeconds(0.45);
  EXPECT_TRUE(toast.visible());
  game.runSeconds(0.1);
  EXPECT_FALSE(toast.visible());  // no holding time: gone on arrival
  EXPECT_FLOAT_EQ(engine::RectTransform::ensure(toast.t.gameObject()).anchoredPosition3D().y, -200.0f);
}

TEST(Toast, ANewMessageTakesOverTheSlideFromWhereTheBannerStands) {
  ShippedSceneWorld game;
  game.launch();
  game.step();
  Toast toast{*UICanGoShowGuangGao::ins};
  toast.t.CanGoShow("钻石不足");
  game.runSeconds(0.2);
  float midway = toast.y();
  EXPECT_GT(midway, -200.0f);
  toast.t.CanGoShow("金币不足");
  EXPECT_EQ(toast.text(), "金币不足");
  EXPECT_FLOAT_EQ(toast.y(), midway);
  // 0.2 s plus 0.45 s is past the end of the first slide but not of the second, so a hide left
  // over from the first would show here.
  game.runSeconds(0.45);
  EXPECT_TRUE(toast.visible()) << "the first slide's end must not hide the second message";
  game.runSeconds(0.1);
  EXPECT_FALSE(toast.visible());

  game.runSeconds(1.0);
  toast.t.CanGoShow("已满级");
  game.step();
  EXPECT_LT(toast.y(), -150.0f);  // a message after a finished one starts from the bottom again
}

TEST(Toast, TheNoNetworkToastFollowsAnAdRequestWhileTheSdkHasNotStarted) {
  ShippedSceneWorld game;
  game.launch();
  game.step();
  GameMain::Ins->ShowGuangGaoTime();
  EXPECT_EQ(UICanGoShowGuangGao::ins->tmpOnes->text(), "您的手机未联网，请连接网络");
  EXPECT_TRUE(UICanGoShowGuangGao::ins->gameObject().activeInHierarchy());
  game.runSeconds(1);
  GameMain::Ins->ADInitReady = true;
  // Cleared because the toast keeps its last text after hiding; an empty string afterwards proves
  // that the second request wrote no message.
  UICanGoShowGuangGao::ins->tmpOnes->setText("");
  GameMain::Ins->ShowGuangGaoTime();
  EXPECT_EQ(UICanGoShowGuangGao::ins->tmpOnes->text(), "");
}

}  // namespace
