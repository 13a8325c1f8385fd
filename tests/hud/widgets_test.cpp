// The HUD widgets the hall drives: the train banner, the thief bar under the player's taps and
// the promotion button with its burst and cooldown.
#include <gtest/gtest.h>

#include "core/config/progress_rows.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "hall/NPCgo_2D.h"
#include "hud/NewUI_DianPuAll.h"
#include "hud/NewUI_ShowButtonToXuanChuan.h"
#include "hud/NewUI_TrainCome.h"
#include "hud/NewUI_XiaoTouBloud.h"
#include "hud/NewUI_XinShou.h"
#include "framework/ui_mgr.h"
#include "hud/hud_game.h"

namespace {
using hud_test::HudGame;
using H = HuoAllData;

// Builds a train row with fixed name, gold and wood. goods and counts are parallel lists, so the
// first count belongs to the first good; lists shorter than three leave the banner's remaining
// places blank.
ItemGKYangCHneg city(std::vector<int32_t> goods, std::vector<int32_t> counts) {
  ItemGKYangCHneg row;
  row.CityID = 1;
  row.CityName = "北京";
  row.GoldNumber = 300;
  row.WoodNumber = 40;
  row.SpecialtyID = std::move(goods);
  row.number = std::move(counts);
  return row;
}

// The banner's local x tells its state: 900 is its parked place, 185 its place while it stays, and
// anything between means it is sliding.
float bannerX(HudGame& g) { return g.at("TrainCome/Banner")->transform().localPosition().x; }

// Launches with enough tickets for the thief and steps until it is at work under its bar.
void thiefAtWork(HudGame& game) {
  // The amount passed is the difference to 60, so the thief finds 60 tickets whatever the balance
  // was before.
  game.launch([] { H::ChangeChePiao(60 - H::ShowChePiao(), true); });
  GameMain::Ins->tmpALLDataTOConfig.ShowXiaoTouTime = 1;
  game.passengers().GetOutXiaoTou();
  NewUI_XiaoTouBloud& bar = *game.hud().tmpBloudX.get();
  // Gives up after 7200 frames, two minutes at 60 a second; normally it stops on the first frame
  // the bar holds a thief.
  for (int i = 0; i < 120 * 60 && !bar.tmpXiaoTou; ++i) game.step();
  // A failed ASSERT returns from this helper only, so callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE to stop before they use an empty reference.
  ASSERT_TRUE(bar.tmpXiaoTou) << "the thief started its work";
}

TEST(Widgets, TheTrainBannerSlidesInWithWhatTheTrainBroughtAndOutAgain) {
  HudGame game;
  game.launch();
  const auto& goods = GameMain::Ins->tmpShowTeChanWuPian.dataArray;
  // The rows below index goods 0 to 2, so a shorter table has to end the test here.
  ASSERT_GE(goods.size(), 3u);
  // Three different counts make a mixed-up place visible: only the second may read 6.
  NewUI_TrainCome::ins->CnaShowMe(city({goods[0].ID, goods[1].ID, goods[2].ID}, {5, 6, 7}));
  EXPECT_FLOAT_EQ(bannerX(game), 900);
  EXPECT_EQ(game.text("TrainCome/Banner/CityName"), "北京");
  EXPECT_EQ(game.text("TrainCome/Banner/Grod"), "300");
  EXPECT_EQ(game.text("TrainCome/Banner/Wood"), "40");
  EXPECT_EQ(game.text("TrainCome/Banner/TwoNumber2"), "6");
  EXPECT_EQ(game.text("TrainCome/Banner/NameNumber3"), goods[2].Name);
  // The slide-in takes up to 1 s and the stay 5 s. The two waits end at 5.95 s, just before the
  // first banner's timer is due.
  game.runSeconds(1.05);
  EXPECT_FLOAT_EQ(bannerX(game), 185);
  game.runSeconds(4.9);
  EXPECT_FLOAT_EQ(bannerX(game), 185) << "it stays 5 s";

  // A second train during the stay restarts the slide-in; the first's timer still sends it out.
  NewUI_TrainCome::ins->CnaShowMe(city({goods[0].ID}, {9}));
  EXPECT_FLOAT_EQ(bannerX(game), 900);
  EXPECT_EQ(game.text("TrainCome/Banner/OneNumber1"), "9");
  EXPECT_EQ(game.text("TrainCome/Banner/TwoNumber2"), "") << "a short row leaves the other places blank";
  EXPECT_EQ(game.text("TrainCome/Banner/NameNumber2"), "");
  EXPECT_FALSE(game.shown("TrainCome/Banner/Image3"));
  // The second banner is 1.2 s old here. Left to its own timer it would still rest at 185, so an x
  // above that can only come from the first timer, which ran out at about 6 s.
  game.runSeconds(1.2);
  EXPECT_GT(bannerX(game), 185) << "sent out by the first banner's timer";
  game.runSeconds(6);
  EXPECT_FLOAT_EQ(bannerX(game), 900);
}

TEST(Widgets, TheThiefBarFollowsTheThiefAndTenTapsCatchIt) {
  HudGame game;
  ASSERT_NO_FATAL_FAILURE(thiefAtWork(game));
  NewUI_XiaoTouBloud& bar = *game.hud().tmpBloudX.get();
  // The test keeps its own reference because the bar drops its one after the catch, while the
  // thief is still examined below.
  engine::Ref<NPCgo_2D> thief = bar.tmpXiaoTou;
  game.step(2);
  // In an elevator the position check does not apply, so a thief caught there gets a moment more;
  // the next test leaves such frames out too.
  if (thief->inElevator()) game.runSeconds(0.1);
  EXPECT_TRUE(game.shown("XiaoTouBloud/Bar"));
  // The bar belongs 0.8 units above the thief's position. That world point is projected to the
  // screen and compared with the bar's centre, with 8 pixels of play on each axis.
  engine::Vec3 above = thief->transform().position() + engine::Vec3{0, 0.8f, 0};
  engine::Vec3 s = engine::Camera::main(*game.world)->worldToScreenPoint(above);
  engine::Vec2 barAt = engine::RectTransform::of(*game.at("XiaoTouBloud/Bar"))->screenRect().center();
  EXPECT_NEAR(barAt.x, s.x, 8);
  EXPECT_NEAR(barAt.y, s.y, 8);

  NewUI_DianPuAll& taps = *game.hud().tmpFDianPu.get();
  // Each tap takes a tenth of the bar: nine leave 1 - 0.9 = 0.1, give or take float rounding. The
  // tenth must land on exactly 0, with no rounding remainder.
  for (int i = 0; i < 9; ++i) taps.GetrOut(AllDFianji::小偷, &thief->gameObject());
  EXPECT_NEAR(bar.Bloud->fillAmount(), 0.1f, 1e-6f) << "the ninth tap leaves a sliver";
  EXPECT_FALSE(game.shown("XiaoTouBloud/Bar/QiPao"));
  taps.GetrOut(AllDFianji::小偷, &thief->gameObject());
  EXPECT_EQ(bar.Bloud->fillAmount(), 0.0f);
  EXPECT_TRUE(game.shown("XiaoTouBloud/Bar/QiPao")) << "caught";
  EXPECT_FALSE(game.shown("XiaoTouBloud/Bar/Group"));
  // The catch does not destroy the thief at once; it only switches its collider off. The bar
  // closes and lets go of it within the next 1.1 s.
  ASSERT_TRUE(thief);
  EXPECT_FALSE(thief->getComponent<engine::BoxCollider>()->enabled());
  EXPECT_TRUE(game.hud().TeXiaoShown());
  game.runSeconds(1.1);
  EXPECT_FALSE(game.shown("XiaoTouBloud/Bar"));
  EXPECT_FALSE(bar.tmpXiaoTou);
}

// The bar is placed again only when the thief or the camera moved: it keeps up with a thief that
// walks off after standing still, and closes when the thief leaves the game.
TEST(Widgets, TheThiefBarKeepsUpWithAThiefThatWalksOffAfterStandingAndClosesWhenItGoes) {
  HudGame game;
  ASSERT_NO_FATAL_FAILURE(thiefAtWork(game));
  NewUI_XiaoTouBloud& bar = *game.hud().tmpBloudX.get();
  engine::Ref<NPCgo_2D> thief = bar.tmpXiaoTou;
  // Distance in pixels between the bar's centre and the point above the thief, worked out afresh
  // on each call. It dereferences the thief, so call it only while the thief exists.
  auto barOff = [&] {
    engine::Vec3 above = thief->transform().position() + engine::Vec3{0, 0.8f, 0};
    engine::Vec3 s = engine::Camera::main(*game.world)->worldToScreenPoint(above);
    engine::Vec2 at = engine::RectTransform::of(*game.at("XiaoTouBloud/Bar"))->screenRect().center();
    return (at - engine::Vec2{s.x, s.y}).length();
  };
  // still counts the frames in a row without any movement; walkedOffAfterStanding counts the
  // stands of at least 30 frames that ended in a step.
  int still = 0, walkedOffAfterStanding = 0;
  engine::Vec3 last = thief->transform().position();
  // Runs for at most 90 s, and stops 60 frames after the first walk-off so that the bar is also
  // checked while the thief is moving away.
  for (int f = 0, after = 0; f < 90 * 60 && thief && after < 60; ++f) {
    game.step();
    if (walkedOffAfterStanding > 0) ++after;
    // The step itself may have removed the thief, so this is asked again before its transform is
    // read.
    if (!thief) break;
    const engine::Vec3 now = thief->transform().position();
    if (now == last) {
      ++still;
    } else {
      // After 45 unmoved frames a move counts as a walk-off; after 20 it only resets the counter.
      if (still >= 30) ++walkedOffAfterStanding;
      still = 0;
    }
    last = now;
    if (!thief->inElevator()) ASSERT_LT(barOff(), 8.0f) << "frame " << f;
  }
  EXPECT_GE(walkedOffAfterStanding, 1) << "the thief stood for half a second and walked on";
  // The thief may already have left during the loop. Whichever way it went, the bar must close and
  // drop its reference.
  if (thief) game.world->destroy(&thief->gameObject());
  game.runSeconds(1.1);
  EXPECT_FALSE(game.shown("XiaoTouBloud/Bar"));
  EXPECT_FALSE(bar.tmpXiaoTou);
}

TEST(Widgets, ThePromotionButtonSendsABurstAndCoolsDown) {
  HudGame game;
  game.launch();
  // Every launch after tutorial step 4 starts with the cooldown.
  EXPECT_FALSE(game.interactable("XuanChuan/CanGoShow"));
  EXPECT_TRUE(game.shown("XuanChuan/CanGoShow/ShowHui"));
  EXPECT_TRUE(game.shown("XuanChuan/TimeImage"));
  EXPECT_EQ(game.text("XuanChuan/TimeImage/ShowTime"), "60s");
  EXPECT_EQ(game.text("XuanChuan/NumberToPeopleImage/ShowNUMBER"), "10");
  game.runSeconds(30);
  EXPECT_EQ(game.text("XuanChuan/TimeImage/ShowTime"), "30s");
  // Together with the first 30 s this makes 60.1 s, just past the launch cooldown.
  game.runSeconds(30.1);
  EXPECT_TRUE(game.interactable("XuanChuan/CanGoShow"));
  EXPECT_TRUE(game.shown("XuanChuan/NumberToPeopleImage"));
  EXPECT_FALSE(game.shown("XuanChuan/TimeImage"));

  // This row supplies the cooldown started by the next press, so it is shortened beforehand; the
  // text after the press reads 5s.
  GameMain::Ins->tmpShowGG.dataArray[6].intervaltime = 5;
  long long before = game.passengers().peopleSpawned;
  int promotions = H::ShowRenwU19_33(20);
  ASSERT_EQ(game.press("XuanChuan/CanGoShow"), "");
  EXPECT_FALSE(game.interactable("XuanChuan/CanGoShow"));
  EXPECT_EQ(game.text("XuanChuan/TimeImage/ShowTime"), "5s");
  EXPECT_EQ(H::ShowRenwU19_33(20), promotions + 1);
  game.runSeconds(2);
  // Ten passengers at 0.15 s apart need about 1.5 s of the 2 s. At least ten is asked because
  // other passengers may arrive meanwhile.
  EXPECT_GE(game.passengers().peopleSpawned - before, 10) << "ten passengers, one every 0.15 s";
  game.runSeconds(3.1);
  EXPECT_TRUE(game.interactable("XuanChuan/CanGoShow"));
}

TEST(Widgets, BeforeTutorialStepFourThePromotionButtonWaitsGrey) {
  HudGame game;
  // Step 2 is due first, so the launch opens it and step 4 has not begun.
  game.launch([] {
    // A tutorial step's state is -1 before it begins, 0 while it runs and 1 once it is done.
    H::ChangeXinShou(2, -1);
    H::ChangeXinShou(4, -1);
  });
  EXPECT_FALSE(game.interactable("XuanChuan/CanGoShow"));
  EXPECT_FALSE(game.shown("XuanChuan/TimeImage"));
  // Longer than the 60 s launch cooldown, so a hidden timer would have freed the button by now.
  game.runSeconds(61);
  EXPECT_FALSE(game.interactable("XuanChuan/CanGoShow")) << "no cooldown runs";
  // Step 4 makes it ready; pressed while the step runs, the step's bubble comes back.
  GameMain::Ins->UIMgr->CreateUIByPath(NewUI_XinShow4::kPath, true);
  game.step();
  ASSERT_EQ(H::ShowXinShou(4), 0);
  const std::string bubble = "GameScene/Canvas/Main/DisplayUI/XinSHouYinDao4/SpeakImage/ShowSpeak";
  ASSERT_NE(engine::textAt(*game.world, bubble), XinShouStep::Line(11));
  ASSERT_EQ(game.press("XuanChuan/CanGoShow"), "");
  EXPECT_EQ(engine::textAt(*game.world, bubble), XinShouStep::Line(11));
}

}  // namespace
