#pragma once
// The walker every person in the hall carries: it moves in straight lines from one target to the
// next, and each move carries an arrival code that decides what happens on arrival (join a queue,
// step up to a counter, board the elevator, pay, pass the gate, leave). It also holds the route
// decisions, the queue patience, the payment and the special visitors' behaviour. The arrival
// codes are in hall/ArrivalCode.h; the security check and the ticket office handle the arrivals
// at their own spots.
#include <vector>

#include "engine/component.h"
#include "engine/free_blocks.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "hall/AllRoomToBuy.h"
#include "hall/ArrivalCode.h"
#include "hall/NPCID.h"

class JinZhanaoGuo;
class OutMoney;
class DaiTiMain;

class NPCgo_2D : public engine::Component {
 public:
  engine::ObjectRef tmpMeBags;
  float speed = 0;
  int List = 0;
  int PlayerID = 0;
  engine::Ref<JinZhanaoGuo> Bage;
  int Time = 0;
  int ToDianTi = 1;
  int XiaoTouDangQiLouCeng = 1;
  engine::KeptVector<engine::ObjectRef> allDianWei;  // the walk's waypoints; kept memory, as people come and go
  engine::Vec3 ScaleMe{1, 1, 1};
  int tmpNextGo = 0;
  bool CanGoPlaingLiHe = false;
  int tmpNextGoDis = 0;
  int tmpNextGoDis2 = 0;
  engine::ObjectRef CanGO;
  bool CanGoS = false;
  ArrivalCode TeShuID = ArrivalCode::QueueMoveUp;
  int tmpQSSSoNE = -1;
  AllRoomToBuy tmpMERoom = AllRoomToBuy::nullRoom;
  bool xiaoTouGo = false;
  bool CANsHOWXiaoTou = false;
  int GetOut = 0;  // kCaught once the thief is caught
  static constexpr int kCaught = -100;
  engine::Ref<OutMoney> Money;
  int TotalTime = 30;
  bool CanBuy = false;

  // Game time of the last move started and of the person's creation (for the hall's own checks).
  double lastMoveTime = 0;
  double bornTime = 0;

  void CanPlayer(engine::GameObject* CanGoPos, ArrivalCode tmpTeID);
  void GoNext();
  void GoRoom();
  void GoBick();
  void GoOut();
  void TuHaoGo(bool CanGo);
  void XiaoTouGetOut();
  void GouPiaoEnd(engine::GameObject* tmpPlayerGo);
  void CanShowMoney(int Number);
  void CanSHowTime(engine::GameObject* Dian, int ID, int Time);
  void CloseMeBags();
  void ShowMeBags();
  void CanShowChePiao(int Number);
  // Starts the patience countdown routine on the queue spot of shop ID (1 to 5; -1 none).
  void StartTimess(engine::GameObject* Dian, int ID);

  // Route steps.
  void GoRoomNei();
  void GoBickRoom();
  void GoDis();
  void GoDis2();
  void AddTask();
  void GOBuyMeIDTo_4(int tmpQ);
  void AnJianGoNext();
  void LiHeGo();
  void LiHeGo2Lou();
  void LiHeGoDownDian();
  void LiHeGOBick();
  void CanGoMoneyXiaoTou();
  void CANgodIS();

  NPCID* identity() const;
  bool isThief() const { return isVisitor(PlayerID, SpecialVisitor::Thief); }
  bool isGiftBox() const { return isVisitor(PlayerID, SpecialVisitor::GiftBox); }
  bool isWealthy() const { return isVisitor(PlayerID, SpecialVisitor::Wealthy); }
  // True while the person walks into, or rides in, the elevator car.
  bool inElevator() const;

 protected:
  void start() override;
  void update() override;

 private:
  engine::Routine Timess(engine::ObjectRef Dian, int ID);
  void walkAnimation(bool walking);
  // Starts or ends a walk; the walker leaves the frame's update while it stands.
  void setWalking(bool walking);
  void setColliderOn(bool on);
  void setShadow(bool shown);
  // Waits for the elevator on the current floor to ride to `floor` (ElevatorWait).
  void rideTo(int floor);
  void ticketOfficeTrip();
  void thiefBar(bool shown);
  float walkStep() const;
  engine::RoutineRef patience_;
};
