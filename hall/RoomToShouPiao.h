#pragma once
// The ticket office: one to three windows, each with its own queue of spots, an overflow spot, a
// service point and a clerk. A passenger joins the shortest queue, is called to the service point,
// served for the window's time, pays the ticket price and walks on to the gate.
#include <array>
#include <vector>

#include "core/config/facility_rows.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "hall/ArrivalCode.h"

class NPCgo_2D;
class ShouPiaoData;
class CanPlayerToChuangKou;
class ShouPiaoDian;

class RoomToShouPiao : public engine::Component {
 public:
  static RoomToShouPiao* ins;

  int MyID = 0;
  int MyLouID = 2;
  long long ticketsSold = 0;  // the office's own tally
  engine::ObjectRef CanFlowXinShow;
  engine::ObjectRef tmpMeGetOutDian;
  bool CanGoBuy = false;
  engine::ObjectRef One, Two, Three;
  std::vector<engine::Ref<ShouPiaoDian>> tmpALLMyDian1, tmpALLMyDian2, tmpALLMyDian3;
  engine::ObjectRef GouPiaoDian1, GouPiaoDian2, GouPiaoDian3;
  engine::ObjectRef WanNengDian1, WanNengDian2, WanNengDian3;
  engine::Ref<CanPlayerToChuangKou> TMPOne, TMPOne2, TMPOne3;
  engine::Vec3 tmpOneChuangKou, tmpOneChuangKou2;
  std::vector<engine::Ref<NPCgo_2D>> AllNpcToMe1, AllNpcToMe2, AllNpcToMe3;
  engine::Ref<ShouPiaoData> tmpMeData;
  engine::ObjectRef NpcToMeOne;
  engine::Vec3 NpcOne1, NpcOne2;
  engine::ObjectRef NpcToMeTwo;
  engine::Vec3 NpcTwo1, NpcTwo2;
  engine::ObjectRef NpcToMeThree;
  engine::Vec3 NpcThree1;
  int tmpLeveID = 0;

  // Chooses a window and a spot for the passenger and appends it to that window's queue.
  engine::GameObject* GetOutDian(NPCgo_2D& Npc);
  // Arrived at a queue spot (TicketOfficeQueue): the spot's window calls the passenger when it is
  // free; a spot that is gone sends it on to the exit spot.
  void queueArrival(engine::GameObject* spot, NPCgo_2D& person);
  void CanSHow(int figure);
  void showMeImageToLeve(int count);
  void LoadNpc(int count);

  // Window 1 to 3.
  std::vector<engine::Ref<NPCgo_2D>>& queueOf(int window);
  std::vector<engine::Ref<ShouPiaoDian>>& spotsOf(int window);
  engine::GameObject* overflowOf(int window) const;
  engine::GameObject* servicePointOf(int window) const;
  CanPlayerToChuangKou* window(int window) const;
  // The clerk who serves at window 1 to 3 (slot three, two and one).
  engine::GameObject* clerkOf(int window) const;

 protected:
  void awake() override;
  void start() override;
  void onDestroy() override;
};

// The office's data holder: the ticket-office row of the saved level.
class ShouPiaoData : public engine::Component {
 public:
  ItemToShouPiao tmpShouPiaoData;
  engine::Ref<RoomToShouPiao> tmpME;

  void StartMe();

 protected:
  void start() override { StartMe(); }
};

// A window: free or busy serving.
class CanPlayerToChuangKou : public engine::Component {
 public:
  engine::Ref<RoomToShouPiao> tmpMyFather;
  int MyID = 1;
  bool CanReading = true;
  bool CanReading2 = true;
  // The passenger called to the service point or being served.
  engine::Ref<NPCgo_2D> current;

  void CanShows(NPCgo_2D& Npc, bool CShow);

 protected:
  void update() override;
};

// A window's service point.
class GouPaoDian : public engine::Component {
 public:
  int ID = 1;
  engine::Ref<RoomToShouPiao> myFather;
  engine::Ref<CanPlayerToChuangKou> TMPmE;

  void CanShowGouPiao(NPCgo_2D& Npc);
  void DisGouPiaoNixt();
  bool serving() const { return service_.isActive(); }

 private:
  engine::TweenRef service_;
};

// A queue spot or overflow spot of a window.
class ShouPiaoDian : public engine::Component {
 public:
  bool CanShow = true;
  int MyID = 1;
  engine::Ref<RoomToShouPiao> tmpMeFather;

  void getOutNpc(NPCgo_2D& NPC);
};
