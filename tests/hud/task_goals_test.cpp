// The goals behind the task panel: the launch decision with a hand-driven clock, the completion
// test per task type, the order of a rebuilt list and the red dots.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <thread>

#include <fmt/chrono.h>

#include "core/NetTime.h"
#include "core/StoredTime.h"
#include "hud/RenWuMain.h"
#include "hud_game.h"
#include "support/loopback_server.h"

namespace {

using hud_test::HudGame;
using namespace std::chrono_literals;

std::vector<int> dailyIds() {
  std::vector<int> ids;
  std::stringstream in(HuoAllData::ShowMeShowMeiRiID().value_or(""));
  for (std::string piece; std::getline(in, piece, '|');) ids.push_back(std::stoi(piece));
  return ids;
}

RenWuMain& goals() { return *RenWuMain::ins; }

TEST(TaskGoals, FirstLaunchDrawsTheDailiesAndOffersEveryMainTaskAndAchievement) {
  HudGame game;
  game.launch();
  std::vector<int> ids = dailyIds();
  ASSERT_EQ(ids.size(), 5u);  // RenWuNumber of the shipped settings
  EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), 5u) << "the day's tasks are distinct rows";
  for (int id : ids) EXPECT_EQ(HuoAllData::ShowOneDayRenWU(id), 0) << id;
  for (const ItemToRW& row : GameMain::Ins->tmpRenWu2.dataArray) EXPECT_EQ(HuoAllData::ShowRenWU(row.ID), 0) << row.ID;
  for (const ItemToRW& row : GameMain::Ins->tmpRenWu3.dataArray) EXPECT_EQ(HuoAllData::ShowChengJiu(row.ID), 0) << row.ID;

  // The second launch of that same hour keeps them, rebuilt in the saved order.
  goals().ChangeNewDayRenwuAgain();
  std::vector<int> listed;
  for (const auto& t : goals().RiChang) listed.push_back(t->tmpMEdATA->ID);
  EXPECT_EQ(std::multiset<int>(listed.begin(), listed.end()), std::multiset<int>(ids.begin(), ids.end()));
}

struct AwayCase {
  const char* name;
  std::chrono::seconds away;  // negative: the clock was set back
  bool reset;
};

TEST(TaskGoals, ANewDayComesAfterAnyWholeDayBetweenTheResetAndNow) {
  const AwayCase cases[] = {
      {"23 hours", 23h, false},
      {"25 hours", 25h, true},
      {"five days", 5 * 24h, true},
      {"clock set back two days", -48h, true},  // the span is measured either way
  };
  for (const AwayCase& c : cases) {
    HudGame game;
    game.launch([] {
      HuoAllData::ChangeRenwu1(700);
      HuoAllData::ChangeRenwu19_33(20, 2);
      HuoAllData::ChangeChouJiangNumber();
    });
    const std::vector<int> before = dailyIds();
    const std::string stamp = HuoAllData::ShowDisTimeRenWu().value_or("");
    game.clock.setNow(game.clock.sources().now() + c.away);
    game.build();
    game.step();
    if (c.reset) {
      EXPECT_EQ(HuoAllData::ShowMERenWu1(), 0) << c.name;
      EXPECT_EQ(HuoAllData::ShowRenwU19_33(20), 0) << c.name;
      EXPECT_EQ(HuoAllData::ShowChouJiangNumber(), 3) << c.name;
      EXPECT_EQ(HuoAllData::ShowDisTimeRenWu(), StoredTime::format(game.clock.sources().now())) << c.name;
      std::vector<int> after = dailyIds();
      EXPECT_EQ(after.size(), 5u) << c.name;
      for (int id : before) {
        if (std::find(after.begin(), after.end(), id) == after.end()) {
          EXPECT_EQ(HuoAllData::ShowOneDayRenWU(id), -1) << c.name << ": yesterday's task " << id << " is gone";
        }
      }
      // The same launch resets once: a second look at the decision changes nothing.
      const std::string newStamp = HuoAllData::ShowDisTimeRenWu().value_or("");
      game.step(5);
      EXPECT_EQ(HuoAllData::ShowDisTimeRenWu().value_or(""), newStamp) << c.name;
    } else {
      EXPECT_EQ(HuoAllData::ShowMERenWu1(), 700) << c.name;
      EXPECT_EQ(dailyIds(), before) << c.name;
      EXPECT_EQ(HuoAllData::ShowDisTimeRenWu().value_or(""), stamp) << c.name;
    }
  }
}

