#pragma once
// Each side's train: a head that drives over the registered slots of its own track and the
// carriages that follow it. The first head to reach its side's finish slot decides the match:
// the player's head makes a final run to the end of its track and then opens the win screen,
// the rival's opens the loss screen at once. Both heads publish their race progress
// (GameMain::CanShowPlayering / CanShowPlayeringAI).
//
// TrainHand / TrainHandAI are the heads, TrainHandGoAddTraing / TrainHandGoAddTraingAI their
// finish watchers, TrainGo / TrainGoAI the train parents holding the carriages, TrainBoxFather /
// TrainBox (and the rival's twins) a carriage's holder and mover.
#include <deque>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/tween.h"

class TrackManagerBase;
class WoodMainBase;
class TrainGoBase;
class TrainHandGoAddTraing;
class TrainHandGoAddTraingAI;

// What both heads share.
class TrainHeadBase : public engine::Component {
 public:
  engine::ObjectRef tmpMyFather;  // the train parent
  engine::Ref<WoodMainBase> tmpMyWood;  // the start slot, later the slot it resumed from
  engine::ObjectRef tmpMess;      // the object with the finish watcher (the head itself by default)
  int CanShow = 0;                // id of the slot it heads for
  bool CanGo = false;
  int tmpCanShow = 0;  // id of the start slot
  int CnaDis = 0;
  bool CanShiws = false;  // the first stop has happened
  engine::Vec3 tmpMeReop;
  float tmpCanGo = 0;  // speed, distance per frame
  bool CnaShows = false;
  bool CnaShowsDisWood = false;

  virtual void CanGoAdd(bool tmpQ) = 0;
  // The head and its carriages may move (the player's train stops for good when the rival wins).
  virtual bool mayMove() const { return true; }
  // The rival's head (else the player's): its track, finish, speed cap, train parent and progress.
  virtual bool rival() const = 0;
  void AddMyUnduerDown();
  void ReadRotation();
  float progress() const;

 protected:
  TrackManagerBase* track() const;
  int finishId() const;
  float speedCap() const;
  // The train parent's carriages of this side (null without one).
  TrainGoBase* train() const;
  engine::Vec3 slotTarget(const WoodMainBase& slot) const;
  // Where this side's head publishes its race progress (null without a game).
  float* progressOut() const;
  // One frame of a running head.
  virtual void drive() = 0;
  void readFields(const engine::TemplateFields& fields) override;
  void start() override;
  void update() override;
  // Clears the side's run flags before the head takes its start slot.
  virtual void resetRun() {}
  void placeCarriages();
  void restartCarriages();
  void startCarriages(int idToNumber);
  void runRequest();  // the shared part of CanGoAdd
  // The stop test: when the slot ahead is not registered the head stops at the last one.
  bool stopIfMissing();
  // The first stop: whether the head has come to the last registered slot now.
  bool firstStop();
  void halt();
  // Speeds up by the level's step; past the cap the speed is the cap times `capScale`.
  void speedUp(float capScale);
  void moveStep();
  engine::TweenRef turn_;
};

class TrainHand : public TrainHeadBase {
 public:
  bool CanGoEnd = false;
  bool gOwIN = false;  // the rival has won
  bool CanGoendtwo = false;
  int TotalTime = 0;
  int numberShowPeople = 0;
  bool CanGOTreainDiess = false;  // final run: the speed cap doubles
  bool GoDisAIToShow = true;      // the head and its carriages may move

  void CanGoAdd(bool tmpQ) override;
  bool mayMove() const override { return GoDisAIToShow; }
  bool rival() const override { return false; }
  void CanPlayShowMeWin(int NumberToChengKe);
  void CanGopLAYERiNG();

 protected:
  void update() override;
  void resetRun() override;
  void drive() override;
};

class TrainHandAI : public TrainHeadBase {
 public:
  bool cANShowsss = false;  // the player has won

  void CanGoAdd(bool tmpQ) override;
  bool rival() const override { return true; }

 protected:
  void resetRun() override;
  void drive() override;
};

class TrainHandGoAddTraing : public engine::Component {
 public:
  int NumberToTrains = 0;
  bool CanEnd = false;
  bool CanWin = false;

 protected:
  void start() override;
  void update() override;
};

class TrainHandGoAddTraingAI : public engine::Component {
 public:
  int NumberToTrains = 0;
  bool CanGoPlayer = false;
  bool CanPlayer = false;
  bool lossHandled = false;  // the loss is handled once

  void LoadNewUI();
  // Hands a character's wood to the rival's tally; nothing calls it.
  void addShowCanGo(engine::GameObject& tmpPlayer);

 protected:
  void start() override;
  void update() override;
};

class TrainBoxBase;

// A train parent: the carriages in build order.
class TrainGoBase : public engine::Component {
 public:
  std::deque<engine::ObjectRef> tmpAllTarn;
  engine::ObjectRef TarinHand;
  int TMPid = 0;

  void CanAddGoShowMyDown();
  void CanAddBoxSpeed(int IdToNumber);
  void StopCanPlayer() {}
  void restartAll();
  virtual bool rival() const = 0;
  int firstOffset() const;
  int laterOffset() const;
};

class TrainGo : public TrainGoBase {
 public:
  bool rival() const override { return false; }
};
class TrainGoAI : public TrainGoBase {
 public:
  bool rival() const override { return true; }
};

// A carriage's root: links it to its head.
class TrainBoxFatherBase : public engine::Component {
 public:
  engine::Ref<TrainBoxBase> tmpMeTrBox;
  engine::Ref<TrainHeadBase> TarinHand;

 protected:
  void awake() override;
};
class TrainBoxFather : public TrainBoxFatherBase {};
class TrainBoxFatherAI : public TrainBoxFatherBase {};

class TrainBoxBase : public engine::Component {
 public:
  bool CanGo = false;
  int CanShow = 0;
  engine::Ref<TrainBoxFatherBase> tmpFather;
  int ID = 0;
  engine::Vec3 tmpMeReop;
  int CanGoNumber = 0;
  engine::Ref<WoodMainBase> TmpMyWoodsGo;
  engine::Ref<WoodMainBase> tmpMyWood;
  float tmpCanGo = 0;

  void CanGoAdd(WoodMainBase& CanGoPlayer);
  void AddMyUnduerDown();
  void ReadRotation();
  virtual bool rival() const = 0;

 protected:
  void start() override;
  void update() override;
  int offset() const;
  TrackManagerBase* track() const;
  engine::TweenRef turn_;
};
class TrainBox : public TrainBoxBase {
 public:
  bool rival() const override { return false; }
};
class TrainBoxAI : public TrainBoxBase {
 public:
  bool rival() const override { return true; }
};
