// Coins and the ATM: a tap collects every coin close by as one flight whose gold arrives a
// second later; the thief loses a coin to a tap; the ATM fills to its ceiling, also across the
// time away, and draws its balance in digits.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include <thread>

#include "core/NetTime.h"
#include "core/StoredTime.h"
#include "support/loopback_server.h"
#include "engine/collider.h"
#include "engine/template.h"
#include "hall/ATMData.h"
#include "hall/CoinCollector.h"
#include "hall/HallFacts.h"
#include "hall/ShopRoom.h"
#include "hall_world.h"

namespace {

using hall_test::HallWorld;

OutMoney& coinAt(HallWorld& h, engine::Vec3 at, int value, int floor = 1) {
  engine::GameObject* o = engine::instantiate("Hall/Money", &h.root->gameObject());
  o->transform().setPosition(at);
  OutMoney& m = *o->getComponent<OutMoney>();
  m.MeNumber = value;
  m.OutLouID = floor;
  h.manager().tmpAllMoney.push_back(&m);
  return m;
}

struct Flight {
  int amount;
  bool quiet;
};

TEST(Coins, ATapCollectsEveryCoinCloserThanTheRadiusAsOneLabelledFlight) {
  HallWorld h;  // GetMoney 0.5
  h.step();
  std::vector<Flight> flights;
  Subscriptions subscriptions;
  subscriptions.add(h.world->service<HallFacts>().coinCollected,
                    [&](engine::Vec3, int amount, bool quiet) { flights.push_back({amount, quiet}); });
  OutMoney& tapped = coinAt(h, {0, 0, 0}, 10);
  coinAt(h, {0.2f, 0, 0}, 11);
  coinAt(h, {0, 0.3f, 0}, 12);
  coinAt(h, {-0.49f, 0, 0}, 13);
  OutMoney& edge = coinAt(h, {0.5f, 0, 0}, 100);  // exactly the radius away: stays
  OutMoney& far = coinAt(h, {3, 0, 0}, 1000);
  tapped.CanADD();
  tapped.CanADD();  // a second tap in the same frame collects nothing more
  ASSERT_EQ(flights.size(), 4u);
  EXPECT_EQ(flights[0].amount + flights[1].amount + flights[2].amount + flights[3].amount, 46);
  int labelled = 0;
  for (const Flight& f : flights)
    if (!f.quiet) {
      ++labelled;
      EXPECT_EQ(f.amount, 10 + 11 + 12 + 13);
    } else {
      EXPECT_EQ(f.amount, 0) << "a merged coin's own icon carries nothing";
    }
  EXPECT_EQ(labelled, 1);
  ASSERT_EQ(h.manager().tmpAllMoney.size(), 2u);
  EXPECT_EQ(h.manager().tmpAllMoney[0].get(), &edge);
  EXPECT_EQ(h.manager().tmpAllMoney[1].get(), &far);
  h.step();
  EXPECT_TRUE(edge.getComponent<engine::BoxCollider>()->enabled());
}

TEST(Coins, WithoutTheHudTheGoldArrivesWhenTheIconWouldHaveArrived) {
  HallWorld h;
  h.step();
  const int gold = HuoAllData::ShowGard();
  OutMoney& a = coinAt(h, {0, 0, 0}, 7);
  coinAt(h, {0.1f, 0.1f, 0}, 8);
  a.CanADD();
  h.seconds(0.9);
  EXPECT_EQ(HuoAllData::ShowGard(), gold);
  h.seconds(0.2);
  EXPECT_EQ(HuoAllData::ShowGard(), gold + 15);
  EXPECT_TRUE(h.manager().tmpAllMoney.empty());
}

// The headless player taps every coin in the frame it comes to rest: one dropped while another
// falls, and one dropped after a long spell with nothing lying.
TEST(Coins, TheCollectorTapsEachCoinInTheFrameItLands) {
  HallWorld h;
  h.step();
  ASSERT_TRUE(hall::collectCoinsAsTheyLand(*h.world));
  const CoinCollector& collector = *h.root->getComponent<CoinCollector>();
  auto stepChecked = [&](double seconds) {
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
      h.step();
      for (const auto& c : h.manager().tmpAllMoney)
        ASSERT_FALSE(c && !c->collected() && c->landed()) << "a coin lies untapped a frame after it landed";
    }
  };
  dropCoin(h, 1, -6);
  stepChecked(0.5);
  dropCoin(h, 1, 6);
  stepChecked(2);
  EXPECT_EQ(collector.taps, 2);
  stepChecked(5);
  dropCoin(h, 2, 0);
  stepChecked(2);
  EXPECT_EQ(collector.taps, 3);
  EXPECT_EQ(coinsLying(h), 0);
}

