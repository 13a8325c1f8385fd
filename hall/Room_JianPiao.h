#pragma once
// The ticket gate: a single queue let through one passenger at a time. The door of the hall
// stage opens, the attendant directs, and after the gate time the player gains one ticket, a
// ticket icon floats up and the passenger walks out to the platform.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/tween.h"

class NPCgo_2D;
class JianPiaoDianChu;
class JinZHanDian;

class Room_JianPiao : public engine::Component {
 public:
  std::vector<engine::ObjectRef> GetOutDIan;  // exit waypoints
  engine::ObjectRef ThreeDoor1, ThreeDoor2;
  engine::Vec3 DoorOnePos, DoorTwoPos;
  engine::ObjectRef tmpJinZhan;  // the gate entry
  engine::ObjectRef tmpChuZhan;  // the passage point
  std::vector<engine::Ref<JinZHanDian>> tmpAllJinZhanDian;
  engine::ObjectRef WanNengDian1;
  std::vector<engine::Ref<NPCgo_2D>> allNpc;
  engine::Ref<JianPiaoDianChu> tmpMEchu;
  engine::ObjectRef MyNpc;  // the attendant
  engine::ObjectRef MyDoor, MyDoor2, MyDoor3;
  int Number = 0;
  engine::Vec3 NpcOne1;
  engine::ObjectRef CanGoPlaying;  // the floating ticket icon
  engine::ObjectRef LEVE1, LEVE2, LEVE3;
  engine::ObjectRef plexaArmature1;  // the door last opened
  engine::TweenRef tmpChePiaoShow;
  // People let through since the hall was built.
  long long passes = 0;

  void NumberToShowME(int nUmber);
  engine::GameObject* GetoutDian(NPCgo_2D& Npc);
  void CANgO();
  void LoadNpc();

 protected:
  void start() override;
};

// The passage: one passenger at a time.
class JianPiaoDianChu : public engine::Component {
 public:
  engine::Ref<Room_JianPiao> tmpMyFather;
  bool CanSHows = true;
  engine::Ref<NPCgo_2D> current;

  void ComeToME();
  void MeNpcSHowAndDoor(NPCgo_2D& NPC);
  void ALLNpcCanShowGOAgAIN();
  void Next();

 protected:
  void update() override;

 private:
  void callFront();
  engine::TweenRef passage_;
};

// A gate queue spot.
class JinZHanDian : public engine::Component {
 public:
  bool CanShow = true;
};