// The reset time is stored by the device clock on an offline launch; a later launch an hour on
// reads network time, a day away from the device's. No day has passed: nothing resets, neither
// the tasks nor the lottery's free draws, on that launch or the next.
TEST(TaskGoals, ADeviceClockADayOffResetsNothingWhenNetworkTimeComesIn) {
  for (std::chrono::hours off : {-24h, 24h}) {
    SCOPED_TRACE(off.count());
    HudGame game;
    game.launch([] {
      HuoAllData::ChangeRenwu1(700);
      HuoAllData::ChangeChouJiangNumber();
    });
    for (int later = 1; later <= 2; ++later) {
      game.clock.setNow(game.clock.sources().now() + 1h);
      const auto trueNow = game.clock.sources().now() - off;
      test_support::LoopbackServer server;
      server.get("/", [trueNow](const httplib::Request&, httplib::Response& res) {
        res.set_header("Date", fmt::format("{:%a, %d %b %Y %H:%M:%S} GMT",
                                           fmt::gmtime(std::chrono::system_clock::to_time_t(trueNow))));
      });
      game.build();
      game.world->service<NetTime>().begin({.site = server.url("/"), .timeoutMs = 3000});
      for (int i = 0; i < 3000 && game.world->service<NetTime>().state() == NetTime::State::Reading; ++i) {
        game.step();
        std::this_thread::sleep_for(1ms);
      }
      ASSERT_EQ(game.world->service<NetTime>().state(), NetTime::State::Known);
      game.step(5);
      EXPECT_EQ(HuoAllData::ShowMERenWu1(), 700) << "launch " << later;
      EXPECT_EQ(HuoAllData::ShowChouJiangNumber(), 2) << "launch " << later;
    }
  }
}

TEST(TaskGoals, AResetTimeThatDoesNotReadCountsAsLongAgo) {
  HudGame game;
  game.launch([] { HuoAllData::ChangeRenwu1(50); });
  HuoAllData::AddDisTimeRenWu("31/12/2025 11:00 PM");
  game.build();
  game.step();
  EXPECT_EQ(HuoAllData::ShowMERenWu1(), 0);
  EXPECT_TRUE(StoredTime::parse(HuoAllData::ShowDisTimeRenWu().value_or("")).has_value());
}

struct CompletionCase {
  const char* name;
  int type;
  int target;
  std::function<void()> save;
  bool complete;
  float fill;
  int shownValue, shownTarget;  // the progress label's numbers while in progress
};

