// The advertising layer against the scripted network: each kind's load, play and close; load
// time-outs; reloads after a close; rules choosing the first loaded ad; cool-downs; chains of
// rules; results handed to the main thread when the network answers from another thread.
#include <gtest/gtest.h>

#include <thread>

#include "engine/log.h"
#include "framework/ads/ad_center.h"
#include "framework/ads/m_synchronization_context.h"
#include "tests/framework/ads_fixture.h"

namespace {

using namespace VURovev::AD;
using Result = AdWorld::Result;

// One ad of every kind on network 4, each under a rule of its own (rule id = ad id).
constexpr const char* kEveryKind = R"({
  "ADInfo": [ {"Id": 1, "ADMgrType": 4, "ADId": "rv"}, {"Id": 2, "ADMgrType": 4, "ADId": "iv"},
              {"Id": 3, "ADMgrType": 4, "ADId": "in"}, {"Id": 4, "ADMgrType": 4, "ADId": "na"},
              {"Id": 5, "ADMgrType": 4, "ADId": "ba"} ],
  "RuleInfo": [ {"Id": 1, "Ads": [1]}, {"Id": 2, "Ads": [2]}, {"Id": 3, "Ads": [3]},
                {"Id": 4, "Ads": [4]}, {"Id": 5, "Ads": [5]} ] })";

void everyKindTable(ScriptedAdNetwork& net) {
  net.table.Add(ADType::RewardedVideo, "rv");
  net.table.Add(ADType::InterstitialVideo, "iv");
  net.table.Add(ADType::Interstitial, "in");
  net.table.Add(ADType::Native, "na");
  net.table.Add(ADType::Banner, "ba");
}

TEST(AdCenter, RewardedVideoLoadsPlaysClosesAndReloads) {
  AdWorld w;
  everyKindTable(w.net);
  w.makeCenterWith(kEveryKind);
  ASSERT_EQ(w.center->rules().size(), 5u);
  // Making the ad objects starts their first loads.
  EXPECT_EQ(w.net.count("load", "rv"), 1u);

  w.center->Load(1);
  EXPECT_TRUE(w.loads.empty());  // still loading: one load at a time
  EXPECT_EQ(w.net.count("load", "rv"), 1u);
  w.net.finishLoad("rv");
  EXPECT_EQ(w.loads, (std::vector<Result>{{1, ""}}));

  w.center->Play(1);
  EXPECT_EQ(w.net.count("play", "rv"), 1u);
  w.net.show("rv");
  w.net.reward("rv");
  w.net.close("rv");
  EXPECT_EQ(w.plays, (std::vector<Result>{{1, ""}}));
  std::erase_if(w.stats, [](const std::string& s) { return s.find("+rv+") == std::string::npos; });
  EXPECT_EQ(w.stats, (std::vector<std::string>{"A--D--S+4+1+rv+0", "A--D--S+4+1+rv+1", "A--D--S+4+1+rv+2",
                                               "A--D--S+4+1+rv+3"}));

  // Half a second of game time after the close the ad loads its successor.
  w.runSeconds(0.4);
  EXPECT_EQ(w.net.count("load", "rv"), 1u);
  w.runSeconds(0.2);
  EXPECT_EQ(w.net.count("load", "rv"), 2u);
  EXPECT_EQ(w.stats.back(), "A--D--S+4+1+rv+0");

  // The reload waits for game time: it does not come while the game clock stands still.
  w.net.finishLoad("rv");
  w.center->Load(1);
  w.center->Play(1);
  w.net.close("rv");
  w.world->setTimeScale(0);
  w.runSeconds(5);
  EXPECT_EQ(w.net.count("load", "rv"), 2u);
  w.world->setTimeScale(1);
  w.runSeconds(1);
  EXPECT_EQ(w.net.count("load", "rv"), 3u);
}

