// The hall's pop-ups as the player meets them: opening and closing over the router's time with
// the hall camera locked and freed, the buttons live only in between, the close-everything, the
// rewarded-ad pop-ups through the gate, and the settings switches.
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio.h"
#include "engine/collider.h"
#include "engine/ui/image.h"
#include "hall/NPCgo_2D.h"
#include "hud/AdPopups.h"
#include "hud/hud_game.h"
#include "panels/NewUI_B_ToJiaSu.h"
#include "panels/NewUI_TanChuang.h"
#include "panels/TanChuangFrame.h"

namespace {
using hud_test::HudGame;
using H = HuoAllData;

// Looked up through Ins on every call, because each HudGame brings its own HUD; a game must have
// been launched first.
NewUI_TanChuang& router() { return *NewUI_Start::Ins->tmpFToTanChung.get(); }

struct PopupCase {
  // Also the key to the window's parts: the tests build paths such as
  // TanChuang/SheZhi/MEShow/GoBick from it.
  const char* popup;  // under TanChuang/
  // How the player opens it.
  std::function<void(HudGame&)> open;
};

// The first two are opened by their HUD buttons, the rest straight through the router. press()
// answers with an empty string when the tap went through and with other text when it did not.
const PopupCase kPopups[] = {
    {"ShouYi", [](HudGame& g) { EXPECT_EQ(g.press("Right/ShuangBei"), ""); }},
    {"SheZhi", [](HudGame& g) { EXPECT_EQ(g.press("Right/B_SheZhi"), ""); }},
    {"JiaSu", [](HudGame&) { router().GetrOut(ALLTanChuang::补充加速, nullptr, false); }},
    {"TuHao", [](HudGame&) { router().GetrOut(ALLTanChuang::土豪乘客, nullptr, false); }},
    {"CheZhan", [](HudGame&) { router().GetrOut(ALLTanChuang::车站宣传, nullptr, false); }},
};

// 30 tickets exceed the 25 that the last feature buttons need, so a test can press any of them.
void launchWithButtons(HudGame& game) {
  game.launch([] { H::ChangeChePiao(30 - H::ShowChePiao(), true); });
}

TEST(Popups, EachOpensAndClosesOverItsTimeWithTheHallCameraLockedMeanwhile) {
  for (const PopupCase& c : kPopups) {
    SCOPED_TRACE(c.popup);
    HudGame game;
    launchWithButtons(game);
    std::string p = std::string("TanChuang/") + c.popup;
    // Drops what the launch recorded, since the first frame frees the camera too; the list then
    // holds only this pop-up's events, false for locked and true for freed.
    game.cameraEvents.clear();
    c.open(game);
    EXPECT_TRUE(game.shown(p + "/MePanel"));
    EXPECT_EQ(game.cameraEvents, std::vector<bool>{false});
    EXPECT_FALSE(game.hud().TeXiaoShown());
    EXPECT_FALSE(game.interactable(p + "/MEShow/GoBick"));
    // The scale-in is bracketed: at 0.2 s the back button is still dead, at 0.35 s it is live and
    // the window has its full size.
    game.runSeconds(0.2);
    EXPECT_FALSE(game.interactable(p + "/MEShow/GoBick")) << "still scaling in";
    EXPECT_NE(game.press(p + "/MEShow/GoBick"), "");
    game.runSeconds(0.15);
    EXPECT_TRUE(game.interactable(p + "/MEShow/GoBick"));
    EXPECT_FLOAT_EQ(game.at(p + "/MEShow")->transform().localScale().x, 1.0f);
    // Under the dimmer the HUD's own buttons take no tap.
    EXPECT_NE(game.press("Right/B_SheZhi"), "");

    EXPECT_EQ(game.press(p + "/MEShow/GoBick"), "");
    game.runSeconds(0.2);
    // Freeing the camera at the press would let the hall take taps under a window that is still
    // visible, so the event may come only once the scale-out has ended.
    EXPECT_EQ(game.cameraEvents, std::vector<bool>{false}) << "the camera stays locked during the scale-out";
    EXPECT_TRUE(game.shown(p + "/MEShow"));
    game.runSeconds(0.15);
    EXPECT_EQ(game.cameraEvents, (std::vector<bool>{false, true}));
    EXPECT_FALSE(game.shown(p + "/MePanel"));
    EXPECT_FALSE(game.shown(p + "/MEShow"));
    EXPECT_TRUE(game.hud().TeXiaoShown());
    EXPECT_FALSE(game.interactable(p + "/MEShow/GoBick"));

    // A second close of a closed pop-up frees nothing under whatever opens next.
    game.at(p)->getComponent<TanChuangFrame>()->GetDown();
    // Longer than a whole scale-out, so a second freeing that came with a delay would be recorded
    // as well.
    game.runSeconds(0.5);
    EXPECT_EQ(game.cameraEvents, (std::vector<bool>{false, true}));
  }
}

TEST(Popups, IdsWithoutAPopupOpenNothingAndLeaveTheHudEffectsAlone) {
  HudGame game;
  launchWithButtons(game);
  game.cameraEvents.clear();
  // One id is a named one without a window, the other a bare number cast to the type. The effects
  // must stay on in both cases, because with nothing opened there would be no close to bring them
  // back.
  router().GetrOut(ALLTanChuang::特产弹窗, nullptr, false);
  router().GetrOut(static_cast<ALLTanChuang>(42), nullptr, false);
  EXPECT_TRUE(game.hud().TeXiaoShown());
  EXPECT_TRUE(game.cameraEvents.empty());
}

TEST(Popups, CloseEverythingClosesEachOpenPopupOnce) {
  HudGame game;
  launchWithButtons(game);
  // Both go through the router, since the first window's dimmer would swallow a tap on the HUD
  // button of the second.
  router().GetrOut(ALLTanChuang::收益, nullptr, false);
  router().GetrOut(ALLTanChuang::设置, nullptr, false);
  game.runSeconds(0.4);
  game.cameraEvents.clear();
  game.hud().AllCloseTan();
  game.hud().AllCloseTan();  // already closing: nothing more
  game.runSeconds(0.4);
  EXPECT_FALSE(game.shown("TanChuang/ShouYi/MEShow"));
  EXPECT_FALSE(game.shown("TanChuang/SheZhi/MEShow"));
  // One freeing for each of the two windows; the second call came during their scale-out and must
  // not add more.
  EXPECT_EQ(game.cameraEvents, (std::vector<bool>{true, true}));
  EXPECT_TRUE(game.hud().TeXiaoShown());
}

// --- rewarded-ad pop-ups ----------------------------------------------------------------------

struct AdPopup {
  const char* popup;
  // The name under which the reward is reported, as in gt_exad_show_end:double=0.
  const char* rewardKey;
  ALLTanChuang id;
  // Readies what the reward changes; tells whether it was granted.
  std::function<void(HudGame&)> ready;
  // Asked only after the waiting is over, so it reads the state the reward left behind, not the
  // callback itself.
  std::function<bool(HudGame&)> granted;
  std::vector<std::string> extraEvents;  // sent after the reward's own
};

// The speed-up bar sits on the HUD's own JiaSu object, which is not the pop-up TanChuang/JiaSu
// that refills it.
NewUI_B_ToJiaSu& speedUp(HudGame& g) { return *g.at("JiaSu")->getComponent<NewUI_B_ToJiaSu>(); }

// Double income needs no preparation, as a fresh game has none running. The speed-up bar is first
// lowered to 0.25, so that a fill of 1.0 can only come from the refill.
const AdPopup kAdPopups[] = {
    {"ShouYi", "double", ALLTanChuang::收益, [](HudGame&) {},
     [](HudGame& g) { return g.passengers().doubleIncomeLeft() > 0; }, {}},
    {"JiaSu", "Fillup", ALLTanChuang::补充加速,
     [](HudGame& g) { speedUp(g).tmpJinDuTiao->setFillAmount(0.25f); },
     [](HudGame& g) { return speedUp(g).fill() == 1.0f; }, {"gt_speed_up:lev=1"}},
};

struct Script {
  const char* name;
  // Off means that no advertisement is asked for and the reward is given at the press.
  bool switchOn;
  const char* sdk;  // "verify", "unverify", "error", or "late" (back pressed, then verified)
  bool granted;
  bool closesItself;
};

TEST(Popups, RewardedAdPopupsGrantThroughTheGate) {
  const Script scripts[] = {
      {"switch off", false, "", true, true},
      {"verified", true, "verify", true, true},
      {"not verified", true, "unverify", false, false},
      {"error", true, "error", false, false},
      {"granted after the player closed it", true, "late", true, false},
  };
  // The events of every run with the switch on, whatever the outcome; the reward's own events
  // follow only when it was granted.
  const std::vector<std::string> shown = {"gt_ad_button_click:lev=0", "gt_ad_show:lev=0", "<ad>"};
  for (const AdPopup& p : kAdPopups)
    for (const Script& s : scripts) {
      SCOPED_TRACE(std::string(p.popup) + ": " + s.name);
      HudGame game;
      launchWithButtons(game);
      GameMain::Ins->GuangGaoKaiGuan = s.switchOn;
      p.ready(game);
      std::string path = std::string("TanChuang/") + p.popup;
      router().GetrOut(p.id, nullptr, false);
      game.runSeconds(0.4);
      // Forgets the lock from the opening, so that a single true below means exactly one freeing.
      game.cameraEvents.clear();
      size_t mark = game.mark();
      ASSERT_EQ(game.press(path + "/MEShow/GoGuangGao"), "");
      // The player leaves while the advertisement is still running: the camera is freed by this
      // close, and the reward arriving later has no window left to shut.
      if (std::string(s.sdk) == "late") {
        ASSERT_EQ(game.press(path + "/MEShow/GoBick"), "");
        game.runSeconds(0.4);
        EXPECT_EQ(game.cameraEvents, std::vector<bool>{true});
      }
      // With the switch off no advertisement was started, so there is nothing to finish.
      if (s.switchOn) {
        std::string how = s.sdk;
        // An error does not end the script: the advertisement is still finished afterwards,
        // unverified, so the pop-up has to cope with both callbacks in a row.
        if (how == "error") game.sdk.deliverFromThread("onVideoError");
        game.finishAd(how == "verify" || how == "late");
      }
      // Enough for the result to arrive and for a scale-out, which takes no more than 0.35 s, to
      // end after it.
      game.runSeconds(0.9);
      EXPECT_EQ(p.granted(game), s.granted);
      std::vector<std::string> events;
      if (s.switchOn) {
        events = shown;
        if (s.granted) {
          events.push_back(std::string("gt_exad_show_end:") + p.rewardKey + "=0");
          events.insert(events.end(), p.extraEvents.begin(), p.extraEvents.end());
        }
      }
      EXPECT_EQ(game.eventsSince(mark), events);
      bool open = game.shown(path + "/MEShow");
      // The window stays only when nothing was granted and the player did not close it, which
      // leaves the "not verified" and "error" scripts.
      EXPECT_EQ(open, !s.granted && std::string(s.sdk) != "late");
      if (open) EXPECT_TRUE(game.interactable(path + "/MEShow/GoBick")) << "the back button still closes it";
      // The camera was freed once: by the pop-up's own close, never again by a late reward.
      EXPECT_EQ(game.cameraEvents, s.granted || std::string(s.sdk) == "late" ? std::vector<bool>{true} : std::vector<bool>{});
    }
}

// The number grows with each request and not with each reward: the refused first advertisement
// makes 1, so the verified second one reports lev=2 and the free refill lev=3.
TEST(Popups, EveryRequestedRefillCountsTowardsTheReportedNumber) {
  HudGame game;
  launchWithButtons(game);
  GameMain::Ins->GuangGaoKaiGuan = true;
  router().GetrOut(ALLTanChuang::补充加速, nullptr, false);
  game.runSeconds(0.4);
  ASSERT_EQ(game.press("TanChuang/JiaSu/MEShow/GoGuangGao"), "");
  game.finishAd(false);  // never granted, still counted
  game.runSeconds(0.6);
  ASSERT_EQ(game.press("TanChuang/JiaSu/MEShow/GoGuangGao"), "");
  // Taken after the press, so the click and show events are left out and only what the reward
  // sends is compared.
  size_t mark = game.mark();
  game.finishAd(true);
  game.runSeconds(0.6);
  EXPECT_EQ(game.eventsSince(mark), (std::vector<std::string>{"gt_exad_show_end:Fillup=0", "gt_speed_up:lev=2"}));

  // The tutorial's free refill shows its own button in place of the advertisement's and always
  // reports.
  router().GetrOut(ALLTanChuang::补充加速, nullptr, true);
  game.runSeconds(0.4);
  EXPECT_FALSE(game.shown("TanChuang/JiaSu/MEShow/GoGuangGao"));
  mark = game.mark();
  ASSERT_EQ(game.press("TanChuang/JiaSu/MEShow/OneXinShow"), "");
  EXPECT_EQ(game.eventsSince(mark), std::vector<std::string>{"gt_speed_up:lev=3"});
}

TEST(Popups, TheWealthyVisitorWalksInForTheAdOrIsSentAwayAndTheNextIsDue) {
  for (bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "accepted" : "declined");
    HudGame game;
    launchWithButtons(game);
    GameMain::Ins->GuangGaoKaiGuan = false;
    // Shortens the visitor's waiting time, so that he is there within the 1.2 s below.
    GameMain::Ins->tmpShowGG.dataArray[1].intervaltime = 1;
    game.passengers().GetOutTuHao();
    game.runSeconds(1.2);
    // Held apart from the passenger flow's own field, so the checks after the answer stay with
    // this visitor; the reference is tested again before it is used.
    engine::Ref<NPCgo_2D> visitor = game.passengers().tmpTuHao;
    ASSERT_TRUE(visitor);
    game.hud().B_TuHao->setActive(true);  // as the visitor's arrival shows it
    ASSERT_EQ(game.press("Left/B_TuHao"), "");
    EXPECT_FALSE(game.shown("Left/B_TuHao")) << "hidden at the press";
    game.runSeconds(0.4);
    // With advertisements switched off, accepting takes effect at the press, so both answers can
    // be checked straight away by the same lines.
    ASSERT_EQ(game.press(accept ? "TanChuang/TuHao/MEShow/GoGuangGao" : "TanChuang/TuHao/MEShow/GoBick"), "");
    ASSERT_TRUE(visitor);
    EXPECT_EQ(visitor->getComponent<engine::BoxCollider>(), nullptr) << "no longer tappable";
    // Declining has to start the timer just as accepting does, or no further wealthy visitor would
    // come.
    EXPECT_TRUE(game.passengers().wealthyPending()) << "the next visitor's timer runs";
    game.runSeconds(0.4);
    EXPECT_FALSE(game.shown("TanChuang/TuHao/MEShow"));
    EXPECT_FALSE(game.shown("Left/B_TuHao"));
  }
}

