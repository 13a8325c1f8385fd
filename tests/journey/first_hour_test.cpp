// A new player's first simulated hour, from an empty save, played through the interface alone:
// the comic, every tutorial step in order, the first race won, the first shop built; and a person
// who plays slower and loses its first race. Then the station program, started headless from the
// save as it stood at each milestone, still runs.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/HuoAllData.h"
#include "support/new_player.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Milestone;
using testing_support::NewPlayer;
using testing_support::NewPlayerGame;
using testing_support::Reached;

// Plays the first hour, copying the save into a folder of its own at each milestone.
struct Journey {
  test_support::TempDir dir;
  NewPlayerGame game{dir.path() / "save"};
  NewPlayer player{game};
  std::vector<fs::path> saves;
  bool ok = false;

  explicit Journey(bool print) {
    ok = player.play(60, [&](const Reached& r) {
      if (print) std::printf("[new player] minute %5.2f: %s\n", r.minute, testing_support::milestoneName(r.milestone));
      const fs::path copy = dir.path() / ("after-" + std::to_string(saves.size() + 1));
      if (game.copySave(copy)) saves.push_back(copy);
    });
    std::fflush(stdout);
  }
};

TEST(FirstHour, ANewPlayerFinishesTheTutorialAndWinsTheFirstRaceWithinTheHour) {
  Journey j(/*print=*/true);
  ASSERT_TRUE(j.ok) << j.player.stuck();
  const auto& reached = j.player.reached();
  ASSERT_EQ(reached.size(), static_cast<size_t>(testing_support::kMilestones));
  for (size_t i = 0; i < reached.size(); ++i) {
    EXPECT_EQ(static_cast<size_t>(reached[i].milestone), i) << "milestones come in order";
    EXPECT_LE(reached[i].minute, 60.05) << testing_support::milestoneName(reached[i].milestone);
    if (i > 0) EXPECT_GE(reached[i].minute, reached[i - 1].minute);
  }
  EXPECT_TRUE(j.player.firstRaceWon());
  for (int step = 1; step <= 6; ++step) EXPECT_EQ(HuoAllData::ShowXinShou(step), 1) << "step " << step;
  EXPECT_EQ(HuoAllData::ShowXinShou(7), -1) << "nothing opens step 7";
  EXPECT_EQ(HuoAllData::ShowManHua(), 1);
  EXPECT_GE(HuoAllData::ShowLeves(), 2) << "the first race won moves the player on";
  EXPECT_EQ(HuoAllData::ShowXMDPuLevel(), 1) << "the snack shop is built";
  EXPECT_GT(j.player.coinsTapped(), 0) << "the player collected coins by tapping them";
  std::printf("[new player] %d races, %d won; %d coins tapped; level %d, gold %d, wood %d, tickets %d\n",
              j.player.races(), j.player.wins(), j.player.coinsTapped(), HuoAllData::ShowLeves(),
              HuoAllData::ShowGard(), HuoAllData::ShowWood(), HuoAllData::ShowChePiao());

  // The next launch is a returning player's: no comic, no tutorial, the hall running.
  j.game.launch();
  j.game.step(600);
  EXPECT_EQ(HuoAllData::ShowManHua(), 1);
  for (int step = 1; step <= 6; ++step) EXPECT_EQ(HuoAllData::ShowXinShou(step), 1) << "step " << step;
}

// A person rather than a robot: it reacts no faster than every 0.3 s, reads each bubble, lets go
// of the stick about a third of the time and stands watching its first race, which it loses. From
// an empty save it still gets through every tutorial step within twenty minutes, and no pointer of
// a step is drawn once that step has ended. Its milestones print beside the first player's.
TEST(FirstHour, APersonWhoLosesTheFirstRaceFinishesTheTutorialWithinTwentyMinutes) {
  test_support::TempDir dir;
  std::vector<Reached> personal;
  {
    NewPlayerGame game{dir.path() / "person"};
    NewPlayer person{game, testing_support::personPace()};
    const bool ok = person.play(20, {}, static_cast<int>(Milestone::StepSix));
    ASSERT_TRUE(ok) << person.stuck();
    person.stayInTheHall(120);
    personal = person.reached();
    EXPECT_TRUE(person.firstRaceLost());
    for (int step = 1; step <= 6; ++step) EXPECT_EQ(HuoAllData::ShowXinShou(step), 1) << "step " << step;
    EXPECT_LE(personal.back().minute, 20.0);
    EXPECT_GE(person.quickestReaction(), 0.3) << "no action comes quicker than a person reacts";
    EXPECT_GT(person.actions(), 100);
    ASSERT_GT(person.stickDecisions(), 50);
    const double letGo = static_cast<double>(person.stickLetGo()) / person.stickDecisions();
    EXPECT_GT(letGo, 0.2);
    EXPECT_LT(letGo, 0.47);
    EXPECT_GT(person.framesWatched(), 1000) << "the draw list was read all along";
    std::string faults;
    for (const std::string& f : person.pointerFaults()) faults += "\n  " + f;
    EXPECT_TRUE(person.pointerFaults().empty()) << "pointers on screen after their step ended:" << faults;
    std::printf("[person] %d races, %d won; quickest reaction %.2f s; %d of %d stick decisions let go\n",
                person.races(), person.wins(), person.quickestReaction(), person.stickLetGo(), person.stickDecisions());
  }

  // The first player as far as step 6, for the table.
  NewPlayerGame game{dir.path() / "first"};
  NewPlayer first{game};
  ASSERT_TRUE(first.play(60, {}, static_cast<int>(Milestone::StepSix))) << first.stuck();
  auto minuteOf = [](const std::vector<Reached>& r, Milestone m) {
    for (const Reached& x : r)
      if (x.milestone == m) return fmt::format("{:6.2f}", x.minute);
    return std::string("     -");
  };
  std::printf("[new players] minute  first  person  milestone\n");
  for (int m = 0; m <= static_cast<int>(Milestone::StepSix); ++m)
    std::printf("[new players]        %s  %s  %s\n", minuteOf(first.reached(), static_cast<Milestone>(m)).c_str(),
                minuteOf(personal, static_cast<Milestone>(m)).c_str(), testing_support::milestoneName(static_cast<Milestone>(m)));
  std::fflush(stdout);
}

TEST(FirstHour, TheProgramRunsHeadlessFromTheSaveAtEveryMilestone) {
  Journey j(/*print=*/false);
  ASSERT_TRUE(j.ok) << j.player.stuck();
  j.game.quit();
  ASSERT_EQ(j.saves.size(), static_cast<size_t>(testing_support::kMilestones));
  for (size_t i = 0; i < j.saves.size(); ++i) {
    const std::string name = testing_support::milestoneName(static_cast<Milestone>(i));
    auto r = test_support::runCommand(std::string(STATION_TOOL_DIR) + "/station --headless --seconds 30 --seed 3 " +
                                      "--time-site none --data-dir '" + j.saves[i].string() + "'");
    EXPECT_EQ(r.code, 0) << name << "\n" << r.out;
    EXPECT_NE(r.out.find("station: simulated 30.0 s"), std::string::npos) << name << "\n" << r.out;
  }
}

}  // namespace
