#pragma once
// The security check: one queue of fixed spots (front first) in front of one scanner, with a
// waiting list for passengers beyond the last spot. A passenger puts its bag on the belt, stands
// at the scanner for the row's scan time, collects the bag at the belt's end and walks on to the
// elevator. A thief sets off the alarm but is let through.
#include <functional>
#include <optional>
#include <vector>

#include "core/config/facility_rows.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "hall/ArrivalCode.h"

class AnJianData;
class NPCgo_2D;
class JinZhanDianWei;

class JInZhanRoom : public engine::Component {
 public:
  static JInZhanRoom* ins;

  engine::Ref<AnJianData> tmpMeData;
  std::vector<engine::ObjectRef> tmpALLDian;  // queue spots, each with a JinZhanDianWei
  engine::ObjectRef AnJianDian;               // the scanner spot
  engine::ObjectRef ChuShengDian;             // the development key's spawn point
  engine::Vec3 bag1, bag2;                    // belt start and end, local to the room
  int CanShowTmpallDianID = 0;
  engine::ObjectRef tmpNpcV3;    // where the officer stands
  engine::ObjectRef tmpBagDian;  // the bag pickup spot
  std::vector<engine::Ref<NPCgo_2D>> allNpcNo;
  engine::ObjectRef One, Two, Three;
  engine::ObjectRef Deng1, Deng2H, Deng2L, Deng3h, Deng3L;
  int tmpLeveID = 0;
  engine::ObjectRef NpcToMe;  // the officer
  int tmpQsss = 0;

  // A queue spot for the passenger (which walks to it), or null when it joins the waiting list.
  engine::GameObject* GetOutDian(NPCgo_2D& NPC, bool CanAgain);
  void AnjianBoxGo(int ID, float Speed, NPCgo_2D& NPC);
  // Scans the person at the scanner (visitor `ID`), then scanned() follows.
  void AnJianNpc(NPCgo_2D& person, int ID);

  // The passenger's side of the check, as its moves start and end:
  // A move to a queue spot with SecurityFront: at the front spot the scanner is reserved for the
  // passenger (SecurityFront) or, when taken, it waits (WaitingForScanner); at any other spot the
  // stored code stays (nullopt).
  static std::optional<ArrivalCode> approachFront(engine::GameObject* spot, NPCgo_2D& person);
  // A move to the scanner from `from`: the bag goes on that room's belt and the person's is hidden.
  static void handOverBag(engine::GameObject* from, NPCgo_2D& person);
  // Arrived at the front spot: the queue moves up and the person steps up to the scanner.
  static void frontArrival(engine::GameObject* front, NPCgo_2D& person);
  // Arrived at the scanner: the scan runs, then the next one steps up and the person walks to the
  // bag pickup spot.
  void scannerArrival(NPCgo_2D& person);
  // The scan is over: the scanner is free for the next one and the person walks to the bag pickup.
  void scanned(NPCgo_2D* person);
  void showMeImageToLeve(int figure);
  void SteatMe(int figure);
  void ShowDeng(bool CANrED);
  void CloseDeng();

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  // A spot's JinZhanDianWei, looked up again only when the spot object is another or the one
  // found went (the frame's check asks for the scanner and the front spot every time).
  struct SpotCache {
    engine::ObjectRef of;
    engine::Ref<JinZhanDianWei> spot;
    JinZhanDianWei* get(const engine::ObjectRef& o);
  };
  engine::TweenRef scan_;
  SpotCache scannerSpot_, frontSpot_;
};

// The room's data holder: the security row of the saved level.
class AnJianData : public engine::Component {
 public:
  Item tmpAnJianData;
  engine::Ref<JInZhanRoom> tmpMe;

  void StartMe();

 protected:
  void start() override { StartMe(); }
};

// A queue spot, the scanner spot or the spawn point of the security check.
class JinZhanDianWei : public engine::Component {
 public:
  bool CanPlay = false;
  engine::Ref<JInZhanRoom> myFather;
  engine::Ref<NPCgo_2D> Npc;
  int ID = 0;

  // On a queue spot just vacated: moves the queue up behind it.
  void CanNext();
  // On the scanner spot once it is free: calls the front passenger to the scanner.
  void CanGoAnJian();
};

// A passenger's bag riding the belt.
class JinZhanaoGuo : public engine::Component {
 public:
  engine::Ref<NPCgo_2D> Npc;
  bool CanShow = false;
  float speed2 = 0;
  engine::Vec3 bag22;

  void CanShows(float speed, engine::Vec3 bag2);
  void CloseBoxGo();

 protected:
  void update() override;
};
