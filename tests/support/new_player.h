#pragma once
// A new player's first hour, played from an empty save through the interface alone: presses of
// buttons by their paths (refused, as a finger would be, where a mask or another widget covers
// them), taps on hall objects where the hall camera shows them (its ray finds what was tapped),
// and the race's joystick (ScriptedPlayer). It reads only what is on the screen: which panels and
// bubbles show, the counters, where coins lie.
//
// The journey: the intro comic; tutorial steps 1 and 2; the first race entered through the
// railway button and Play, with step 3 on its loading screen, played to its end screen and back
// to the hall; step 4 through the promotion button into the second race; step 5 at the ticket
// hall (with more races while it lacks the wood); the snack shop built (the first shop), which
// opens step 6, and its first clerk hired; then, to the end of the hour, a race whenever the
// tickets allow the next level. While it waits in the hall it taps the coins passengers leave.
//
// A Pace makes the player a person rather than a robot: it takes a moment to react before every
// press, tap and move of the stick, reads each bubble before pressing on, lets go of the stick now
// and then in a race, and may be made to lose its first race (it stands watching the rival). It
// can also watch that no tutorial pointer stays on screen once its step has ended, from the draw
// list of the frames it sees.
//
// NewPlayerGame is the whole game as the station program builds it (the registered scene), on a
// phone's portrait screen, with its save in a file and a hand-driven clock.
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/platform/fake_sdk.h"
#include "engine/prefs_store.h"
#include "engine/time_sources.h"
#include "engine/world.h"

namespace testing_support {

struct NewPlayerGame {
  explicit NewPlayerGame(const std::filesystem::path& dataDir);
  ~NewPlayerGame();
  void launch();
  void quit();
  void step(int frames = 1);
  double minutes() const { return world ? world->time() / 60.0 : 0; }
  // Copies the save as it stands (every change so far committed) into a data folder of its own.
  bool copySave(const std::filesystem::path& toDir);

  std::filesystem::path dataDir;
  std::unique_ptr<engine::PrefsStore> prefs;
  engine::Assets assets{engine::Assets::defaultRoot()};
  engine::FakePublisherSdk sdk;
  engine::ManualTime clock;
  std::unique_ptr<engine::World> world;
};

// The journey's milestones, in the order they come.
enum class Milestone {
  ComicSeen,
  StepOne,
  StepTwo,
  StepThree,
  FirstRaceWon,
  BackInTheHall,
  StepFour,
  StepFive,
  FirstShopBuilt,
  StepSix,
  HourPlayed,
};
const char* milestoneName(Milestone m);
inline constexpr int kMilestones = 11;

struct Reached {
  Milestone milestone;
  double minute;  // simulated minutes since the launch
};

struct Pace {
  double reactSeconds = 0;     // the least time between two of its actions
  double readSecondsPerChar = 0;  // reading a bubble's line before pressing on
  double letGoShare = 0;       // how often a decision in a race is to let go of the stick
  bool loseFirstRace = false;  // stands watching in its first race
  bool watchPointers = false;  // checks the draw list for pointers outliving their steps
  unsigned seed = 1;
};

// A person: a third of a second at least between actions, a third of the stick's moves let go.
Pace personPace();

class NewPlayer {
 public:
  explicit NewPlayer(NewPlayerGame& game, Pace pace = {});
  // Plays until every milestone is reached, `stopAt` is reached, or `maxMinutes` of game time
  // have passed; true when it got where it was going. `onMilestone` runs as each is reached.
  bool play(double maxMinutes, const std::function<void(const Reached&)>& onMilestone = {},
            int stopAt = kMilestones - 1);
  // Waits in the hall for a while after play, tapping coins as they land.
  void stayInTheHall(double seconds);
  const std::vector<Reached>& reached() const { return reached_; }
  // Why the player stopped short (what it waited for, or what it could not press).
  const std::string& stuck() const { return stuck_; }
  // Coins a tap of the player collected.
  int coinsTapped() const { return coins_; }
  bool firstRaceWon() const { return firstRaceWon_; }
  int races() const { return races_; }
  int wins() const { return wins_; }
  bool firstRaceLost() const { return firstRaceLost_; }
  // The shortest time between two of its actions, in game seconds (0 before the second).
  double quickestReaction() const { return quickest_; }
  int actions() const { return actions_; }
  // The stick's decisions in races, and how many of them let it go.
  int stickDecisions() const { return decisions_; }
  int stickLetGo() const { return letGo_; }
  // Tutorial pointers seen on screen after their step ended ("step 6 pointer CANgO at minute
  // 7.20"), and how many frames' draw lists were read.
  const std::vector<std::string>& pointerFaults() const { return pointerFaults_; }
  int framesWatched() const { return framesWatched_; }

 private:
  bool press(const std::string& path);
  bool pressWhenReady(const std::string& path, double seconds = 3);
  bool tapHall(int tapId);
  void tapCoins();
  bool shown(const std::string& path) const;
  bool stepOpen(int step) const;
  bool hudShown() const;
  // Steps the game until the test holds, collecting coins while the hall is free; false (and the
  // reason kept) after `seconds` of game time.
  bool waitFor(const std::function<bool()>& test, double seconds, const std::string& what, bool collect = true);
  bool pressStep(int step, const char* button, int times);
  bool raceToTheEnd(bool& won);
  void reach(Milestone m);
  // A person's moment before acting: steps the game until its reaction time since the last
  // action has passed, then counts the action.
  void react(double extraSeconds = 0);
  // Steps one frame, watching the pointers when asked to.
  void frame();
  void frames(int n);
  void watchPointers();

  NewPlayerGame& game_;
  Pace pace_;
  std::mt19937 rng_;
  double lastAction_ = -1;
  double quickest_ = 0;
  int actions_ = 0;
  int decisions_ = 0, letGo_ = 0;
  bool firstRaceLost_ = false;
  bool racedOnce_ = false;
  std::vector<std::string> pointerFaults_;
  int framesWatched_ = 0;
  std::vector<Reached> reached_;
  std::function<void(const Reached&)> onMilestone_;
  std::string stuck_;
  double limit_ = 60;
  int coins_ = 0;
  bool firstRaceWon_ = false;
  int races_ = 0, wins_ = 0;
};

}  // namespace testing_support
