// The rewarded-ad gate as the features use it, scripted callback by callback.
#include <gtest/gtest.h>

#include "core/RewardedAdGate.h"
#include "game/game_world.h"
#include "support/sdk_events.h"

namespace {

// The analytics events sent since the fixture's mark, as "name:key=value".
std::vector<std::string> eventsSince(const engine::FakePublisherSdk& sdk, size_t from) {
  return test_support::analyticsSince(sdk, from);
}

// Rows fill these fields by position, so the order of the members must match the table below.
struct Script {
  const char* name;
  bool switchOn;
  // Callbacks, by method; "tick" runs a frame, "request" asks for the ad.
  std::vector<std::string> steps;
  int grantsExpected;
  std::vector<std::string> events;
};

TEST(RewardedAdGate, ScriptsOfCallbacks) {
  const std::vector<std::string> shown = {"gt_ad_button_click:lev=0", "gt_ad_show:lev=0", "<ad>"};
  // Works on a copy, so the shared prefix stays as it is for the rows that expect it alone.
  auto with = [&](std::vector<std::string> tail) {
    auto v = shown;
    v.insert(v.end(), tail.begin(), tail.end());
    return v;
  };
  // In "late verification" the ad has already closed unverified, so the verify and second close
  // that follow pay nothing: 0 grants and no end event. In "second close" one verification pays
  // once, however many closes and waits come after it.
  const Script scripts[] = {
      {"switch off", false, {"request"}, 1, {}},
      {"verified then closed", true, {"request", "verify", "close", "half"}, 1, with({"gt_exad_show_end:double=0"})},
      {"not verified", true, {"request", "unverify", "close", "half"}, 0, shown},
      {"error", true, {"request", "error", "verify", "close", "half"}, 0, shown},
      {"late verification", true, {"request", "close", "verify", "close", "half"}, 0, shown},
      {"second close", true, {"request", "verify", "close", "close", "half", "half"}, 1,
       with({"gt_exad_show_end:double=0"})},
  };
  for (const Script& s : scripts) {
    // A new game for each row, with its own SDK log and preferences, keeps one script's state out
    // of the next.
    ShippedSceneWorld game;
    game.launch();
    GameMain::Ins->GuangGaoKaiGuan = s.switchOn;
    // Taken after the launch, so calls made during start-up do not count among the row's events.
    size_t mark = game.sdk.calls().size();
    int grants = 0;
    for (const std::string& step : s.steps) {
      if (step == "request") {
        RequestRewardedAd({"double"}, [&] { ++grants; });
      } else if (step == "verify" || step == "unverify") {
        game.sdk.deliverFromThread("onRewardVerify", step == "verify", 1.0f, std::string("coin"));
        game.step();
      } else if (step == "close") {
        game.sdk.deliverFromThread("onRewardedAdClosed");
        game.step();
        EXPECT_EQ(grants, s.switchOn ? 0 : 1) << s.name << ": nothing is paid at the close itself";
      } else if (step == "error") {
        game.sdk.deliverFromThread("onVideoError");
        game.step();
      } else if (step == "half") {
        // Runs 30 frames (0.5 * 60, rounded), enough for the delayed grant to arrive.
        game.runSeconds(0.5);
      }
    }
    EXPECT_EQ(grants, s.grantsExpected) << s.name;
    EXPECT_EQ(eventsSince(game.sdk, mark), s.events) << s.name;
    if (!s.switchOn) EXPECT_EQ(game.sdk.count("showReardAd"), 0u) << s.name;
  }
}

// Covers requests that overlap: one replaced before its ad closes, and one made while an earlier
// grant is still waiting.
TEST(RewardedAdGate, TheGrantPaysTheAdThatClosedNotALaterRequest) {
  ShippedSceneWorld game;
  game.launch();
  GameMain::Ins->GuangGaoKaiGuan = true;
  std::vector<std::string> paid;
  RequestRewardedAd({"box"}, [&] { paid.push_back("first"); });
  RequestRewardedAd({"luckdraw"}, [&] { paid.push_back("second"); });  // only the newest can pay
  game.sdk.deliverFromThread("onRewardVerify", true, 1.0f, std::string("coin"));
  game.sdk.deliverFromThread("onRewardedAdClosed");
  game.step();
  RequestRewardedAd({"double"}, [&] { paid.push_back("third"); });  // asked for during the wait
  game.runSeconds(0.5);
  EXPECT_EQ(paid, std::vector<std::string>{"second"});
  // The second ad's verification must not carry over to this one.
  game.sdk.deliverFromThread("onRewardedAdClosed");  // the third ad closes unverified
  // Twice the grant's delay, so a payment wrongly queued by this close would show up in the list.
  game.runSeconds(1);
  EXPECT_EQ(paid, std::vector<std::string>{"second"});
}

}  // namespace
