// The ad rule configuration: fetched from its addresses on a local server, the local asset when
// the addresses fail, broken entries and missing network classes reported and passed over.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/log.h"
#include "framework/ads/ad_center.h"
#include "framework/ads/ad_types.h"
#include "support/loopback_server.h"
#include "tests/framework/ads_fixture.h"

namespace {

using namespace VURovev::AD;
using namespace std::chrono_literals;
using test_support::LoopbackServer;

// Both configurations define ad 1 but differ in rule id, 21 here and 11 in the local one, so
// looking up a rule tells which source was used.
constexpr const char* kServed = R"({"ADInfo": [{"Id": 1, "ADMgrType": 4, "ADId": "served"}],
                                     "RuleInfo": [{"Id": 21, "Ads": [1], "PlayDur": 5}]})";
constexpr const char* kLocal = R"({"ADInfo": [{"Id": 1, "ADMgrType": 4, "ADId": "local"}],
                                    "RuleInfo": [{"Id": 11, "Ads": [1]}]})";

// Steps until the center has no request in flight.
void settle(AdWorld& w) {
  // The deadline is in real time because the requests go to a real server on this machine, while
  // step() advances the hand-driven game clock. The short sleep gives the server time to answer.
  auto until = std::chrono::steady_clock::now() + 10s;
  while (w.center->Downloading() && std::chrono::steady_clock::now() < until) {
    w.step();
    std::this_thread::sleep_for(2ms);
  }
  // A failed ASSERT leaves this helper but not the test that called it, which goes on with the
  // failure recorded.
  ASSERT_FALSE(w.center->Downloading());
}

TEST(AdConfig, ParsesEveryMemberAndKeepsDefaultsForMissingOnes) {
  std::vector<std::string> problems;
  // The members stand in mixed order and RuleInfo comes before ADInfo, so parsing must go by name
  // and not by place.
  auto cfg = ADCenterConfig::Parse(R"({"RuleInfo": [{"Ads": [3, 1], "PlayDur": 2.5, "Id": 4}, {"Id": 5}],
                                       "ADInfo": [{"ADId": "u"}]})", "cfg", problems);
  ASSERT_TRUE(cfg);
  EXPECT_TRUE(problems.empty());
  ASSERT_EQ(cfg->RuleInfo->size(), 2u);
  EXPECT_EQ((*cfg->RuleInfo)[0].Ads, (std::vector<int32_t>{3, 1}));
  EXPECT_FLOAT_EQ((*cfg->RuleInfo)[0].PlayDur, 2.5f);
  EXPECT_TRUE((*cfg->RuleInfo)[1].Ads.empty());
  EXPECT_EQ((*cfg->ADInfo)[0].Id, 0);
  EXPECT_EQ((*cfg->ADInfo)[0].ADMgrType, 0);
  ADCenterConfig shared;
  shared.SetValue(*cfg);
  // Equal pointers show that SetValue shares the lists and does not copy them: a change made
  // through one configuration is seen in the other.
  EXPECT_EQ(shared.ADInfo.get(), cfg->ADInfo.get());

  // `fragment` must occur in the first problem reported; `ads` and `rules` count the entries that
  // survive, and are compared when Parse returns a configuration.
  struct Bad {
    const char* text;
    const char* fragment;
    size_t ads, rules;
  };
  // A fault in the text or in a list's type costs the whole text or list, while a fault in an
  // entry costs that entry: with ids "x" and 2, one ad remains. 1e400 is beyond the range of a
  // double, so the JSON parser itself rejects it.
  const std::vector<Bad> bad = {
      {"[1, 2]", "must be a JSON object", 0, 0},
      {"{\"ADInfo\": [", "not valid JSON", 0, 0},
      {R"({"RuleInfo": [{"Id": 1, "PlayDur": 1e400}]})", "not valid JSON", 0, 0},
      {R"({"ADInfo": [{"Id": "x"}, {"Id": 2}]})", "ADInfo[0]: \"Id\"", 1, 0},
      {R"({"ADInfo": [{"Id": 1, "ADId": 5}]})", "ADInfo[0]: \"ADId\"", 0, 0},
      {R"({"ADInfo": [7]})", "ADInfo[0]: must be an object", 0, 0},
      {R"({"RuleInfo": [{"Id": 1, "Ads": [1, "2"]}, {"Id": 2, "Ads": [1]}]})", "RuleInfo[0]: \"Ads\"", 0, 1},
      {R"({"RuleInfo": [{"Id": 1, "PlayDur": -1}]})", "\"PlayDur\"", 0, 0},
      {R"({"RuleInfo": {"Id": 1}})", "\"RuleInfo\" must be a list", 0, 0},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.text);
    // The vector is shared by the rows, and problems[0] has to belong to the current one.
    problems.clear();
    auto c = ADCenterConfig::Parse(b.text, "where.json", problems);
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems[0].find("where.json"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find(b.fragment), std::string::npos) << problems[0];
    if (c) {
      // Both lists are read even when the text names just one, so a returned configuration must
      // hold an empty list, not a null, for the absent one.
      EXPECT_EQ(c->ADInfo->size(), b.ads);
      EXPECT_EQ(c->RuleInfo->size(), b.rules);
    }
  }
}