struct ThiefHall : HallWorld {
  ThiefHall() {
    step();
    HuoAllData::ChangeChePiao(39, true);
    HuoAllData::ChangeChePiao(1, true);  // 40 arms the thief
    HuoAllData::ChangeChePiao(30, true);
  }
};

TEST(Coins, TheThiefLosesTheCoinItRunsForToATapAndTurnsToAnother) {
  ThiefHall h;
  h.seconds(20.1);
  engine::Ref<NPCgo_2D> t = h.manager().tmpXiaoTouNpc;
  ASSERT_TRUE(t);
  ASSERT_TRUE(h.until([&] { return t->TeShuID == ArrivalCode::ThiefWaiting && !t->CanGoS; }, 120));
  coinAt(h, {8, 0, 0}, 5);
  coinAt(h, {-14, 0, 0}, 6);
  t->CanGoMoneyXiaoTou();
  ASSERT_EQ(t->TeShuID, ArrivalCode::ThiefAtCoin);
  engine::Ref<OutMoney> target = t->Money;
  const int gold = HuoAllData::ShowGard();
  const int value = target->MeNumber;
  target->CanADD();
  h.step(2);
  ASSERT_TRUE(t->Money);
  EXPECT_FALSE(t->Money == target);
  h.seconds(1.1);
  EXPECT_EQ(HuoAllData::ShowGard(), gold + value) << "the tapped coin paid the player";
  EXPECT_TRUE(h.until([&] { return h.manager().coinsStolen == 1; }, 60));
  EXPECT_TRUE(h.manager().tmpAllMoney.empty());
}

// Forty passengers pay at one spot, and one on another floor: once their coins have fallen, the
// coins of each payment offset lie as one pile (the offsets are a handful of exact points), and a
// tap collects every pile within the radius as one labelled flight of the whole sum.
TEST(Coins, CoinsComingToRestOnOneSpotStackIntoOnePileThatPaysTheirSum) {
  HallWorld h;  // GetMoney 0.5, wider than the spread of the payment offsets
  h.step();
  std::vector<Flight> flights;
  Subscriptions subscriptions;
  subscriptions.add(h.world->service<HallFacts>().coinCollected,
                    [&](engine::Vec3, int amount, bool quiet) { flights.push_back({amount, quiet}); });
  int sum = 0;
  for (int i = 0; i < 40; ++i) {
    hall_test::dropCoin(h, 1, 2.0f, 10 + i % 3);
    sum += 10 + i % 3;
  }
  hall_test::dropCoin(h, 2, 2.0f, 500);
  auto& coins = h.manager().tmpAllMoney;
  EXPECT_EQ(coins.size(), 41u) << "falling coins are coins of their own";
  h.seconds(1.1);
  ASSERT_LE(coins.size(), 6u);
  int lying = 0, gold = 0;
  std::vector<engine::Vec3> spots;
  for (const auto& c : coins) {
    lying += c->count();
    gold += c->MeNumber;
    for (engine::Vec3 other : spots) EXPECT_GT((other - c->transform().position()).length(), 1e-3f) << "one pile a spot";
    spots.push_back(c->transform().position());
  }
  EXPECT_EQ(lying, 41);
  EXPECT_EQ(gold, sum + 500);

  OutMoney* ground = nullptr;
  for (const auto& c : coins)
    if (c->OutLouID == 1) ground = c.get();
  ASSERT_TRUE(ground);
  ground->CanADD();
  int labelled = 0;
  for (const Flight& f : flights)
    if (!f.quiet) {
      ++labelled;
      EXPECT_EQ(f.amount, sum) << "every pile within the radius, counted once";
    }
  EXPECT_EQ(labelled, 1);
  ASSERT_EQ(coins.size(), 1u);
  EXPECT_EQ(coins[0]->MeNumber, 500) << "the coin upstairs lies on";
}

