#pragma once
// The hall root: the hall stage (1 to 3) with its stage objects, every room, the ATM, the
// passenger manager, the choice of a random open shop per passenger, and the promotion cooldown.
#include <array>
#include <map>
#include <vector>

#include "core/Facts.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "hall/AllRoomToBuy.h"

class NpcGetOutToShow;
class ATMData;
class JInZhanRoom;
class DianTiJiao;
class DaiTiMain;
class RoomToShouPiao;
class Room_JianPiao;
class RoomToChuZhan;
class ShopRoomBase;

class AllRoomMain : public engine::Component {
 public:
  // The hall root while it exists, else null.
  static AllRoomMain* ins;

  engine::ObjectRef Qing1, Qing2, Qing3;
  std::map<int, AllRoomToBuy> allRoomToBuy;  // by each shop's MyID, in insertion order below
  engine::Ref<JInZhanRoom> tmpJinZhan;
  engine::Ref<DianTiJiao> tmpDainTi;
  engine::Ref<ShopRoomBase> tmpKfcMain, tmpCoffeeMain, tmpTeChanDinMain, tmpShowChaPu, tmpShowXiaoMaiDian;
  engine::Ref<RoomToShouPiao> tmpShowPiaoMain;
  engine::Ref<ATMData> tmpATM;
  engine::Ref<Room_JianPiao> tmpJianPiao;
  engine::Ref<DaiTiMain> tmpDianTi1, tmpDianTi2, tmpDianTi3, tmpDianTi4;
  engine::Ref<NpcGetOutToShow> tmpMeShowNPC;
  engine::Ref<RoomToChuZhan> tmpChuZhan;
  engine::RoutineRef TMPcANpLAYING;
  float TotalTime = 0;

  // Shows hall stage 1 to 3.
  virtual void AllStartMe(int AllDataLeve);
  void AddDicToRoomBuy();
  // The room for a passenger: a random open shop, or nullRoom.
  AllRoomToBuy GetOutRoom();
  // Starts the promotion cooldown.
  void CantIME();
  // The shop room of a kind (0 to 4), or null.
  ShopRoomBase* shopOf(AllRoomToBuy kind) const;

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  // Follows the save's stage, ATM and ticket facts.
  void subscribe();
  Subscriptions saveFacts_;
  engine::Routine Time();
  std::vector<AllRoomToBuy> order_;  // allRoomToBuy's values in insertion order
  std::vector<AllRoomToBuy> openRooms_;
};