TEST(AdCenter, EachKindReportsItsPlayAsItShouldEnd) {
  struct Case {
    const char* unit;
    int rule;
    std::vector<const char*> script;  // network reports after the play starts; "CLOSE" closes through the center
    std::vector<Result> results;
  };
  const std::vector<Case> cases = {
      {"rv", 1, {"show", "close"}, {{1, "no play complete"}}},
      {"rv", 1, {"show", "reward", "close"}, {{1, ""}}},
      {"rv", 1, {"fail"}, {{1, "ShowFail"}}},
      {"iv", 2, {"show", "close"}, {{2, ""}}},
      {"in", 3, {"show", "close"}, {{3, ""}}},
      {"in", 3, {"fail"}, {{3, "ShowFail"}}},
      // Banners and native ads report when shown and again when closed.
      {"ba", 5, {"show", "CLOSE"}, {{5, ""}, {5, ""}}},
      {"na", 4, {"show", "CLOSE"}, {{4, ""}, {4, ""}}},
      {"ba", 5, {"fail"}, {{5, "ShowFail"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.unit) + " " + std::to_string(c.script.size()));
    AdWorld w;
    everyKindTable(w.net);
    w.makeCenterWith(kEveryKind);
    w.net.finishLoad(c.unit);
    w.center->Load(c.rule);  // already loaded: success at once
    ASSERT_EQ(w.loads, (std::vector<Result>{{c.rule, ""}}));
    w.center->Play(c.rule);
    for (const char* s : c.script) {
      std::string step = s;
      if (step == "show") w.net.show(c.unit);
      if (step == "reward") w.net.reward(c.unit);
      if (step == "close") w.net.close(c.unit);
      if (step == "fail") w.net.showFail(c.unit);
      if (step == "CLOSE") w.center->Close(c.rule);
    }
    EXPECT_EQ(w.plays, c.results);
    EXPECT_FALSE(w.center->GetRule(c.rule)->Playing());
  }
}

TEST(AdCenter, ShownBannerLoadsItsSuccessorAndRefreshes) {
  AdWorld w;
  everyKindTable(w.net);
  w.makeCenterWith(kEveryKind);
  w.net.finishLoad("ba");
  w.center->Load(5);
  w.center->Play(5);
  w.net.show("ba");
  EXPECT_EQ(w.net.count("load", "ba"), 1u);
  w.step();  // the first frame after the show loads the next banner
  EXPECT_EQ(w.net.count("load", "ba"), 2u);
  w.net.finishLoad("ba");  // shown at once
  EXPECT_EQ(w.net.count("play", "ba"), 2u);
  w.runSeconds(9.5);
  EXPECT_EQ(w.net.count("load", "ba"), 2u);
  w.runSeconds(1);
  EXPECT_EQ(w.net.count("load", "ba"), 3u);
  // A failed refresh leaves the banner shown, and no further refresh is tried.
  w.net.finishLoad("ba", "no fill");
  w.runSeconds(30);
  EXPECT_EQ(w.net.count("load", "ba"), 3u);
  EXPECT_TRUE(w.center->ados()[4]->IsPlaying());
}

TEST(AdCenter, NetworkAnsweringAtOnceCountsEachStepInOrder) {
  AdWorld w;
  everyKindTable(w.net);
  w.net.autoLoad = "";
  w.net.autoShow = true;
  w.makeCenterWith(kEveryKind);
  w.center->Load(5);
  w.center->Play(5);
  EXPECT_EQ(w.plays, (std::vector<Result>{{5, ""}}));
  std::erase_if(w.stats, [](const std::string& s) { return s.find("+ba+") == std::string::npos; });
  EXPECT_EQ(w.stats, (std::vector<std::string>{"A--D--S+4+5+ba+0", "A--D--S+4+5+ba+1", "A--D--S+4+5+ba+2",
                                               "A--D--S+4+5+ba+3"}));
}

TEST(AdCenter, LoadThatNeverEndsTimesOutAndIsReported) {
  AdWorld w;
  everyKindTable(w.net);
  w.makeCenterWith(kEveryKind);
  w.center->Load(1);
  w.runSeconds(1);
  EXPECT_TRUE(w.loads.empty());
  w.clock.advance(600);
  w.step();
  EXPECT_EQ(w.loads, (std::vector<Result>{{1, ADBase::kLoadTimedOut}}));
  // The network's late answer changes nothing; a new Load starts a new load.
  w.net.finishLoad("rv");
  EXPECT_EQ(w.loads.size(), 1u);
  EXPECT_FALSE(w.center->ados()[0]->CanPlay());
  w.center->Load(1);
  EXPECT_EQ(w.net.count("load", "rv"), 2u);
  w.net.finishLoad("rv");
  EXPECT_EQ(w.loads.back(), (Result{1, ""}));
}

TEST(AdCenter, TimedOutAdIsCountedSoTheRuleStillAnswers) {
  AdWorld w;
  w.net.table.Add(ADType::RewardedVideo, "a");
  w.net.table.Add(ADType::RewardedVideo, "b");
  w.makeCenterWith(R"({"ADInfo": [{"Id": 1, "ADMgrType": 4, "ADId": "a"}, {"Id": 2, "ADMgrType": 4, "ADId": "b"}],
                      "RuleInfo": [{"Id": 9, "Ads": [1, 2]}]})");
  w.center->Load(9);
  w.net.finishLoad("a", "no fill");
  EXPECT_TRUE(w.loads.empty());  // waits for b
  w.clock.advance(601);
  w.step();
  EXPECT_EQ(w.loads, (std::vector<Result>{{9, ADBase::kLoadTimedOut}}));
}

