/*
 * Turns taps on hall objects into panels, pop-ups or actions. awake subscribes to the hall's tap
 * event and passes each tag except the coin to GetrOut, which handles it directly or hands
 * facility tags to OpenFacilityPanel. That one looks the panel up through panelFor and records the
 * request when there is none. onDestroy ends the subscription with the handle awake stored.
 */
#include "hud/NewUI_DianPuAll.h"

#include "core/HuoAllData.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/world.h"
#include "hall/AllRoomMain.h"
#include "hall/HallFacts.h"
#include "hall/NPCgo_2D.h"
#include "hall/NpcGetOutToShow.h"
#include "hall/OutMoney.h"
#include "hud/NewUI_Start.h"
#include "hud/NewUI_XiaoTouBloud.h"
#include "hud/NewUI_XinShou.h"
#include "panels/HallPanel.h"
#include "panels/NewUI_TanChuang.h"
#include "panels/PanelCalls.h"

ENGINE_COMPONENT(NewUI_DianPuAll);

void NewUI_DianPuAll::readFields(const engine::TemplateFields& f) {
  tmpTeChanDian = f.component<HallPanel>("tmpTeChanDian");
  tmpXiaoMaiDian = f.component<HallPanel>("tmpXiaoMaiDian");
  tmpKFC = f.component<HallPanel>("tmpKFC");
  tmpCoffee = f.component<HallPanel>("tmpCoffee");
  tmpChaPu = f.component<HallPanel>("tmpChaPu");
  tmpGouPiaoTing = f.component<HallPanel>("tmpGouPiaoTing");
  tmpJianPiaoTing = f.component<HallPanel>("tmpJianPiaoTing");
  tmpAnJian = f.component<HallPanel>("tmpAnJian");
  tmpATM = f.component<HallPanel>("tmpATM");
  tmpATM2 = f.component<HallPanel>("tmpATM2");
  f.read("ToShowTime", ToShowTime);
  // Written as a negated comparison so that NaN is rejected along with zero and negative values.
  if (!(ToShowTime > 0)) f.fail("ToShowTime", "must be a positive number of seconds");
}

void NewUI_DianPuAll::awake() {
  // The handle must be kept, since onDestroy needs it to leave the event. The handler holds a Ref,
  // so a tap delivered after this component is gone is dropped.
  hallTaps_ = world().service<HallFacts>().tapped.subscribe(
      [self = engine::Ref<NewUI_DianPuAll>(this)](AllDFianji tag, engine::GameObject* tapped) {
        // The hall collected a tapped coin itself.
        if (NewUI_DianPuAll* me = self.get(); me && tag != AllDFianji::钱) me->GetrOut(tag, tapped);
      });
}

void NewUI_DianPuAll::onDestroy() { world().service<HallFacts>().tapped.leave(hallTaps_); }

// Null means either a tag that has no facility panel or a panel field left empty;
// OpenFacilityPanel treats both alike. A new facility needs a case here, an entry in all() and a
// case in GetrOut.
HallPanel* NewUI_DianPuAll::panelFor(AllDFianji id) const {
  switch (id) {
    case AllDFianji::特产: return tmpTeChanDian.get();
    case AllDFianji::小卖店: return tmpXiaoMaiDian.get();
    case AllDFianji::KFC: return tmpKFC.get();
    case AllDFianji::安检: return tmpAnJian.get();
    case AllDFianji::茶铺: return tmpChaPu.get();
    case AllDFianji::购票厅: return tmpGouPiaoTing.get();
    case AllDFianji::检票厅: return tmpJianPiaoTing.get();
    case AllDFianji::星巴克: return tmpCoffee.get();
    case AllDFianji::ATM: return tmpATM.get();
    case AllDFianji::ATM弹窗: return tmpATM2.get();
    default: return nullptr;
  }
}

// Empty refs are skipped, so the result can be shorter than the list and a position in it does not
// identify a panel.
std::vector<HallPanel*> NewUI_DianPuAll::all() const {
  std::vector<HallPanel*> out;
  for (const auto* ref : {&tmpTeChanDian, &tmpXiaoMaiDian, &tmpKFC, &tmpCoffee, &tmpChaPu, &tmpGouPiaoTing,
                          &tmpJianPiaoTing, &tmpAnJian, &tmpATM, &tmpATM2})
    if (HallPanel* p = ref->get()) out.push_back(p);
  return out;
}

void NewUI_DianPuAll::OpenFacilityPanel(AllDFianji id) {
  // Hidden before the lookup, so the effects are already off when ShowME runs. The branch without
  // a panel has to turn them back on itself.
  panels::hideHudEffects();
  if (HallPanel* panel = panelFor(id)) {
    panel->ShowME();
    return;
  }
  // Repeated taps are kept as separate entries: two taps on the same missing panel add its tag
  // twice.
  unansweredRequests.push_back(id);
  engine::log::info("NewUI_DianPuAll: no panel for hall tap " + std::to_string(static_cast<int>(id)) + " yet");
  // Nothing opened, so nothing will close and bring the effects back.
  panels::showHudEffects();
}

// Money is used only by the coin case and may be null.
void NewUI_DianPuAll::GetrOut(AllDFianji tmpMEid, engine::GameObject* Money) {
  NewUI_Start* hud = NewUI_Start::Ins;
  AllRoomMain* hall = AllRoomMain::ins;
  // The HUD, the hall and the visitor flow can each be absent, so every step of the chain is
  // tested.
  NpcGetOutToShow* flow = hall ? hall->tmpMeShowNPC.get() : nullptr;
  switch (tmpMEid) {
    case AllDFianji::购票厅:
      OpenFacilityPanel(tmpMEid);
      // Opened while tutorial step 5 runs, the step's dialogue moves on (its panel may be gone).
      if (HuoAllData::ShowXinShou(5) == 0)
        if (NewUI_XinShow5* step = NewUI_XinShow5::ins) step->CANnEXT();
      break;
    case AllDFianji::特产:
    case AllDFianji::小卖店:
    case AllDFianji::KFC:
    case AllDFianji::安检:
    case AllDFianji::茶铺:
    case AllDFianji::检票厅:
    case AllDFianji::星巴克:
    case AllDFianji::ATM:
    case AllDFianji::ATM弹窗:
      OpenFacilityPanel(tmpMEid);
      break;
    case AllDFianji::钱:
      // Reached only by direct callers, because the tap handler in awake filters this tag out.
      if (OutMoney* coin = Money ? Money->getComponent<OutMoney>() : nullptr) coin->CanADD();
      break;
    case AllDFianji::礼盒:
      // Without a HUD or router nothing opens. Without a hall flow the pop-up is still requested,
      // but with a null visitor.
      if (NewUI_TanChuang* router = hud ? hud->tmpFToTanChung.get() : nullptr)
        router->GetrOut(ALLTanChuang::礼盒乘客, flow ? flow->tmpLiHeNpc.get() : nullptr, false);
      break;
    case AllDFianji::土豪:
      if (NewUI_TanChuang* router = hud ? hud->tmpFToTanChung.get() : nullptr)
        router->GetrOut(ALLTanChuang::土豪乘客, flow ? flow->tmpTuHao.get() : nullptr, false);
      break;
    case AllDFianji::小偷:
      if (NewUI_XiaoTouBloud* bar = hud ? hud->tmpBloudX.get() : nullptr) bar->DisMe();
      break;
    default:
      break;
  }
}
