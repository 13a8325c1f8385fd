#pragma once
// The pop-up router: opens the hall's modal pop-ups by pop-up id (double income, speed-up refill,
// sign-in, station promotion, settings, wealthy visitor, gift box, lottery) and holds their
// shared scale time. The pop-ups are objects of the HUD template, shown and hidden by their frame
// (panels/TanChuangFrame.h). The HUD reaches the router through its `tmpFToTanChung`.
//
// Template fields: "tmpQianDao", "tmpShowYi", "tmpJiaSu", "tmpCheZhan", "tmpSheZhi", "tmpTuHao",
// "tmpLiHe", "tmpChouJiang" (refs to the pop-ups) and "ToShowTime" (seconds, positive).
#include <vector>

#include "core/ALLenum.h"
#include "engine/component.h"

class TanChuangFrame;
class NPCgo_2D;

class NewUI_TanChuang : public engine::Component {
 public:
  engine::Ref<TanChuangFrame> tmpQianDao;    // sign-in
  engine::Ref<TanChuangFrame> tmpShowYi;     // double income
  engine::Ref<TanChuangFrame> tmpJiaSu;      // speed-up refill
  engine::Ref<TanChuangFrame> tmpCheZhan;    // station promotion
  engine::Ref<TanChuangFrame> tmpSheZhi;     // settings
  engine::Ref<TanChuangFrame> tmpTuHao;      // wealthy visitor
  engine::Ref<TanChuangFrame> tmpLiHe;       // gift box
  engine::Ref<TanChuangFrame> tmpChouJiang;  // lottery
  float ToShowTime = 0.3f;

  // Opens a pop-up. The HUD effects are hidden only when a pop-up answers the id (2 and
  // unknown ids open nothing and leave them as they are). Pop-up 6 first hides the HUD's
  // wealthy-visitor button.
  void GetrOut(ALLTanChuang tmpMEid, NPCgo_2D* tmpNpc, bool CANShow);
  // The pop-up that answers an id, or null.
  TanChuangFrame* popupFor(ALLTanChuang id) const;
  // The eight pop-ups in the order the close-everything closes them (unset ones left out).
  std::vector<TanChuangFrame*> all() const;

 protected:
  void readFields(const engine::TemplateFields& f) override;
};
