#pragma once
// The elevator: one car joining the hall's four floors. Floors call the car, riders add their
// destinations, and the car serves calls in its direction of travel, always falling back to
// floor 1 when nothing is called above or below. Each floor has waiting spots (with a catch-all
// spot for the overflow), a boarding list, gate leaves, lights and the car's stop.
#include <array>
#include <map>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/tween.h"

class NPCgo_2D;
class DaiTiMain;
class KanPlayDian;

class DianTiJiao : public engine::Component {
 public:
  static DianTiJiao* Ins;

  engine::ObjectRef JiaoZi;  // the car; riders are parented to it
  float Speed = 0.05f;       // per frame, not doubled by double speed
  engine::Ref<DaiTiMain> One, Two, Three, Four;
  engine::Vec3 OnePos, TwoPos, ThreePos, FourPos;
  std::map<int, engine::Ref<DaiTiMain>> AllDianTi;
  std::map<int, std::vector<engine::Ref<NPCgo_2D>>> AllNpcList;  // riders by destination
  std::vector<int> AllDianTiGo;                                  // the call list
  int DianTiID = -1;
  int MuBiaoID = 0;
  bool CanGos = false;
  bool CanGoBool = false;
  bool CanUpOrDown = true;
  engine::ObjectRef tmpOneDoor, tmpTwoDoor;
  bool CangOSSSSS = false;
  engine::TweenRef tmpQ2s;
  engine::Vec3 MuBioPos;
  // The car leaves' local x when shut and open.
  float doorOneShut = 0.2f, doorTwoShut = -0.3f, doorOneOpen = 0.67f, doorTwoOpen = -0.78f;

  void ListToEnDianTiIn(int IDlou, bool CANgOS);
  void CanGoDianTiOut();
  void CanGo(int CanGoID, bool CanShowsOne);
  void OpenFen(int ID);
  void CanDIssNumberToAllDiantiGo(int IDloU);
  void OpenDoor();
  void CloseDoor();

  DaiTiMain* floor(int f) const;
  engine::Vec3 stopOf(int f) const;
  bool ridersEmpty() const;
  // Floors between opening their doors and dispatching the car.
  bool anyFloorBusy() const;

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  engine::TweenRef delayedDispatch_;
};

class DaiTiMain : public engine::Component {
 public:
  int tmpMyLouID = 1;
  engine::ObjectRef Level1, Level2, Level3;
  engine::ObjectRef ZhaLanMens;  // carries the floor door's animation (hall stage 1)
  engine::ObjectRef ZhaLanMens2, ZhaLanMens2you, ZhaLanMens3, ZhaLanMens3you;  // gate leaves
  engine::Vec3 tmpOne1, tmpOne2, tmpTwo1, tmpTwo2;              // leaves open (local)
  engine::Vec3 StartOne1, StartOne2, StartTwo1, StartTwo2;      // leaves shut (local)
  engine::ObjectRef JiaoZiNei, JiaoZiNei2, JiaoZiNei3;
  engine::ObjectRef XiaDianTiDian;  // the alighting spot
  std::vector<engine::Ref<KanPlayDian>> MeAllCanDian;
  std::vector<engine::Ref<KanPlayDian>> MeAllCanDianInJiaoZi;
  std::vector<engine::Ref<NPCgo_2D>> tmpAllNPC;  // the boarding list
  int tmpQ = 0;
  bool CanNPCgoS = true;
  bool Doors = false;
  engine::ObjectRef tmpDianTodIANtIQIna;  // the approach point
  engine::ObjectRef tmpDeng, tmpDeng2, tmpDeng3;
  engine::ObjectRef tmpCanAllInNpc;  // the catch-all waiting spot
  engine::ObjectRef tmpmeFathersss;
  engine::TweenRef tmpQCanGo;
  int tmpNumberToNpc = 0;  // boarders still walking into the car
  engine::TweenRef tmpCanPlingDoorClose, tmpCanPlingDoorClose2;

  KanPlayDian* GetOutDian(NPCgo_2D& tmpME);
  void Go();
  void OpenDoor();
  void DianTiCome() { OpenDoor(); }
  void CanPlayer();
  void GetUpGo();
  void CloseDoor();
  void OpenDoorZhaLan();
  void CloseDoorZhaLan();
  void AddSunFather();
  void ShowMe(int stage);
  // A boarder reached its spot inside the car (IntoCar).
  void boarderIn(NPCgo_2D& person);
  bool busy() const { return busy_; }
  bool hasWaiters() const;

 protected:
  void start() override;
  void update() override;

 private:
  void arrive();
  void GetUpGoSun();
  void openCarDoors();
  void showInterior(bool shown);
  void watchBoarders();
  std::vector<engine::Ref<NPCgo_2D>> boarders_;
  std::vector<engine::Ref<NPCgo_2D>> boarding_;  // the list a car takes, kept for its storage
  std::vector<engine::Ref<NPCgo_2D>> arriving_;  // the riders a car lets off here, likewise
  bool busy_ = false;
};

// A waiting spot in front of the car, or a standing spot inside it.
class KanPlayDian : public engine::Component {
 public:
  bool CanIn = true;
  bool canGo = true;
  engine::Ref<DaiTiMain> MyFather;
  std::vector<engine::Ref<NPCgo_2D>> LinShiList;  // arrivals while boarding was closed
  int teshu = 0;

  void CanAddToPaiDuiList(NPCgo_2D& NPC);
  void CanADDToPaiDuiListAgain();

 protected:
  void start() override;
};
