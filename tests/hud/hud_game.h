#pragma once
// The game as a player meets the hall HUD and its panels: the shipped scene, hall and HUD template
// on a portrait phone screen, built by the game's assembly itself (`buildGameScene`), so the test
// game is wired exactly as the program is; a save that outlives each launch, the scripted
// publisher SDK and a hand-driven clock. `launch` runs the first frame; the save is prepared by a
// function run in a first launch (so the first-run defaults are written), and the comic and
// tutorial are marked seen unless a test asks otherwise. The panels' tests build on it
// (`tests/panels/panel_game.h`).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/assembly/GameScene.h"
#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "engine/assets.h"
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
#include "engine/camera.h"
#include "hall/AllRoomMain.h"
#include "hall/CameraCanGo.h"
#include "hall/DianJIMain.h"
#include "hall/HallHud.h"
#include "hall/NpcGetOutToShow.h"
#include "hud/NewUI_Start.h"
#include "support/sdk_events.h"

namespace hud_test {

inline constexpr const char* kHud = "GameScene/Canvas/Main/WindowUI/UIStrot/";

struct HudGame {
  std::unique_ptr<engine::PrefsStore> prefs = engine::PrefsStore::openInMemory();
  engine::Assets assets{engine::Assets::defaultRoot()};
  engine::FakePublisherSdk sdk;
  engine::ManualTime clock;
  std::unique_ptr<engine::World> world;
  // Event 7 as the hall camera hears it, in order: true frees, false locks.
  std::vector<bool> cameraEvents;
  // Where the paths of `at`, `press`, `text` and the other readers start.
  std::string root = kHud;

  // Marks the comic seen and tutorial steps 1 to 6 done, then runs `prepare` on the save.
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
  // Quits and starts the game again on the same save, and runs its first frame.
  virtual void relaunch() {
    build();
    step();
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
    buildGameScene(*world);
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
  virtual ~HudGame() { quit(); }

  NewUI_Start& hud() const { return *NewUI_Start::Ins; }
  NpcGetOutToShow& passengers() const { return *AllRoomMain::ins->tmpMeShowNPC.get(); }
  std::string path(const std::string& p) const { return root + p; }
  engine::GameObject* at(const std::string& p) const { return engine::findByPath(*world, path(p)); }
  // Presses the button at the path (relative to `root`); the reason when it cannot.
  std::string press(const std::string& p) {
    std::string why;
    return engine::pressButton(*world, path(p), &why) ? "" : why;
  }
  // Taps the hall object with that tap id as the player does: a short still click where the hall
  // camera shows it (the camera's ray finds it). The reason when it cannot.
  std::string tapHall(AllDFianji id) {
    engine::GameObject* target = tappable(id);
    if (!target) return "no tappable hall object with that id";
    engine::Camera* cam = engine::Camera::main(*world);
    if (!cam) return "no hall camera";
    const engine::Vec3 p = cam->worldToScreenPoint(target->transform().position());
    if (p.x < 0 || p.y < 0 || p.x > world->screen().width || p.y > world->screen().height)
      return "the object is off screen";
    engine::clickAt(*world, {p.x, p.y});
    return "";
  }
  // The shown hall object with that tap id (the last one), or null.
  engine::GameObject* tappable(AllDFianji id) const {
    engine::GameObject* target = nullptr;
    for (DianJIMain* d : AllRoomMain::ins->gameObject().getComponentsInChildren<DianJIMain>())
      if (d->tmpMetTag == id && d->gameObject().activeInHierarchy()) target = &d->gameObject();
    return target;
  }
  std::string text(const std::string& p) const { return engine::textAt(*world, path(p)).value_or("<none>"); }
  bool shown(const std::string& p) const {
    engine::GameObject* o = at(p);
    return o && o->activeInHierarchy();
  }
  template <class T>
  T* component(const std::string& p) const {
    engine::GameObject* o = at(p);
    return o ? o->getComponent<T>() : nullptr;
  }
  bool interactable(const std::string& p) const {
    auto* b = component<engine::Button>(p);
    return b && b->isInteractable();
  }
  engine::Color colour(const std::string& p) const {
    auto* t = component<engine::Text>(p);
    return t ? t->color() : engine::Color::clear();
  }
  float fill(const std::string& p) const {
    auto* i = component<engine::Image>(p);
    return i ? i->fillAmount() : -1;
  }
  std::string sprite(const std::string& p) const {
    auto* i = component<engine::Image>(p);
    return i ? i->sprite() : "<none>";
  }
  // The analytics events sent since a mark, as "name:key=value"; "<ad>" for an ad shown.
  std::vector<std::string> eventsSince(size_t from) const { return test_support::analyticsSince(sdk, from); }
  size_t mark() const { return sdk.calls().size(); }
  // The SDK reports the ad: verified (or not) and closed; the reward, if any, comes 0.5 s later.
  void finishAd(bool verified) {
    if (verified) sdk.deliverFromThread("onRewardVerify", true, 1.0f, std::string("coin"));
    sdk.deliverFromThread("onRewardedAdClosed");
    step();
  }
};

}  // namespace hud_test
