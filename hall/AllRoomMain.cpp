/*
 * Sets the hall up from the saved stage and keeps it in step with the save. On awake it applies
 * the stage to the scene objects and rooms, lists the shops that are set and then subscribes, so
 * later stage changes go through the same AllStartMe. GetOutRoom draws from the list built at
 * awake. The promotion cooldown is a separate routine that counts TotalTime down and publishes it
 * through the hall's facts.
 */
#include "hall/AllRoomMain.h"

#include <cmath>

#include "core/HuoAllData.h"
#include "core/SaveDataFacts.h"
#include "engine/component_registry.h"
#include "engine/world.h"
#include "hall/ATMData.h"
#include "hall/AtmShowData.h"
#include "hall/DianTiJiao.h"
#include "hall/HallConfig.h"
#include "hall/HallContext.h"
#include "hall/HallFacts.h"
#include "hall/NpcGetOutToShow.h"
#include "hall/RoomToChuZhan.h"
#include "hall/Room_JianPiao.h"
#include "hall/ShopRoomBase.h"

AllRoomMain* AllRoomMain::ins = nullptr;

ENGINE_COMPONENT(AllRoomMain);

namespace {
void show(const engine::ObjectRef& o, bool on) {
  if (o) o->setActive(on);
}
}  // namespace

void AllRoomMain::awake() {
  ins = this;
  allRoomToBuy.clear();
  AllStartMe(HuoAllData::ShowDaTingLeves());
  AddDicToRoomBuy();
  subscribe();
}

void AllRoomMain::subscribe() {
  // The handlers hold a Ref instead of this and look the hall up on each call, so one that runs
  // after the hall is gone does nothing.
  engine::Ref<AllRoomMain> self(this);
  auto& save = world().service<SaveDataFacts>();
  saveFacts_.add(save.stageChanged, [self](int stage) {
    if (AllRoomMain* me = self.get()) me->AllStartMe(stage);
  });
  saveFacts_.add(save.atmChanged, [self] {
    if (ATMData* atm = self ? self->tmpATM.get() : nullptr)
      if (AtmShowData* display = atm->tmpShow.get()) display->ShowNumber();
  });
  saveFacts_.add(save.visitorDue, [self](SpecialVisitor visitor) {
    NpcGetOutToShow* npc = self ? self->tmpMeShowNPC.get() : nullptr;
    if (!npc) return;  // a hall without passengers sends nobody
    if (visitor == SpecialVisitor::Wealthy) npc->GetOutTuHao();
    if (visitor == SpecialVisitor::Thief) npc->GetOutXiaoTou();
  });
}

void AllRoomMain::onDestroy() {
  // Another hall may have put itself in ins since, and its entry must stay.
  if (ins == this) ins = nullptr;
  saveFacts_.leaveAll();
}

void AllRoomMain::AllStartMe(int AllDataLeve) {
  // A stage outside 1 to 3 leaves these three objects as they are, yet it is still passed on to
  // the rooms below.
  if (AllDataLeve >= 1 && AllDataLeve <= 3) {
    show(Qing1, AllDataLeve == 1);
    show(Qing2, AllDataLeve == 2);
    show(Qing3, AllDataLeve == 3);
  }
  if (tmpChuZhan) tmpChuZhan->ShowME(AllDataLeve);
  if (tmpJianPiao) tmpJianPiao->NumberToShowME(AllDataLeve);
  for (auto* f : {&tmpDianTi1, &tmpDianTi2, &tmpDianTi3, &tmpDianTi4})
    if (*f) (*f)->ShowMe(AllDataLeve);
  if (tmpMeShowNPC) tmpMeShowNPC->TreeShow(HuoAllData::ShowDaTingLeves());
}

ShopRoomBase* AllRoomMain::shopOf(AllRoomToBuy kind) const {
  switch (kind) {
    case AllRoomToBuy::RoomToKFCmain: return tmpKfcMain.get();
    case AllRoomToBuy::RoomToCoffeeMain: return tmpCoffeeMain.get();
    case AllRoomToBuy::RoomToTeChanDian: return tmpTeChanDinMain.get();
    case AllRoomToBuy::RoomToChaPuMain: return tmpShowChaPu.get();
    case AllRoomToBuy::RoomToXiaoMaiDian: return tmpShowXiaoMaiDian.get();
    default: return nullptr;
  }
}

void AllRoomMain::AddDicToRoomBuy() {
  // The map sorts by MyID, so order_ keeps the sequence of the table below, which GetOutRoom
  // walks; a shop that is not set is skipped.
  order_.clear();
  const std::pair<const engine::Ref<ShopRoomBase>*, AllRoomToBuy> rooms[] = {
      {&tmpKfcMain, AllRoomToBuy::RoomToKFCmain},     {&tmpCoffeeMain, AllRoomToBuy::RoomToCoffeeMain},
      {&tmpTeChanDinMain, AllRoomToBuy::RoomToTeChanDian}, {&tmpShowChaPu, AllRoomToBuy::RoomToChaPuMain},
      {&tmpShowXiaoMaiDian, AllRoomToBuy::RoomToXiaoMaiDian}};
  for (auto& [room, kind] : rooms)
    if (ShopRoomBase* r = room->get()) {
      allRoomToBuy[r->MyID] = kind;
      order_.push_back(kind);
    }
}

AllRoomToBuy AllRoomMain::GetOutRoom() {
  std::vector<AllRoomToBuy>& open = openRooms_;  // kept: every passenger asks
  open.clear();
  for (AllRoomToBuy kind : order_)
    if (ShopRoomBase* r = shopOf(kind)) {
      r->OutBoolCanShow();
      if (r->CanGoBuy) open.push_back(kind);
    }
  if (open.empty()) return AllRoomToBuy::nullRoom;
  return open[world().random().range(0, static_cast<int>(open.size()))];
}

void AllRoomMain::CantIME() {
  const auto& gg = hall::config().tmpShowGG.dataArray;
  TotalTime = gg.size() > 6 ? gg[6].intervaltime : 0;
  hall::publish(&HallFacts::promotionCooling, TotalTime);
  // A second call restarts the cooldown: two routines running at once would both take from
  // TotalTime and shorten it.
  stopRoutine(TMPcANpLAYING);
  TMPcANpLAYING = startRoutine(Time());
}

engine::Routine AllRoomMain::Time() {
  // Whole seconds: a fractional cooldown is rounded up so that the count still meets 0.
  TotalTime = std::ceil(TotalTime);
  // A cooldown of 2.5 starts here as 3 and is published as 2, 1 and 0, with promotionReady after
  // the third wait; unrounded it would go 1.5, 0.5, -0.5 and miss the test for 0.
  while (TotalTime >= 0) {
    co_await engine::waitSeconds(1);
    TotalTime -= 1;
    hall::publish(&HallFacts::promotionCooling, TotalTime);
    if (TotalTime == 0) {
      hall::publish(&HallFacts::promotionReady);
      co_return;
    }
  }
}