// The thief takes one coin of a pile at a time, each time one of the values lying there; the pile
// stays one entry of the list until its last coin is gone.
TEST(Coins, TheThiefStealsAPileOneCoinAtATime) {
  ThiefHall h;
  h.seconds(20.1);
  engine::Ref<NPCgo_2D> t = h.manager().tmpXiaoTouNpc;
  ASSERT_TRUE(t);
  ASSERT_TRUE(h.until([&] { return t->TeShuID == ArrivalCode::ThiefWaiting && !t->CanGoS; }, 120));
  std::vector<OutMoney*> pile;
  for (int value : {5, 5, 7, 5}) {
    OutMoney& c = coinAt(h, {6, 0, 0}, value);
    c.land();
    pile.push_back(&c);
  }
  ASSERT_EQ(h.manager().tmpAllMoney.size(), 1u);
  engine::Ref<OutMoney> p = h.manager().tmpAllMoney[0];
  EXPECT_EQ(p->count(), 4);
  EXPECT_EQ(p->MeNumber, 22);
  t->CanGoMoneyXiaoTou();
  // The first steal leaves three coins and one of the values lying there.
  ASSERT_TRUE(h.until([&] { return h.manager().coinsStolen >= 1 || !p || p->count() < 4; }, 60));
  ASSERT_TRUE(p);
  const long long taken = h.manager().coinsStolen;
  EXPECT_EQ(p->count(), 4 - taken);
  if (taken == 1) EXPECT_TRUE(p->MeNumber == 17 || p->MeNumber == 15) << p->MeNumber;
  EXPECT_EQ(h.manager().tmpAllMoney.size(), 1u);
  ASSERT_TRUE(h.until([&] { return !p; }, 60));
  EXPECT_EQ(h.manager().coinsStolen, 4) << "the last coin took the pile away";
  EXPECT_TRUE(h.manager().tmpAllMoney.empty());
}

// The list of lying coins keeps every coin's place through removals in any order, entries of
// coins destroyed behind its back, and coins put on it directly.
TEST(Coins, TheLyingCoinsListStaysExactThroughRemovalsAndPicks) {
  HallWorld h;
  h.step();
  auto& list = h.manager().tmpAllMoney;
  std::vector<engine::Ref<OutMoney>> all;
  for (int i = 0; i < 300; ++i) {
    engine::GameObject* o = engine::instantiate("Hall/Money", &h.root->gameObject());
    OutMoney& m = *o->getComponent<OutMoney>();
    m.MeNumber = i;
    if (i % 7 == 0) list.push_back(&m);  // as tests and tools put coins there
    else OutMoney::addTo(list, m);
    all.push_back(&m);
  }
  std::set<int> gone;
  for (int i = 0; i < 300; i += 3) {
    OutMoney::takeOff(list, *all[i].get());
    OutMoney::takeOff(list, *all[i].get());  // a second time changes nothing
    gone.insert(i);
  }
  for (int i = 1; i < 300; i += 10) {
    h.world->destroy(&all[i]->gameObject());  // gone without leaving the list
    gone.insert(i);
  }
  h.step();
  EXPECT_EQ(list.size(), 300u - 100u);
  std::set<int> picked;
  while (OutMoney* c = OutMoney::pickAny(list, h.world->random())) {
    EXPECT_FALSE(gone.count(c->MeNumber)) << c->MeNumber;
    EXPECT_TRUE(picked.insert(c->MeNumber).second) << "picked twice: " << c->MeNumber;
    OutMoney::takeOff(list, *c);
  }
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(picked.size() + gone.size(), 300u);
}

// ATM rows: levels 0 and 1 add 3 every 10 s up to 50; level 2 adds 5 every 5 s up to 100.
void atmTables(config::ConfigSet& s) {
  s.tmpATMData.dataArray.clear();
  for (int level = 0; level <= 2; ++level) {
    auto& r = s.tmpATMData.dataArray.emplace_back();
    r.Level = level;
    r.Time = level < 2 ? 10 : 5;
    r.Single = level < 2 ? 3 : 5;
    r.Ceiling = level < 2 ? 50 : 100;
    r.figure = level < 2 ? 1 : 2;
  }
}

ATMData& atm(HallWorld& h) { return *h.root->tmpATM.get(); }

TEST(Atm, ItAccruesEveryStepUpToItsCeilingAndAnUpgradeChangesTheNextStep) {
  HallWorld h([](config::ConfigSet& s) { atmTables(s); });
  h.step();
  EXPECT_EQ(HuoAllData::ShowATMLevel(), 1) << "level 0 reads row 0 and stores level 1";
  EXPECT_TRUE(atm(h).One->activeSelf());
  h.seconds(10.05);
  EXPECT_EQ(HuoAllData::ShowATMGold(), 3);
  h.seconds(150);
  EXPECT_EQ(HuoAllData::ShowATMGold(), 48);
  h.seconds(10);
  EXPECT_EQ(HuoAllData::ShowATMGold(), 50) << "2 below the ceiling with 3 a step: exactly the ceiling";
  h.seconds(30);
  EXPECT_EQ(HuoAllData::ShowATMGold(), 50);
  HuoAllData::ChangeATMLevel();
  atm(h).StartMe();
  EXPECT_TRUE(atm(h).Two->activeSelf());
  // The step already running ends with the new row's amount; the next is the new row's length.
  const int steps = atm(h).tmpQ;
  ASSERT_TRUE(h.until([&] { return atm(h).tmpQ == steps + 1; }, 11));
  EXPECT_EQ(HuoAllData::ShowATMGold(), 55);
  h.seconds(5.05);
  EXPECT_EQ(HuoAllData::ShowATMGold(), 60);
  EXPECT_EQ(atm(h).tmpQ, steps + 2) << "one timer, not two";
}

