/*
 * Turns a facility tap id into a template path and asks the panel manager for the panel at that
 * path. An empty path means the id has no panel, and both openedPanel and openFacilityPanel stop
 * on it before they touch the manager. Only openFacilityPanel creates and shows; openedPanel just
 * looks up.
 */
#include "panels/PanelRouting.h"

#include "core/GameMain.h"
#include "engine/object.h"
#include "engine/world.h"
#include "framework/ui_mgr.h"
#include "hall/HallHud.h"
#include "panels/HallPanel.h"

namespace panels {

namespace {
const char* panelName(AllDFianji id) {
  switch (id) {
    case AllDFianji::特产: return "TeChanDian";
    case AllDFianji::小卖店: return "XiaoMaiDian";
    case AllDFianji::KFC: return "KFC";
    case AllDFianji::安检: return "AnJian";
    case AllDFianji::茶铺: return "ChaPu";
    case AllDFianji::购票厅: return "GouPiaoTing";
    case AllDFianji::检票厅: return "JianPiaoTing";
    case AllDFianji::星巴克: return "Coffee";
    case AllDFianji::ATM: return "ATM";
    case AllDFianji::ATM弹窗: return "ATM2";
    default: return nullptr;
  }
}

// Accepts null, so a failed creation comes out as a null panel.
HallPanel* panelIn(engine::GameObject* root) { return root ? root->getComponentInChildren<HallPanel>(true) : nullptr; }
}  // namespace

std::string panelTemplate(AllDFianji id) {
  const char* name = panelName(id);
  // KFC, for example, gives "NewUI/Panels/KFC.prefab".
  return name ? std::string("NewUI/Panels/") + name + ".prefab" : std::string();
}

HallPanel* openedPanel(AllDFianji id) {
  const std::string path = panelTemplate(id);
  if (path.empty() || !GameMain::Ins || !GameMain::Ins->UIMgr) return nullptr;
  VURovev::UI::UIBase* ui = GameMain::Ins->UIMgr->GetUIByPath(path);
  return ui ? panelIn(&ui->gameObject()) : nullptr;
}

HallPanel* openFacilityPanel(AllDFianji id) {
  const std::string path = panelTemplate(id);
  if (path.empty() || !GameMain::Ins || !GameMain::Ins->UIMgr) return nullptr;
  HallPanel* panel = panelIn(GameMain::Ins->UIMgr->CreateUIByPath(path, true));
  if (panel) panel->ShowME();
  return panel;
}

void routeHallTapsToPanels(engine::World& world) {
  // Replaces the handler set before. The lambda captures nothing, so it depends on no object's
  // lifetime, and it ignores the tapped object.
  world.service<HallHudLinks>().routeTap = [](AllDFianji id, engine::GameObject*) { openFacilityPanel(id); };
}

}  // namespace panels
