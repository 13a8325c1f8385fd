/*
 * Steps through one comic page, a panel per button press. start() hides the panels and binds the
 * button; ShowMEbUTTON reveals them in order, then turns to the next page or, on the last one,
 * opens the HUD and removes the comic.
 */
#include "hud/NewUI_ManHuaMain.h"

#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "core/RewardedAdGate.h"
#include "engine/component_registry.h"
#include "engine/template.h"
#include "engine/ui/button.h"
#include "engine/world.h"
#include "framework/ui_mgr.h"
#include "hud/NewUI_Start.h"

ENGINE_COMPONENT(NewUI_ManHuaMain);

void NewUI_ManHuaMain::readFields(const engine::TemplateFields& f) {
  ShowME = f.object("ShowME");
  for (engine::GameObject* o : f.objects("TMPmeALLmANhuA")) TMPmeALLmANhuA.push_back(o);
  tmpNext = f.object("tmpNext");
  TMPmefather = f.object("TMPmefather");
  f.read("MyID", MyID);
}

void NewUI_ManHuaMain::start() {
  SendGameEvent("gt_Animation", "start", "0");
  for (const engine::ObjectRef& panel : TMPmeALLmANhuA)
    if (engine::GameObject* o = panel.get()) o->setActive(false);
  engine::GameObject* button = ShowME.get();
  if (auto* b = button ? button->getComponent<engine::Button>() : nullptr) {
    engine::Ref<NewUI_ManHuaMain> self(this);
    b->onClick().add([self] {
      if (NewUI_ManHuaMain* me = self.get()) me->ShowMEbUTTON();
    });
  }
}

void NewUI_ManHuaMain::ShowMEbUTTON() {
  // aDDme counts presses and doubles as the index of the next panel. With three panels, presses
  // one to three show indexes 0 to 2 and the fourth leaves the page. An empty panel ref still uses
  // up a press.
  if (aDDme < static_cast<int>(TMPmeALLmANhuA.size())) {
    if (engine::GameObject* o = TMPmeALLmANhuA[aDDme].get()) o->setActive(true);
  } else if (MyID == kLastPage) {
    if (GameMain::Ins && GameMain::Ins->UIMgr) GameMain::Ins->UIMgr->CreateUIByPath(NewUI_Start::kPath, true);
    SendGameEvent("gt_Animation", "end", "0");
    HuoAllData::ChangeManHua();
    // The comic is a panel of the panel manager: closing it releases its template with it.
    if (engine::GameObject* root = TMPmefather.get()) {
      if (auto* panel = root->getComponent<VURovev::UI::UIBase>())
        panel->Close();
      else
        world().destroy(root);
    }
  } else {
    // The next page is switched on before this one is switched off.
    if (engine::GameObject* next = tmpNext.get()) next->setActive(true);
    gameObject().setActive(false);
  }
  ++aDDme;
}
