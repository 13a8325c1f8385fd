#pragma once
// The walker every person in the hall carries: it moves in straight lines from one target to the
// next, and each move carries an arrival code that decides what happens on arrival (join a queue,
// step up to a counter, board the elevator, pay, pass the gate, leave). It also holds the route
// decisions, the queue patience, the payment and the special visitors' behaviour.
//
// Arrival codes: -1 queue move-up, -2 waiting for the scanner, 0/1/2 security, 3/4/5 elevator,
// 6 and 13 to 27 shops, 7/8/9 ticket office, 10/11/12 gate, -7 past security, -8 to -11
// waypoint walks, -12/-13 gift-box pacing, -14/-15 the thief's hunt.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "hall/AllRoomToBuy.h"

class JinZhanaoGuo;
class OutMoney;
class NPCID;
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
  std::vector<engine::ObjectRef> allDianWei;
  engine::Vec3 ScaleMe{1, 1, 1};
  int tmpNextGo = 0;
  bool CanGoPlaingLiHe = false;
  int tmpNextGoDis = 0;
  int tmpNextGoDis2 = 0;
  engine::ObjectRef CanGO;
  bool CanGoS = false;
  int TeShuID = -1;
  int tmpQSSSoNE = -1;
  AllRoomToBuy tmpMERoom = AllRoomToBuy::nullRoom;
  bool xiaoTouGo = false;
  bool CANsHOWXiaoTou = false;
  int GetOut = 0;
  engine::Ref<OutMoney> Money;
  int TotalTime = 30;
  bool CanBuy = false;

  // Game time of the last move started and of the person's creation (for the hall's own checks).
  double lastMoveTime = 0;
  double bornTime = 0;

  void CanPlayer(engine::GameObject* CanGoPos, int tmpTeID);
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
  bool isThief() const { return PlayerID == 100; }
  bool isGiftBox() const { return PlayerID == 99; }
  bool isWealthy() const { return PlayerID == 10086; }
  // True while the person walks into, or rides in, the elevator car.
  bool inElevator() const;

 protected:
  void start() override;
  void update() override;

 private:
  engine::Routine Timess(engine::ObjectRef Dian, int ID);
  void walkAnimation(bool walking);
  void setColliderOn(bool on);
  void setShadow(bool shown);
  // Waits for the elevator on the current floor to ride to `floor` (code 5).
  void rideTo(int floor);
  void ticketOfficeTrip();
  void thiefBar(bool shown);
  float walkStep() const;
  engine::RoutineRef patience_;
};