TEST(Atm, TheTimeAwayIsAddedInWholeStepsUpToTheCeilingAndNeverTakesAnything) {
  struct Case {
    const char* what;
    int away;
    int balance;
    int expected;
  };
  const Case cases[] = {
      {"125 s away: 12 steps of 3", 125, 10, 46},
      {"less room than the steps", 125, 40, 50},
      {"full when the game starts", 3600, 50, 50},
      {"a day away", 90000, 0, 50},
      {"the clock set back", -600, 20, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HallWorld h([&](config::ConfigSet& s) {
      atmTables(s);
      HuoAllData::ChangeATMGold(c.balance, true);
      HuoAllData::AddDisTime2(
          StoredTime::format(engine::ManualTime().sources().now() - std::chrono::seconds(c.away)));
      hall_test::addHeartbeat();
    });
    h.step();
    EXPECT_EQ(HuoAllData::ShowATMGold(), c.expected);
  }
}

TEST(Atm, TheTimeAwayWaitsForTheLaunchsNetworkTimeAndADeviceClockAheadIsNotCounted) {
  using namespace std::chrono_literals;
  // The device clock reads 2026-01-01 00:00:00; network time is an hour behind it. The last run
  // wrote its heartbeat with both clocks, 30 s before now.
  const auto local = engine::ManualTime().sources().now();
  const auto network = local - 3570s;
  test_support::LoopbackServer server;
  server.get("/", [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(300ms);
    res.set_header("Date", "Wed, 31 Dec 2025 23:00:30 GMT");
  });
  HallWorld h([&](config::ConfigSet& s) {
    atmTables(s);
    HuoAllData::AddDisTime2(StoredTime::format(StoredTime::Stamp{local - 30s, network - 30s}));
    engine::World::current()->service<NetTime>().begin({.site = server.url("/"), .timeoutMs = 3000});
    hall_test::addHeartbeat();
  });
  h.step(3);
  EXPECT_EQ(HuoAllData::ShowATMGold(), 0) << "no catch-up before the read has answered";
  NetTime& net = h.world->service<NetTime>();
  const auto giveUp = std::chrono::steady_clock::now() + 30s;
  while (net.state() == NetTime::State::Reading && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(5ms);
    h.step();
  }
  ASSERT_EQ(net.state(), NetTime::State::Known);
  h.step();
  EXPECT_EQ(HuoAllData::ShowATMGold(), 9) << "30 s away: 3 steps of 3, not the device clock's hour";
  h.seconds(0.2);
  const auto seen = StoredTime::parseStamp(*HuoAllData::ShowDisTime2());
  ASSERT_TRUE(seen && seen->network);
  EXPECT_LT(std::chrono::abs(*seen->network - network), 60s) << "the heartbeat now writes network time too";
  EXPECT_LT(std::chrono::abs(seen->local - local), 60s) << "beside the device clock's";
}

TEST(Atm, TheDisplayShowsUpToFourDigitsThenTenThousandsWithTheSuffix) {
  HallWorld h([](config::ConfigSet& s) { atmTables(s); });
  h.step();
  AtmShowData& d = *atm(h).tmpShow.get();
  ASSERT_EQ(d.One.size(), 4u);
  struct Case {
    int balance;
    const char* digits;
    bool suffix;
  };
  for (const Case& c : {Case{0, "0", false}, Case{9999, "9999", false}, Case{12345, "1", true},
                        Case{99999999, "9999", true}, Case{100000000, "9999", true}, Case{-25, "0", false}}) {
    HuoAllData::ChangeATMGold(c.balance, true);  // redraws through the save data
    const std::string shown = c.digits;
    EXPECT_EQ(d.five->activeSelf(), c.suffix) << c.balance;
    for (size_t i = 0; i < d.One.size(); ++i) {
      const bool on = i < shown.size();
      EXPECT_EQ(d.One[i]->activeSelf(), on) << c.balance << " digit " << i;
      EXPECT_EQ(d.One[i]->getComponent<atmDiandian>()->CanSHow, on);
      if (on) EXPECT_EQ(d.One[i]->getComponent<DigitSprite>()->sprite, "AtmNumber_" + std::string(1, shown[i]));
    }
  }
}

}  // namespace
