#pragma once
// The game as a player meets the facility panels: the shipped scene and hall on a portrait phone
// screen, the hall's links connected, a save that outlives each launch, the scripted publisher SDK
// and a hand-driven clock. `launch` runs a first launch (which writes the first-run defaults),
// lets `prepare` change the save, then launches again on that save. The comic and the tutorial
// are marked seen unless a test asks otherwise. The HUD is the game's: hall taps reach the panels
// through its tap router, and paths name objects below the router ("KFC/Panel/Close").
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "engine/assets.h"
#include "engine/camera.h"
#include "engine/platform/fake_sdk.h"
#include "engine/prefs_store.h"
#include "engine/template.h"
#include "engine/time_sources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_testing.h"
#include "engine/world.h"
#include "framework/event_dispatch.h"
#include "hall/AllRoomMain.h"
#include "hall/CameraCanGo.h"
#include "hall/DianJIMain.h"
#include "hall/HallLinks.h"
#include "hall/HallScene.h"
#include "hall/Shops.h"
#include "hud/HudLinks.h"
#include "hud/NewUI_DianPuAll.h"
#include "hud/NewUI_Start.h"

namespace panels_test {

inline constexpr const char* kPanels = "GameScene/Canvas/Main/WindowUI/UIStrot/DianPuAll/";

struct PanelGame {
  std::unique_ptr<engine::PrefsStore> prefs = engine::PrefsStore::openInMemory();
  engine::Assets assets{engine::Assets::defaultRoot()};
  engine::FakePublisherSdk sdk;
  engine::ManualTime clock;
  std::unique_ptr<engine::World> world;
  // Event 7 as the hall camera hears it, in order: true frees, false locks.
  std::vector<bool> cameraEvents;

  void launch(const std::function<void()>& prepare = {}, bool tutorialDone = true) {
    build();
    if (tutorialDone) {
      HuoAllData::ChangeManHua();
      for (int step = 1; step <= 7; ++step) HuoAllData::ChangeXinShou(step, 1);
    }
    if (prepare) prepare();
    step();
    relaunch();
  }
  // Quits and starts the game again on the same save.
  void relaunch() {
    build();
    step(2);
    cameraEvents.clear();  // the HUD frees the camera at its first frame
  }
  void build() {
    quit();
    engine::WorldOptions options;
    options.sources = clock.sources();
    world = std::make_unique<engine::World>(options);
    world->screen() = {1080, 1920};
    world->setPrefs(prefs.get());
    world->setAssets(&assets);
    GameMain::timeSite = "none";
    linkHudToSaveData(*world);
    linkHudToHall(*world);
    linkHudToTutorial(*world);
    linkHallToSaveData(*world);
    engine::instantiate("Scenes/Game");
    buildHallScene(*world);
    cameraEvents.clear();
    EventDispatchSync::EventDispatch::RegisterReceiver<bool>(7, [this](const bool& free) { cameraEvents.push_back(free); });
  }
  void quit() {
    world.reset();
    GameMain::timeSite.clear();
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      clock.advance(world->clock().fixedStep);
      world->step();
    }
  }
  void runSeconds(double s) { step(static_cast<int>(s * 60 + 0.5)); }
  ~PanelGame() { quit(); }

  AllRoomMain& hall() const { return *AllRoomMain::ins; }
  NewUI_Start& hud() const { return *NewUI_Start::Ins; }
  NewUI_DianPuAll& router() const { return *NewUI_Start::Ins->tmpFDianPu.get(); }
  ShopRoom& shop(AllRoomToBuy kind) const { return *dynamic_cast<ShopRoom*>(hall().shopOf(kind)); }

  // Taps the hall object with that tap id, and lets the panel slide in. Where the player sees the
  // object, the tap is a short still press through the input; an object outside the view is tapped
  // through the hall camera's tap handler, the step after the ray has found it. The reason when
  // it cannot.
  std::string tapHall(AllDFianji id, double settle = 1.0) {
    engine::GameObject* target = nullptr;
    for (DianJIMain* d : hall().gameObject().getComponentsInChildren<DianJIMain>())
      if (d->tmpMetTag == id && d->gameObject().activeInHierarchy()) target = &d->gameObject();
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
  std::string path(const std::string& p) const { return std::string(kPanels) + p; }
  engine::GameObject* at(const std::string& p) const { return engine::findByPath(*world, path(p)); }
  std::string press(const std::string& p) {
    std::string why;
    return engine::pressButton(*world, path(p), &why) ? "" : why;
  }
  std::string text(const std::string& p) const { return engine::textAt(*world, path(p)).value_or("<none>"); }
  bool shown(const std::string& p) const {
    engine::GameObject* o = at(p);
    return o && o->activeInHierarchy();
  }
  bool interactable(const std::string& p) const {
    engine::GameObject* o = at(p);
    engine::Button* b = o ? o->getComponent<engine::Button>() : nullptr;
    return b && b->isInteractable();
  }
  engine::Color colour(const std::string& p) const {
    engine::GameObject* o = at(p);
    engine::Text* t = o ? o->getComponent<engine::Text>() : nullptr;
    return t ? t->color() : engine::Color::clear();
  }
  float fill(const std::string& p) const {
    engine::GameObject* o = at(p);
    engine::Image* i = o ? o->getComponent<engine::Image>() : nullptr;
    return i ? i->fillAmount() : -1;
  }
  std::string sprite(const std::string& p) const {
    engine::GameObject* o = at(p);
    engine::Image* i = o ? o->getComponent<engine::Image>() : nullptr;
    return i ? i->sprite() : "<none>";
  }
  template <class T>
  T* component(const std::string& p) const {
    engine::GameObject* o = at(p);
    return o ? o->getComponent<T>() : nullptr;
  }
  // The analytics events sent since a mark, as "name:key=value"; "<ad>" for an ad shown.
  std::vector<std::string> eventsSince(size_t from) const {
    std::vector<std::string> out;
    std::string pending;
    auto calls = sdk.calls();
    for (size_t i = from; i < calls.size(); ++i) {
      if (calls[i].method == "putCustomeEvent")
        pending = calls[i].args[0].as<std::string>() + "=" + calls[i].args[1].as<std::string>();
      else if (calls[i].method == "sendCustomeEvent")
        out.push_back(calls[i].args[0].as<std::string>() + ":" + pending);
      else if (calls[i].method == "showReardAd")
        out.push_back("<ad>");
    }
    return out;
  }
  size_t mark() const { return sdk.calls().size(); }
  // The SDK reports the ad: verified (or not) and closed; the reward, if any, comes 0.5 s later.
  void finishAd(bool verified) {
    if (verified) sdk.deliverFromThread("onRewardVerify", true, 1.0f, std::string("coin"));
    sdk.deliverFromThread("onRewardedAdClosed");
    step();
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