TEST(AdRule, ChoosesTheFirstLoadedAdAndIgnoresLaterResults) {
  AdWorld w;
  for (const char* u : {"a", "b", "c"}) w.net.table.Add(ADType::Interstitial, u);
  w.makeCenterWith(R"({"ADInfo": [{"Id": 1, "ADMgrType": 4, "ADId": "a"}, {"Id": 2, "ADMgrType": 4, "ADId": "b"},
                                  {"Id": 3, "ADMgrType": 4, "ADId": "c"}],
                      "RuleInfo": [{"Id": 7, "Ads": [1, 2, 3]}]})");
  w.net.finishLoad("b");  // b is loaded before the rule is asked
  w.center->Load(7);
  EXPECT_EQ(w.loads, (std::vector<Result>{{7, ""}}));
  EXPECT_EQ(w.center->GetRule(7)->Current()->ADId(), "b");
  w.net.finishLoad("a");
  w.net.finishLoad("c", "no fill");
  EXPECT_EQ(w.loads.size(), 1u);
  EXPECT_EQ(w.center->GetRule(7)->Current()->ADId(), "b");
  w.center->Play(7);
  EXPECT_EQ(w.net.count("play", "b"), 1u);
  EXPECT_EQ(w.net.count("play", "a"), 0u);
}

TEST(AdRule, ReportsOnceAfterEveryAdFailed) {
  AdWorld w;
  for (const char* u : {"a", "b"}) w.net.table.Add(ADType::Interstitial, u);
  w.makeCenterWith(R"({"ADInfo": [{"Id": 1, "ADMgrType": 4, "ADId": "a"}, {"Id": 2, "ADMgrType": 4, "ADId": "b"}],
                      "RuleInfo": [{"Id": 7, "Ads": [1, 2], "PlayDur": 0}]})");
  w.center->Load(7);
  w.net.finishLoad("a", "first");
  EXPECT_TRUE(w.loads.empty());
  w.net.finishLoad("b", "second");
  EXPECT_EQ(w.loads, (std::vector<Result>{{7, "second"}}));
  w.center->Play(7);
  EXPECT_EQ(w.plays, (std::vector<Result>{{7, "ADRule no load"}}));
}

TEST(AdRule, CoolDownRefusesASecondPlayEvenAfterTheFirstEnded) {
  AdWorld w;
  w.net.table.Add(ADType::Interstitial, "a");
  w.net.autoLoad = "";
  w.makeCenterWith(R"({"ADInfo": [{"Id": 1, "ADMgrType": 4, "ADId": "a"}],
                      "RuleInfo": [{"Id": 3, "Ads": [1], "PlayDur": 30}]})");
  w.center->Load(3);
  w.center->Play(3);
  w.net.show("a");
  w.net.close("a");
  w.runSeconds(1);  // reloaded meanwhile
  w.center->Load(3);
  w.center->Play(3);
  EXPECT_EQ(w.plays, (std::vector<Result>{{3, ""}, {3, "ADRule In CD"}}));
  w.runSeconds(30);
  w.center->Play(3);
  EXPECT_EQ(w.net.count("play", "a"), 2u);
}

TEST(AdRule, AnAdThatLostItsLoadIsReportedInsteadOfPlayingSilently) {
  AdWorld w;
  w.net.table.Add(ADType::RewardedVideo, "a");
  w.makeCenterWith(R"({"ADInfo": [{"Id": 1, "ADMgrType": 4, "ADId": "a"}], "RuleInfo": [{"Id": 3, "Ads": [1]}]})");
  w.net.finishLoad("a");
  w.center->Load(3);
  ASSERT_EQ(w.loads, (std::vector<Result>{{3, ""}}));
  // The center's wrappers are unloaded; the manager unloads the ad in its next update.
  w.center->Clear();
  w.step();
  w.center->Play(3);
  EXPECT_EQ(w.plays, (std::vector<Result>{{3, "ADRule no load"}}));
  EXPECT_EQ(w.net.count("play", "a"), 0u);
  EXPECT_FALSE(w.center->GetRule(3)->Playing());
}