TEST(Popups, SettingsSwitchTheMusicAndAllSound) {
  HudGame game;
  launchWithButtons(game);
  auto& audio = game.world->service<engine::Audio>();
  ASSERT_EQ(game.press("Right/B_SheZhi"), "");
  // The switches are live at once, before the window has finished scaling in.
  EXPECT_TRUE(game.shown("TanChuang/SheZhi/MEShow/BAudioPlay"));
  EXPECT_TRUE(game.interactable("TanChuang/SheZhi/MEShow/BAudioPlay"));
  EXPECT_FALSE(game.interactable("TanChuang/SheZhi/MEShow/GoBick"));
  EXPECT_FALSE(game.shown("TanChuang/SheZhi/MEShow/BAudioStop"));
  game.runSeconds(0.4);
  // The buttons are named for the present state, not for what they do: pressing BAudioPlay turns
  // the music off and puts BAudioStop in its place.
  ASSERT_EQ(game.press("TanChuang/SheZhi/MEShow/BAudioPlay"), "");
  EXPECT_FALSE(game.hud().AudioCanPlay);
  EXPECT_TRUE(game.shown("TanChuang/SheZhi/MEShow/BAudioStop"));
  EXPECT_TRUE(game.shown("TanChuang/SheZhi/MEShow/CanShows"));
  ASSERT_EQ(game.press("TanChuang/SheZhi/MEShow/AllAudioPlay"), "");
  // All sound is a switch of its own, acting on the global volume, while the music is the HUD's
  // AudioCanPlay.
  EXPECT_EQ(audio.globalVolume(), 0.0f);
  EXPECT_TRUE(game.shown("TanChuang/SheZhi/MEShow/CanShows2"));
  ASSERT_EQ(game.press("TanChuang/SheZhi/MEShow/GoBick"), "");
  game.runSeconds(0.4);

  // Reopened, it shows what is set.
  ASSERT_EQ(game.press("Right/B_SheZhi"), "");
  game.runSeconds(0.4);
  // The window must take its buttons from the current settings when it opens, not from a default,
  // so both Stop buttons are expected here.
  EXPECT_TRUE(game.shown("TanChuang/SheZhi/MEShow/BAudioStop"));
  EXPECT_FALSE(game.shown("TanChuang/SheZhi/MEShow/BAudioPlay"));
  EXPECT_TRUE(game.shown("TanChuang/SheZhi/MEShow/AllAudioStop"));
  ASSERT_EQ(game.press("TanChuang/SheZhi/MEShow/BAudioStop"), "");
  ASSERT_EQ(game.press("TanChuang/SheZhi/MEShow/AllAudioStop"), "");
  EXPECT_TRUE(game.hud().AudioCanPlay);
  EXPECT_EQ(audio.globalVolume(), 1.0f);
  EXPECT_TRUE(game.shown("TanChuang/SheZhi/MEShow/BAudioPlay"));
  EXPECT_TRUE(game.shown("TanChuang/SheZhi/MEShow/AllAudioPlay"));
  EXPECT_FALSE(game.shown("TanChuang/SheZhi/MEShow/CanShows2"));

  // Neither is saved: the next launch plays the music.
  game.launch();
  EXPECT_TRUE(game.hud().AudioCanPlay);
}

