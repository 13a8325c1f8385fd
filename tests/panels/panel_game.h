#pragma once
// The game as a player meets the facility panels: the HUD's game (`hud_test::HudGame`, built by
// the game's assembly) with paths below the HUD's facility router ("KFC/Panel/Close") and two
// frames run at each launch. Hall taps reach the panels through the HUD's tap router; an object
// outside the view is tapped through the hall camera's tap handler.
#include <functional>
#include <string>

#include "core/HuoAllData.h"
#include "engine/camera.h"
#include "engine/ui/ui_testing.h"
#include "hall/AllRoomMain.h"
#include "hall/CameraCanGo.h"
#include "hall/DianJIMain.h"
#include "hall/Shops.h"
#include "hud/NewUI_DianPuAll.h"
#include "hud/NewUI_Start.h"
#include "hud/hud_game.h"

namespace panels_test {

struct PanelGame : hud_test::HudGame {
  PanelGame() { root = std::string(hud_test::kHud) + "DianPuAll/"; }

  // Quits and starts the game again on the same save, and runs two frames.
  void relaunch() override {
    build();
    step(2);
    cameraEvents.clear();  // the HUD frees the camera at its first frame
  }

  AllRoomMain& hall() const { return *AllRoomMain::ins; }
  NewUI_DianPuAll& router() const { return *NewUI_Start::Ins->tmpFDianPu.get(); }
  ShopRoom& shop(AllRoomToBuy kind) const { return *dynamic_cast<ShopRoom*>(hall().shopOf(kind)); }

  // Taps the hall object with that tap id, and lets the panel slide in. Where the player sees the
  // object, the tap is a short still press through the input; an object outside the view is tapped
  // through the hall camera's tap handler, the step after the ray has found it. The reason when
  // it cannot.
  std::string tapHall(AllDFianji id, double settle = 1.0) {
    engine::GameObject* target = tappable(id);
    if (!target) return "no tappable hall object with that id";
    engine::Camera* cam = engine::Camera::main(*world);
    if (!cam || !CameraCanGo::ins) return "no hall camera";
    const engine::Vec3 p = cam->worldToScreenPoint(target->transform().position());
    if (p.x >= 0 && p.y >= 0 && p.x <= world->screen().width && p.y <= world->screen().height)
      engine::clickAt(*world, {p.x, p.y});
    else
      CameraCanGo::ins->AddTan(id, target);
    runSeconds(settle);
    return "";
  }
};

// Raises a saved level (through its change function) until it reads `level`.
inline void raiseTo(int (*show)(), void (*change)(), int level) {
  for (int guard = 0; show() < level && guard < 40; ++guard) change();
}

// Sets the balances of the save.
inline void setBalances(int gold, int wood, int tickets, int diamonds = 0) {
  HuoAllData::ChangeGard(gold - HuoAllData::ShowGard(), true);
  HuoAllData::ChangeWood(wood - HuoAllData::ShowWood(), true);
  HuoAllData::ChangeChePiao(tickets - HuoAllData::ShowChePiao(), true);
  HuoAllData::ChangeZuanShi(diamonds - HuoAllData::ShowZuanShi(), true);
}

}  // namespace panels_test