TEST(AdRule, SharedAdReportsOnlyToTheRuleMadeLast) {
  AdWorld w;
  w.net.table.Add(ADType::Interstitial, "a");
  w.makeCenterWith(R"({"ADInfo": [{"Id": 1, "ADMgrType": 4, "ADId": "a"}],
                      "RuleInfo": [{"Id": 1, "Ads": [1]}, {"Id": 2, "Ads": [1]}]})");
  w.center->Load(1);
  w.center->Load(2);
  w.net.finishLoad("a");
  EXPECT_EQ(w.loads, (std::vector<Result>{{2, ""}}));
}

TEST(AdPlayHelper, PlaysTheChainInOrderAndSkipsRefusedFollowUps) {
  AdWorld w;
  for (const char* u : {"m", "f1", "f2"}) w.net.table.Add(ADType::Interstitial, u);
  w.net.autoLoad = "";
  w.makeCenterWith(R"({"ADInfo": [{"Id": 1, "ADMgrType": 4, "ADId": "m"}, {"Id": 2, "ADMgrType": 4, "ADId": "f1"},
                                  {"Id": 3, "ADMgrType": 4, "ADId": "f2"}],
                      "RuleInfo": [{"Id": 10, "Ads": [1]}, {"Id": 11, "Ads": [2]}, {"Id": 12, "Ads": [3]}]})");
  ADPlayHelper helper(*w.center, {10, 11, 12});
  std::vector<std::string> onLoad, onPlay;
  helper.OnLoad = [&](const std::string& e) { onLoad.push_back(e); };
  helper.OnPlay = [&](const std::string& e) {
    onPlay.push_back(e);
    EXPECT_FALSE(helper.Attached());
  };
  helper.OnCheck = [](int index) { return index != 1; };
  helper.Load();
  EXPECT_EQ(onLoad, (std::vector<std::string>{""}));  // only the main rule's load counts
  helper.Play();
  w.net.show("m");
  w.net.close("m");
  EXPECT_EQ(w.net.count("play", "f1"), 0u);
  EXPECT_EQ(w.net.count("play", "f2"), 1u);
  EXPECT_TRUE(onPlay.empty());
  w.net.showFail("f2", "oops");  // a follow-up's error does not change the chain's result
  EXPECT_EQ(onPlay, (std::vector<std::string>{""}));
  EXPECT_FALSE(helper.Attached());
}

TEST(AdPlayHelper, MainRuleLoadErrorDetachesBeforeTellingTheCaller) {
  AdWorld w;
  w.net.table.Add(ADType::Interstitial, "m");
  w.net.autoLoad = "no fill";
  w.makeCenterWith(R"({"ADInfo": [{"Id": 1, "ADMgrType": 4, "ADId": "m"}], "RuleInfo": [{"Id": 10, "Ads": [1]}]})");
  ADPlayHelper helper(*w.center, {10, 11});
  bool attachedWhenTold = true;
  std::string got;
  helper.OnLoad = [&](const std::string& e) {
    got = e;
    attachedWhenTold = helper.Attached();
  };
  helper.Load();  // rule 11 does not exist: its "no rule" is not the main rule's
  EXPECT_EQ(got, "no fill");
  EXPECT_FALSE(attachedWhenTold);
  // The center's own handlers are still in place.
  EXPECT_EQ(w.loads, (std::vector<Result>{{10, "no fill"}, {11, "no rule"}}));

  // A helper that outlives its center does nothing.
  auto late = std::make_unique<ADPlayHelper>(*w.center, std::vector<int>{10});
  late->Load();
  w.center.reset();
  late->Play();
  late.reset();
}

TEST(AdCenter, ResultsFromAnotherThreadArriveOnTheMainThread) {
  AdWorld w;
  everyKindTable(w.net);
  w.makeCenterWith(kEveryKind);
  std::thread([&] { w.net.finishLoad("rv"); }).join();
  w.center->Load(1);
  EXPECT_TRUE(w.loads.empty());  // the network's answer waits for the main thread
  w.step();
  // Queued answers run at the start of the manager's update; the waiting rule hears of it there.
  EXPECT_TRUE(w.center->ados()[0]->CanPlay());
  ASSERT_EQ(w.loads, (std::vector<Result>{{1, ""}}));
  w.center->Play(1);
  std::thread([&] {
    w.net.show("rv");
    w.net.reward("rv");
    w.net.close("rv");
  }).join();
  EXPECT_TRUE(w.plays.empty());
  w.step();
  EXPECT_EQ(w.plays, (std::vector<Result>{{1, ""}}));
  EXPECT_EQ(w.resultThreads, (std::vector<std::thread::id>{std::this_thread::get_id()}));
}