TEST(Popups, TheStationPromotionHandsOutLeafletsOnlyWhenReadyAndSendsTheLargerBurstForAnAd) {
  HudGame game;
  launchWithButtons(game);
  // Fetched so that the test can set the countdown and the readiness itself instead of waiting for
  // them.
  auto& promotion = *game.at("TanChuang/CheZhan")->getComponent<NewUI_CheZhanXuChuan>();
  router().GetrOut(ALLTanChuang::车站宣传, nullptr, false);
  game.runSeconds(0.4);
  EXPECT_EQ(game.text("TanChuang/CheZhan/MEShow/TimeShow"), "0s");
  // The tap goes through, but with no leaflets ready it neither sends people nor closes the
  // window.
  ASSERT_EQ(game.press("TanChuang/CheZhan/MEShow/ChuanDan"), "");
  game.runSeconds(0.4);
  EXPECT_TRUE(game.shown("TanChuang/CheZhan/MEShow")) << "no leaflets yet";
  // What a countdown would set is shown in the frame it is set.
  promotion.setCountdown(12);
  EXPECT_EQ(game.text("TanChuang/CheZhan/MEShow/TimeShow"), "12s");
  promotion.setLeafletsReady(true);
  EXPECT_EQ(game.text("TanChuang/CheZhan/MEShow/TimeShow"), "计时结束");
  // A frame passes to make sure that a per-frame update does not write the seconds back over the
  // finished text.
  game.step();
  EXPECT_EQ(game.text("TanChuang/CheZhan/MEShow/TimeShow"), "计时结束");
  // The passenger flow may bring people in by itself, so the burst is measured from here and
  // compared as "at least".
  long long before = game.passengers().peopleSpawned;
  ASSERT_EQ(game.press("TanChuang/CheZhan/MEShow/ChuanDan"), "");
  // Readiness is used up within the press, so a second tap cannot hand out the same leaflets
  // again.
  EXPECT_FALSE(promotion.leafletsReady());
  EXPECT_EQ(game.text("TanChuang/CheZhan/MEShow/TimeShow"), "12s") << "handed out: the countdown again";
  game.runSeconds(2);
  EXPECT_GE(game.passengers().peopleSpawned - before, 10);
  EXPECT_FALSE(game.shown("TanChuang/CheZhan/MEShow"));

  GameMain::Ins->GuangGaoKaiGuan = true;
  router().GetrOut(ALLTanChuang::车站宣传, nullptr, false);
  game.runSeconds(0.4);
  size_t mark = game.mark();
  ASSERT_EQ(game.press("TanChuang/CheZhan/MEShow/GoGuangGao"), "");
  game.finishAd(true);
  // Counted before any further frame runs, so the whole burst falls after it; the advertisement's
  // is at least 20 people against 10 for the leaflets.
  before = game.passengers().peopleSpawned;
  game.runSeconds(3.5);
  // The window was opened without leaflets ready: the advertisement's burst does not depend on
  // them.
  EXPECT_EQ(game.eventsSince(mark), (std::vector<std::string>{"gt_ad_button_click:lev=0", "gt_ad_show:lev=0", "<ad>",
                                                              "gt_exad_show_end:propaganda=0"}));
  EXPECT_GE(game.passengers().peopleSpawned - before, 20);
  EXPECT_FALSE(game.shown("TanChuang/CheZhan/MEShow"));
}

}  // namespace
