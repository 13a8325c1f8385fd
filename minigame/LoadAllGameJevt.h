#pragma once
// The spine of the tree-chopping race. LoadAllGameJevt builds a match from the current level
// asset and the selected skins, keeps every object it made (allLoad) for the teardown and starts
// play when the countdown ends. AllNumberToLoad / AllNumberToLoadAI hold each side's per-level
// numbers and the player's fragment counters of the match; PlayData / AIData the wood each
// character carries; TimeToGo counts the start down.
//
// A level the match cannot run (a missing template, a train head far from every slot, more
// pre-laid slots than the track has, ...) is refused before anything is built: every problem is
// logged naming the level, the object and the field, and the player is put back in the hall
// with a toast that the level cannot be played.
// Every draw of a match (the fragment rolls) comes from one random source seeded when the level
// is built, so a match replays exactly; the match also keeps a log of its deciding events.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ALLenum.h"
#include "core/config/level_config.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/routine.h"

class CeShiPlay;
class AIGoScript;

class LoadAllGameJevt : public engine::Component {
 public:
  static LoadAllGameJevt* ins;
  // The toast a refused level shows as the player lands back in the hall.
  static constexpr const char* kLevelRefusedToast = "关卡数据有误，暂时无法进入";

  engine::ObjectRef tmpFather;    // the player's train parent (TrainGo)
  engine::ObjectRef tmpFatherAI;  // the rival's (TrainGoAI)
  engine::Ref<CeShiPlay> tmpCshOW;
  engine::Ref<AIGoScript> tmpCshOWAI;
  engine::ObjectRef tmpTrain;    // the player's train head (TrainHand)
  engine::ObjectRef tmpTrainAI;  // the rival's (TrainHandAI)
  engine::ObjectRef tmpCanShow;  // the camera box
  std::vector<engine::ObjectRef> allLoad;
  engine::ObjectRef tmpSeedTreePos;  // the field's dividing point; fragments drop under it
  engine::ObjectRef tmpGameObjectFather;  // torn down with the match, though not in allLoad

  // Builds the whole level from its scene template. False (logged) when the level cannot be
  // built; nothing of it is left then and the hall is shown again.
  bool LoadLeveSences(const std::string& tmpChangJing);
  void LoadConFigeCameraBox(const LeveConfig& tmpOne);
  void LoadTrainGo(const std::string& TrainFather, const std::string& trainHand, const std::string& trainBox,
                   int NumberCanShowNumberToTrain);
  void LoadTrainGoAI(const std::string& TrainFather, const std::string& trainHand, const std::string& trainBox,
                     int NumberCanShowNumberToTrain);
  void LoadLevePeopleToPlay(const std::string& tmpPlayers);
  void LoadLevePeopleToAI(const std::string& tmpai);
  // The prop a felled tree drops (ID 1: the player felled it), unless the player has not unlocked
  // that prop yet.
  void LoadAllDaoJu(int ID, AllDaoJu tmpDaoju, engine::Vec3 tmpTree);
  // Starts play; once per built match.
  void PlayAgainCome();

  // The shared teardown of every way out of a match: destroys the match's objects, empties the
  // lists, cancels the match's timers and re-reads the per-level numbers. Safe to call twice.
  void TearDownMatch(bool resetCamera);

  bool matchBuilt() const { return built_; }
  bool matchStarted() const { return started_; }
  // The match's random source (seeded at build).
  engine::Random& matchRandom() { return random_; }
  // Deciding events of the current match in order: "plank 1 5" (side, slot), "fell 2",
  // "fragment 3", "win", "loss", with the frame they happened in.
  const std::vector<std::string>& matchLog() const { return log_; }
  void logEvent(const std::string& what);
  // The level the match was built from.
  const LeveConfig* level() const { return built_ ? &level_ : nullptr; }
  // The height of the ground the characters walk on (the player's start marker).
  float groundHeight() const { return groundY_; }

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  engine::GameObject* spawn(const std::string& path, const char* what);
  void failBuild(const std::vector<std::string>& problems);
  void connectLinks();
  LeveConfig level_;
  float groundY_ = 0;
  engine::Random random_;
  std::vector<std::string> log_;
  int64_t buildFrame_ = 0;
  bool built_ = false;
  bool started_ = false;
};

// The player's per-level numbers and fragment counters of the match.
class AllNumberToLoad : public engine::Component {
 public:
  static AllNumberToLoad* ins;
  std::optional<LeveConfig> tmpLevelConfig;
  int NumberToWoodNumber = 0;  // copied, not acted on: a plank always takes one wood
  float NumberToCameraY = 0;
  int TarinNumber = 0;
  float SpeedToTrain = 0;  // the player's train head speed cap
  int NumberToShowWood = 0;
  int numberToJuSe = 0, numberToGaoJi = 0, numberToChuJi = 0;

  void CanLoad();
  void CanGoNextData();
  void startAllData(int NumberToWoodNumbers, float NumberToCameraYs, int TarinNumbers, float SpeedToTrains,
                    int NumberToShowWoods);

 protected:
  void awake() override;
  void onDestroy() override;
};

class AllNumberToLoadAI : public engine::Component {
 public:
  static AllNumberToLoadAI* ins;
  std::optional<LeveConfig> tmpLevelConfig;
  int NumberToWoodNumber = 0;
  float NumberToCameraY = 0;
  int TarinNumber = 0;
  float SpeedToTrain = 0;  // the rival's train head speed cap
  int NumberToShowWood = 0;
  int AllWoodCanSHow = 0;

  void CanShowAgain();
  void CanGoNextData();
  void startAllData(int NumberToWoodNumbers, float NumberToCameraYs, int TarinNumbers, float SpeedToTrains,
                    int NumberToShowWoods);

 protected:
  void awake() override;
  void onDestroy() override;
};

// The wood units a character carries (the backpacks only show them).
class PlayData : public engine::Component {
 public:
  int WoodNumber = 0;

 protected:
  void start() override { WoodNumber = 0; }
};

class AIData : public engine::Component {
 public:
  int WoodNumber = 0;

 protected:
  void start() override { WoodNumber = 0; }
};

// A plain list of objects on the level's passenger-floor template.
class AllCanFlowCube : public engine::Component {
 public:
  std::vector<engine::ObjectRef> tmpALL;

 protected:
  void readFields(const engine::TemplateFields& fields) override;
};

// The start countdown: event 5 once a second with the seconds left, play starts at zero.
class TimeToGo : public engine::Component {
 public:
  static TimeToGo* ins;
  engine::ObjectRef text;
  int TotalTime = -1;  // seconds left; -1 once finished

  // Counts down from the level's time; a level time below 1 counts as 1, and a countdown still
  // running is replaced.
  void CanGoShowTime();
  void CanGopLAYERiNG();
  // Stops a running countdown (the match is torn down before it ended).
  void StopCountdown();
  bool counting() const { return isRunning(routine_); }

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  engine::Routine Time();
  engine::RoutineRef routine_;
};