TEST(AdCenter, UnknownRuleAndEmptyConfiguration) {
  AdWorld w;
  w.makeCenter();
  // No local asset: an empty configuration becomes current, and every rule is unknown.
  w.center->Play(7);
  ASSERT_TRUE(w.center->m_cfg().has_value());
  EXPECT_EQ(w.plays, (std::vector<Result>{{7, "no rule"}}));
  w.center->Load(7);
  EXPECT_EQ(w.loads, (std::vector<Result>{{7, "no rule"}}));
  w.center->Close(7);
  // A rule of ids that no ad entry defines is not made.
  w.makeCenterWith(R"({"RuleInfo": [{"Id": 1, "Ads": [5]}, {"Id": 2}]})");
  EXPECT_TRUE(w.center->rules().empty());
}

TEST(AdCenter, ReloadKeepsNamedAdsDropsNetworksAndRebuildsRules) {
  AdWorld w;
  ScriptedAdNetwork other(ADMgrType::Mintegral);
  other.table.Add(ADType::Banner, "x");
  w.net.table.Add(ADType::Interstitial, "a");
  w.net.table.Add(ADType::Interstitial, "b");
  w.makeCenterWith(R"({"ADInfo": [{"Id": 1, "ADMgrType": 4, "ADId": "a"}, {"Id": 2, "ADMgrType": 4, "ADId": "b"},
                                  {"Id": 3, "ADMgrType": 2, "ADId": "x"}],
                      "RuleInfo": [{"Id": 1, "Ads": [1, 3]}]})");
  ASSERT_EQ(w.center->ADMgrs().size(), 2u);
  auto keptAd = w.center->GetADOByADId("a")->ADPlayer;
  std::vector<std::string> problems;
  auto second = ADCenterConfig::Parse(R"({"ADInfo": [{"Id": 5, "ADMgrType": 4, "ADId": "a"}],
                                          "RuleInfo": [{"Id": 2, "Ads": [5]}]})", "second", problems);
  w.center->LoadCfg(*second);
  EXPECT_EQ(w.center->ADMgrs().size(), 1u);  // network 2 cleared and dropped
  ASSERT_EQ(w.center->ados().size(), 1u);
  EXPECT_EQ(w.center->ados()[0]->Id, 5);
  EXPECT_EQ(w.center->ados()[0]->ADPlayer, keptAd);  // same ad object, new id
  EXPECT_EQ(w.center->GetRule(1), nullptr);
  ASSERT_NE(w.center->GetRule(2), nullptr);
  // The dropped wrapper's ad ("b") is unloaded in the manager's next update.
  auto dropped = w.net.ad("b");
  ASSERT_TRUE(dropped);
  EXPECT_TRUE(dropped->MarkedForUnload());
  w.step();
  EXPECT_FALSE(w.net.ad("b"));
  EXPECT_EQ(w.center->ADMgrs()[0]->Items().size(), 1u);
}

TEST(MSynchronizationContext, RunsAtOnceOnItsThreadAndQueuesOtherThreads) {
  MSynchronizationContext ctx;
  std::vector<int> ran;
  ctx.Post([&] { ran.push_back(1); });
  EXPECT_EQ(ran, (std::vector<int>{1}));
  std::thread([&] { ctx.Post([&] { ran.push_back(2); }); }).join();
  EXPECT_EQ(ran.size(), 1u);
  ctx.Update();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));

  // Clearing from inside running work drops only what has not started.
  std::thread([&] {
    ctx.Post([&] {
      ran.push_back(3);
      ctx.Clear();
      ran.push_back(4);  // the running work goes on
    });
    ctx.Post([&] { ran.push_back(5); });
  }).join();
  ctx.Update();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));

  // A queue made on another thread takes that thread as its main thread.
  std::unique_ptr<MSynchronizationContext> made;
  std::thread([&] { made = std::make_unique<MSynchronizationContext>(); }).join();
  EXPECT_FALSE(made->IsMainThread());
  made->Post([&] { ran.push_back(6); });
  EXPECT_EQ(ran.size(), 4u);
  made->Update();
  EXPECT_EQ(ran.back(), 6);
}

}  // namespace
