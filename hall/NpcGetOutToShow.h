#pragma once
// The passenger manager: fills the hall with people on a random timer up to the cap of the
// level-progress table, creates promotion bursts, schedules the three special visitors (wealthy
// visitor, gift-box visitor, thief), holds the hall-wide double speed and double income, and
// keeps the lists the hall shares: the people in the hall, the coins on the floor and the trains.
#include <functional>
#include <string_view>
#include <vector>

#include "core/config/progress_rows.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/tween.h"
#include "framework/delay.h"

class NPCgo_2D;
class OutMoney;
class OutChePiao;

// A city train coming back to the station: the city's row, for the arrival banner.
struct TrainGoShowData {
  ItemGKYangCHneg tmpMeData;
  long long serial = 0;  // set when the hall receives it; tells queued records apart
};

class NpcGetOutToShow : public engine::Component {
 public:
  engine::ObjectRef tmpPeopleFather;
  std::vector<engine::ObjectRef> DaijiDian;  // the thief's waiting spot per floor
  bool CanOutNPC = false;
  bool CanOutNPC2 = true;
  bool CanOutNPC3 = true;
  engine::ObjectRef tmpGetOutDian;   // the entrance
  engine::ObjectRef tmpGetOutDian2;  // where train passengers appear
  std::vector<engine::ObjectRef> AllcANgO;  // entrance waypoints
  std::vector<engine::ObjectRef> AllcANg1;  // train exit waypoints
  engine::ObjectRef Train, Train2, Train3, Train4;
  engine::Vec3 One, Two;
  std::vector<engine::Ref<NPCgo_2D>> AllNpc;
  std::vector<engine::Ref<OutMoney>> tmpAllMoney;
  std::vector<engine::Ref<OutChePiao>> tmpAllChePiao;
  std::vector<TrainGoShowData> trainGo;  // trains waiting for the platform, in arrival order
  engine::TweenRef tmpD;
  int tmpQS = 0, tmpQS2 = 0;
  int tmpQww = 0, tmpQww2 = 0;
  bool CanShow = false;
  int DoubeNumber = 0;
  bool CanDoubeBool = false;
  VURovev::Common::DelayHandle tmpNumber;
  int TimeTwoDown = 0;
  engine::RoutineRef tmpQ;
  bool DubeSpeed = false;
  engine::Ref<NPCgo_2D> tmpTuHao;
  engine::ObjectRef GoDian, BickDian;
  engine::Ref<NPCgo_2D> tmpLiHeNpc;
  engine::Ref<NPCgo_2D> tmpXiaoTouNpc;
  bool CANgOREE = true;

  // The hall's own tallies, for its summary and checks.
  long long peopleSpawned = 0;
  long long peopleOut = 0;
  long long coinsStolen = 0;

  void CanGo();
  void ButtonLoadNpc(int ButtonOne);
  void ButtonLoadNpc2(int ButtonTWO);
  // Arms the wealthy visitor's timer.
  virtual void GetOutTuHao();
  void GetOutLiHe();
  // Arms the thief's timer.
  virtual void GetOutXiaoTou();
  void DoubeSpeedOpen() { DubeSpeed = true; }
  void DoubeSpeedClose() { DubeSpeed = false; }
  void CanGoDoubeToGetShow();
  void TreeShow(int stage);

  // Trains at the platform: a city train came back; it arrives at once when the platform is
  // free and nothing waits, else it queues. The queue holds at most kTrainQueue records; a
  // record that finds it full (one nobody made room for) is dropped.
  void CanShowTrain(TrainGoShowData tmpCanGo);
  // The same for a city's row, copied into storage the platform keeps from train to train.
  void CanShowTrain(const ItemGKYangCHneg& city);
  static constexpr size_t kTrainQueue = 3;
  // A city train about to leave its city asks for a place in the queue: `leave` runs at once
  // when there is room, else when a train has left the platform; it returns false when its
  // train is gone meanwhile, and the place goes to the next that waits. The train that got a
  // place brings its record with trainComing, or gives the place back with trainNotComing.
  void whenTrainRoom(std::function<bool()> leave);
  void trainComing(TrainGoShowData record);
  void trainComing(const ItemGKYangCHneg& city);
  void trainNotComing();
  size_t trainsWaitingInCities() const { return cityTrains_.size(); }
  // The train coming in, at the platform and leaving: one at a time, kept in atPlatform_ (the
  // timed steps of its stay capture only the manager, and a record assigned there reuses the
  // storage of the last one's name and goods).
  void GetTreeGOoUTnPC(const TrainGoShowData& record);
  void TrainArrive();
  void CanShowNpc();
  void TrainLeave();
  long long trainPassengersOff = 0;
  long long trainsLeft = 0;

  // The passenger cap of the saved mini-game level.
  int cap() const;
  // Drops people who left the game from the counted list.
  void prune();
  // Takes a person off the counted list.
  void forget(const NPCgo_2D& person);
  // 5 s after a capture the thief's slot is cleared and the next thief is due.
  void releaseThiefLater();
  // Seconds of double income still to run.
  float doubleIncomeLeft() const;
  // Pending timers of the three special visitors (for the hall's checks).
  bool wealthyPending() const { return tuHaoTimer_.isActive(); }
  bool giftBoxPending() const { return liHeTimer_.isActive(); }
  bool thiefPending() const { return xiaoTouTimer_.isActive(); }

 protected:
  void start() override;
  void update() override;

 private:
  void GetOutNumber();
  NPCgo_2D* createPerson(std::string_view templatePath);
  engine::Routine burst(int kind);
  engine::Routine TimessShuangBei(int TotalTime);
  engine::TweenRef tuHaoTimer_, liHeTimer_, xiaoTouTimer_, thiefRelease_;
  double doubleIncomeEnds_ = 0;
  engine::RoutineRef burst1_, burst2_;
  long long trainSerial_ = 0;
  TrainGoShowData atPlatform_;
  std::vector<TrainGoShowData> spareTrains_;  // records that left the queue, kept for their storage
  TrainGoShowData& queueTrain();
  void dropTrain(long long serial);
  size_t trainPlaces_ = 0;  // places in the queue held for trains on their way from a city
  // Trains waiting in their cities for a place, first come first served (a list that keeps its
  // storage: a queue that goes round allocates a block every few trains).
  std::vector<std::function<bool()>> cityTrains_;
  void letCityTrainsGo();
};
