/*
 * Routes a pop-up id to the frame the template wires for it and opens that frame through
 * CanGetOut. GetrOut asks popupFor first and returns on null, so the HUD effects are hidden only
 * once a frame is known. The visitor and the CANShow flag reach just the ids that use them; other
 * ids get null and false.
 */
#include "panels/NewUI_TanChuang.h"

#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/template.h"
#include "hud/NewUI_Start.h"
#include "panels/PanelCalls.h"
#include "panels/TanChuangFrame.h"

ENGINE_COMPONENT(NewUI_TanChuang);

void NewUI_TanChuang::readFields(const engine::TemplateFields& f) {
  tmpQianDao = f.component<TanChuangFrame>("tmpQianDao");
  tmpShowYi = f.component<TanChuangFrame>("tmpShowYi");
  tmpJiaSu = f.component<TanChuangFrame>("tmpJiaSu");
  tmpCheZhan = f.component<TanChuangFrame>("tmpCheZhan");
  tmpSheZhi = f.component<TanChuangFrame>("tmpSheZhi");
  tmpTuHao = f.component<TanChuangFrame>("tmpTuHao");
  tmpLiHe = f.component<TanChuangFrame>("tmpLiHe");
  tmpChouJiang = f.component<TanChuangFrame>("tmpChouJiang");
  f.read("ToShowTime", ToShowTime);
  // Written as a negation so that NaN fails too; `ToShowTime <= 0` would let it through.
  if (!(ToShowTime > 0)) f.fail("ToShowTime", "must be a positive number of seconds");
}

// There is no default case, so a compiler's switch warning can point out an enumerator added
// later. A value outside the enumerators reaches the last return and also gives null.
TanChuangFrame* NewUI_TanChuang::popupFor(ALLTanChuang id) const {
  switch (id) {
    case ALLTanChuang::收益: return tmpShowYi.get();
    case ALLTanChuang::补充加速: return tmpJiaSu.get();
    case ALLTanChuang::签到: return tmpQianDao.get();
    case ALLTanChuang::车站宣传: return tmpCheZhan.get();
    case ALLTanChuang::设置: return tmpSheZhi.get();
    case ALLTanChuang::土豪乘客: return tmpTuHao.get();
    case ALLTanChuang::礼盒乘客: return tmpLiHe.get();
    case ALLTanChuang::抽奖: return tmpChouJiang.get();
    case ALLTanChuang::特产弹窗: return nullptr;
  }
  return nullptr;
}

std::vector<TanChuangFrame*> NewUI_TanChuang::all() const {
  std::vector<TanChuangFrame*> out;
  for (const auto* ref : {&tmpQianDao, &tmpShowYi, &tmpJiaSu, &tmpCheZhan, &tmpSheZhi, &tmpTuHao, &tmpLiHe,
                          &tmpChouJiang})
    if (TanChuangFrame* p = ref->get()) out.push_back(p);
  return out;
}

void NewUI_TanChuang::GetrOut(ALLTanChuang tmpMEid, NPCgo_2D* tmpNpc, bool CANShow) {
  TanChuangFrame* popup = popupFor(tmpMEid);
  if (!popup) {
    // The local-specialty pop-up has no frame of its own; every other id must have one wired.
    if (tmpMEid != ALLTanChuang::特产弹窗)
      engine::log::missing(gameObject(), "a frame for pop-up id " + std::to_string(static_cast<int>(tmpMEid)),
                           "it does not open");
    return;
  }
  panels::hideHudEffects();
  switch (tmpMEid) {
    // The one pop-up that is handed CANShow; a visitor passed along with this id is dropped.
    case ALLTanChuang::补充加速:
      popup->CanGetOut(nullptr, CANShow);
      break;
    case ALLTanChuang::土豪乘客:
      // Both links are tested, so a missing HUD or button does not stop the pop-up from opening.
      if (NewUI_Start* hud = NewUI_Start::Ins)
        if (engine::GameObject* b = hud->B_TuHao.get()) b->setActive(false);
      popup->CanGetOut(tmpNpc, false);
      break;
    case ALLTanChuang::礼盒乘客:
      popup->CanGetOut(tmpNpc, false);
      break;
    default:
      popup->CanGetOut(nullptr, false);
      break;
  }
}