TEST(AdConfig, UnitTableGivesKindsAndTheLastKindWins) {
  std::vector<std::string> problems;
  auto table = ADConfigAsset::FromJson(nlohmann::json::parse(R"({"Interstitial": ["u", "v"], "Banner": ["u"],
                                                                 "Video": ["w"], "Native": ["n", 3]})"),
                                       "T", problems);
  EXPECT_EQ(problems.size(), 2u);  // "Video" is no kind; 3 is no unit id
  ASSERT_NE(table.GetADInfo(ADType::Interstitial), nullptr);
  EXPECT_EQ(table.GetADInfo(ADType::RewardedVideo), nullptr);
  EXPECT_EQ(table.GetADInfo(ADType::Native)->size(), 1u);

  AdWorld w;
  w.net.table = table;
  w.makeCenterWith(R"({"ADInfo": [{"Id": 1, "ADMgrType": 4, "ADId": "u"}, {"Id": 2, "ADMgrType": 4, "ADId": "none"}]})");
  ASSERT_EQ(w.center->ADMgrs().size(), 1u);
  // "u" is listed under two kinds. nlohmann::json sorts object keys while parsing, so Banner does
  // not win through its later place in the text.
  EXPECT_EQ(w.center->ADMgrs()[0]->GetADType("u"), ADType::Banner);
  EXPECT_EQ(w.center->ADMgrs()[0]->GetADType("v"), ADType::Interstitial);
  ASSERT_EQ(w.center->ados().size(), 1u);  // "none" has no kind and is skipped
}

TEST(AdConfig, CreatBindsFreeEntriesUntilTheyAreUnloaded) {
  AdWorld w;
  w.net.table.Add(ADType::RewardedVideo, "r1");
  w.net.table.Add(ADType::RewardedVideo, "r2");
  // The fixture's scripted network stands for TopOn, so Creat has nothing to make for this type
  // and returns null.
  EXPECT_EQ(ADMgr::Creat(ADMgrType::Applove), nullptr);  // no such network class
  auto mgr = ADMgr::Creat(ADMgrType::TopOn);
  ASSERT_TRUE(mgr);
  // Two calls with the same arguments give two units, in table order, because a bound unit is
  // passed over. With r1 and r2 both taken, a third call returns null, just as it does for a kind
  // without units.
  auto first = mgr->CreatAD(ADType::RewardedVideo, "");
  auto second = mgr->CreatAD(ADType::RewardedVideo, "");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->Id(), "r1");
  EXPECT_EQ(second->Id(), "r2");
  EXPECT_EQ(mgr->CreatAD(ADType::RewardedVideo, ""), nullptr);
  EXPECT_EQ(mgr->CreatAD(ADType::Banner, ""), nullptr);
  first->Unload();
  // Unload by itself does not free the unit; the manager drops the entry in its update. After that
  // r2 is the one item left and r1 can be bound again.
  mgr->OnUpdate();
  EXPECT_EQ(mgr->Items().size(), 1u);
  auto third = mgr->CreatAD(ADType::RewardedVideo, "r1");
  ASSERT_TRUE(third);
  EXPECT_EQ(third->Id(), "r1");
}

TEST(AdConfig, FetchedFromTheFirstAddressThatAnswers) {
  LoopbackServer server;
  server.get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
  server.get("/Config/1/1/ADRuleCfg_Android.json",
             [](const httplib::Request&, httplib::Response& res) { res.set_content(kServed, "application/json"); });
  AdWorld w;
  w.net.table.Add(ADType::RewardedVideo, "served");
  // The local unit is known to the network too. Otherwise its ad would be skipped and rule 11
  // never made, and the missing rule below would prove nothing about the source.
  w.net.table.Add(ADType::RewardedVideo, "local");
  w.writeLocalConfig(kLocal);
  w.makeCenter(std::vector<std::string>{server.url("/broken"), server.url("/Config/1/1/ADRuleCfg_Android.json")});
  settle(w);
  ASSERT_TRUE(w.center->m_cfg());
  EXPECT_NE(w.center->GetRule(21), nullptr);
  EXPECT_EQ(w.center->GetRule(11), nullptr);
  // One request for each address: the failed one is not tried again, and index 1 is the address
  // that answered.
  EXPECT_EQ(server.receivedCount(), 2u);
  EXPECT_EQ(server.received()[1].method, "GET");
}

