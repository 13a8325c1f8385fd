#pragma once
// The hall tap router: turns a tap on a hall object (its tap id, 0 to 14) into the panel or
// action that belongs to it: the ten facility panels, a coin pickup, the two special-visitor
// pop-ups and the thief. It also holds the slide time of every facility panel. A component of the
// HUD, reached through the HUD's `tmpFDianPu`; it follows the hall's taps from its `awake`.
//
// The facility panels are HallPanel objects of the HUD template; a tap on a facility whose panel
// is not in the template yet is recorded as an open request (`OpenFacilityPanel`) and logged.
// The HUD effects are hidden only for the taps that open something (not for a coin, the thief or
// a dropped ticket), so they always come back when that panel or pop-up closes.
//
// Template fields: "tmpTeChanDian", "tmpXiaoMaiDian", "tmpKFC", "tmpCoffee", "tmpChaPu",
// "tmpGouPiaoTing", "tmpJianPiaoTing", "tmpAnJian", "tmpATM", "tmpATM2" (refs to HallPanel
// objects, each optional) and "ToShowTime" (seconds, positive).
#include <cstdint>
#include <vector>

#include "core/ALLenum.h"
#include "engine/component.h"

namespace engine {
class GameObject;
}
class HallPanel;

class NewUI_DianPuAll : public engine::Component {
 public:
  engine::Ref<HallPanel> tmpTeChanDian;    // specialty shop
  engine::Ref<HallPanel> tmpXiaoMaiDian;   // snack shop
  engine::Ref<HallPanel> tmpKFC;           // fast food
  engine::Ref<HallPanel> tmpCoffee;        // coffee shop
  engine::Ref<HallPanel> tmpChaPu;         // tea shop
  engine::Ref<HallPanel> tmpGouPiaoTing;   // ticket hall
  engine::Ref<HallPanel> tmpJianPiaoTing;  // ticket-gate hall
  engine::Ref<HallPanel> tmpAnJian;        // security check
  engine::Ref<HallPanel> tmpATM;           // ATM upgrades
  engine::Ref<HallPanel> tmpATM2;          // ATM cash-out
  float ToShowTime = 0.3f;

  // Facility open requests that found no panel in the template, oldest first.
  std::vector<AllDFianji> unansweredRequests;

  // Routes a hall tap.
  void GetrOut(AllDFianji tmpMEid, engine::GameObject* Money);
  // Opens the facility panel of a tap id 0 to 9.
  void OpenFacilityPanel(AllDFianji id);
  // The panel of a facility tap id, or null.
  HallPanel* panelFor(AllDFianji id) const;
  // The ten facility panels in the close-everything order (unset ones left out).
  std::vector<HallPanel*> all() const;

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void awake() override;
  void onDestroy() override;

 private:
  uint64_t hallTaps_ = 0;
};