TEST(TaskGoals, TheCompletionTestReadsWhatEachTaskTypeCounts) {
  const CompletionCase cases[] = {
      {"gold today short of the target", 1, 1000, [] { HuoAllData::ChangeRenwu1(250); }, false, 0.25f, 250, 1000},
      {"gold today at the target", 1, 1000, [] { HuoAllData::ChangeRenwu1(1000); }, true, 1, 0, 0},
      {"promotion uses 2 of 3", 20, 3, [] { HuoAllData::ChangeRenwu19_33(20, 2); }, false, 2.0f / 3.0f, 2, 3},
      {"level reached 3, target 3", 16, 3, [] { HuoAllData::ChangeLeve(2); }, false, 0, 0, 1},
      {"level reached 4, target 3", 16, 3, [] { HuoAllData::ChangeLeve(3); }, true, 1, 0, 0},
      {"level 4 of 10", 18, 10, [] { HuoAllData::ChangeLeve(3); }, false, 0.4f, 4, 10},
      {"every facility at 2 but one", 17, 2, [] { HuoAllData::ChangeKFCLevel(); }, false, 0, 0, 0},
      {"a match won", 19, 1, [] { HuoAllData::ChangeRenwu19_33(19, 1); }, true, 0, 0, 0},
      {"no match won yet", 19, 1, [] {}, false, 0, 0, 0},
      {"a type the game does not know", 99, 0, [] {}, false, 0, 0, 0},
  };
  for (const CompletionCase& c : cases) {
    HudGame game;
    game.launch(c.save);
    ItemToRW row;
    row.Tasktype = c.type;
    row.Numbertasks = c.target;
    MeRenWuClass task;
    task.tmpMEdATA = &row;
    EXPECT_EQ(goals().CeShiRenWUwNCheng(c.type, task), c.complete) << c.name;
    EXPECT_NEAR(task.myFilley, c.fill, 1e-6) << c.name;
    if (!c.complete) {
      EXPECT_EQ(task.MyFillEySmolle, c.shownValue) << c.name;
      EXPECT_EQ(task.MyFilleyBig, c.shownTarget) << c.name;
    }
  }
}

TEST(TaskGoals, ARebuiltListPutsTheReadyFirstThenTheRunningThenTheClaimed) {
  HudGame game;
  game.launch();
  auto& rows = GameMain::Ins->tmpRenWu2.dataArray;
  ASSERT_GE(rows.size(), 3u);
  // A claimed, B in progress, C complete; everything else not offered.
  const int a = rows[0].ID, b = rows[1].ID, c = rows[2].ID;
  for (const ItemToRW& row : rows) HuoAllData::ChangeRenWU(row.ID, -1);
  HuoAllData::ChangeRenWU(a, 1);
  HuoAllData::ChangeRenWU(b, 0);
  HuoAllData::ChangeRenWU(c, 0);
  // The shipped rows 0-2 count snack-shop levels of 2; raise the one C counts.
  const_cast<ItemToRW&>(rows[1]).Tasktype = 19;
  const_cast<ItemToRW&>(rows[2]).Tasktype = 21;
  HuoAllData::ChangeRenwu19_33(21, 1);
  goals().RenWu.clear();
  goals().RenWuAgain();
  std::vector<std::pair<int, int>> listed;
  for (const auto& t : goals().RenWu) listed.push_back({t->tmpMEdATA->ID, t->myIdtier});
  EXPECT_EQ(listed, (std::vector<std::pair<int, int>>{{c, 1}, {b, 0}, {a, 2}}));
}

TEST(TaskGoals, TheRedDotsFollowTheGoalsAndPauseWhileThePanelIsOpen) {
  HudGame game;
  game.launch();
  engine::GameObject* dot = game.hud().HongDianToRenWu.get();
  ASSERT_NE(dot, nullptr);
  goals().HongDianChange();
  EXPECT_FALSE(dot->activeSelf()) << "nothing is ready on a fresh save";

  // Make one daily ready: every shipped daily type counts something today.
  goals().ChangeNewDayRenwuAgain();
  ASSERT_FALSE(goals().RiChang.empty());
  HuoAllData::ChangeRenwu1(1'000'000);
  HuoAllData::ChangeRenwu19_33(20, 1000);
  for (int i = 0; i < 1000; ++i) HuoAllData::ChangeRenwu3();
  goals().CanCLagain = false;
  game.runSeconds(goals().HongDianTime * 2 + 0.5);
  EXPECT_FALSE(dot->activeSelf()) << "the timed refresh waits while the task panel is open";
  goals().CanCLagain = true;
  game.runSeconds(goals().HongDianTime + 0.5);
  EXPECT_TRUE(dot->activeSelf());
}

}  // namespace