TEST(AdConfig, LocalAssetWhenEveryAddressFailsAndLaterDownloadsReplaceIt) {
  LoopbackServer server;
  server.get("/a", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
  // This address answers with success, so it fails later than /a does: at parsing, not at the
  // status.
  server.get("/b", [](const httplib::Request&, httplib::Response& res) { res.set_content("not json", "text/plain"); });
  AdWorld w;
  w.net.table.Add(ADType::RewardedVideo, "local");
  w.writeLocalConfig(kLocal);
  // The capture has to exist before the center, whose downloads write the message checked below.
  engine::LogCapture log;
  w.makeCenter(std::vector<std::string>{server.url("/a"), server.url("/b")});
  settle(w);
  EXPECT_FALSE(w.center->m_cfg());  // nothing usable arrived; the local asset waits for the first use
  EXPECT_TRUE(log.contains(server.url("/b")));  // the unreadable body is reported, naming where it came from
  // This first use reads the local asset and makes its ad, which starts loading. The scripted
  // network answers when told to, so the result is recorded after finishLoad.
  w.center->Load(11);
  ASSERT_NE(w.center->GetRule(11), nullptr);
  w.net.finishLoad("local");
  EXPECT_EQ(w.loads, (std::vector<AdWorld::Result>{{11, ""}}));
  EXPECT_EQ(server.receivedCount(), 2u);  // each address tried once
}

TEST(AdConfig, BrokenEntriesAndMissingNetworkClassesAreSkippedAlone) {
  AdWorld w;
  w.net.table.Add(ADType::Interstitial, "a");
  w.net.table.Add(ADType::Interstitial, "b");
  w.writeLocalConfig(R"({"ADInfo": [{"Id": 1, "ADMgrType": 4, "ADId": "a"},
                                    {"Id": "two", "ADMgrType": 4, "ADId": "b"},
                                    {"Id": 3, "ADMgrType": 11, "ADId": "c"},
                                    {"Id": 4, "ADMgrType": 4, "ADId": "b"}],
                         "RuleInfo": [{"Id": 1, "Ads": [1]}, {"Id": 2, "Ads": [3, 4]}, {"Id": 3, "Ads": "x"}]})");
  engine::LogCapture log;
  w.makeCenter();
  // No addresses were given, so this Load is what brings in the local asset and causes the
  // messages checked next.
  w.center->Load(2);
  // Messages name the asset and count entries from zero: ADInfo[1] is the entry with the id "two",
  // and RuleInfo[2] is the rule with Id 3.
  EXPECT_TRUE(log.contains("ADRuleCfg_Android: ADInfo[1]: \"Id\""));
  EXPECT_TRUE(log.contains("VURovev.AD.ADMgr_Applove"));
  EXPECT_TRUE(log.contains("RuleInfo[2]"));
  EXPECT_EQ(w.center->ados().size(), 2u);  // a and b (as id 4); the entry after the missing class still loads
  ASSERT_NE(w.center->GetRule(2), nullptr);
  // The rule names ads 3 and 4. Ad 3 was never made for want of its network class, so the rule is
  // built with ad 4 alone.
  EXPECT_EQ(w.center->GetRule(2)->Ads.size(), 1u);
  EXPECT_NE(w.center->GetRule(1), nullptr);
  EXPECT_EQ(w.center->GetRule(3), nullptr);
}

TEST(AdConfig, NoAddressesMeansNoRequestAndNoWork) {
  AdWorld w;
  w.makeCenter();
  // Frames alone do not bring in a configuration: without addresses it waits for a call that needs
  // a rule, and none is made here.
  w.step(10);
  EXPECT_FALSE(w.center->m_cfg());
  EXPECT_TRUE(w.center->ADMgrs().empty());
  EXPECT_TRUE(w.stats.empty());
}

TEST(AdConfig, SameIdTwiceKeepsTheFirstForRules) {
  AdWorld w;
  w.net.table.Add(ADType::Interstitial, "a");
  w.net.table.Add(ADType::Interstitial, "b");
  w.makeCenterWith(R"({"ADInfo": [{"Id": 1, "ADMgrType": 4, "ADId": "a"}, {"Id": 1, "ADMgrType": 4, "ADId": "b"}],
                      "RuleInfo": [{"Id": 1, "Ads": [1]}]})");
  // Both entries become ad objects despite the shared id. The rule's lookup by id stops at the
  // first, so "b" exists but belongs to no rule.
  EXPECT_EQ(w.center->ados().size(), 2u);
  EXPECT_EQ(w.center->GetRule(1)->Ads[0]->ADId(), "a");
}

}  // namespace
