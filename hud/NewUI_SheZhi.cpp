/*
 * Runs two on/off switches, each made of a pair of buttons of which one is shown at a time.
 * Pressing the visible button applies the change and swaps it for its partner, along with the mark
 * shown while that sound is off. `CanGetOut` reads the current music flag and volume before each
 * opening, so the buttons agree with changes made elsewhere.
 */
#include "hud/NewUI_SheZhi.h"

#include "engine/audio.h"
#include "engine/component_registry.h"
#include "engine/template.h"
#include "engine/ui/button.h"
#include "engine/world.h"
#include "hud/NewUI_Start.h"

ENGINE_COMPONENT(NewUI_SheZhi);

namespace {
void show(const engine::ObjectRef& o, bool shown) {
  if (engine::GameObject* obj = o.get()) obj->setActive(shown);
}
}  // namespace

void NewUI_SheZhi::readFields(const engine::TemplateFields& f) {
  TanChuangFrame::readFields(f);
  auto child = [&](engine::ObjectRef& out, const char* name) {
    out = f.has(name) ? f.object(name) : gameObject().find(std::string("MEShow/") + name);
  };
  child(BAudioPlay, "BAudioPlay");
  child(BAudioStop, "BAudioStop");
  child(CanShows, "CanShows");
  child(AllAudioPlay, "AllAudioPlay");
  child(AllAudioStop, "AllAudioStop");
  child(CanShows2, "CanShows2");
}

void NewUI_SheZhi::bindButtons() {
  engine::Ref<NewUI_SheZhi> self(this);
  auto bind = [&](const engine::ObjectRef& o, void (NewUI_SheZhi::*fn)()) {
    engine::GameObject* obj = o.get();
    // A switch that is missing or has no button component is passed over, and the others still
    // work.
    if (engine::Button* b = obj ? obj->getComponent<engine::Button>() : nullptr)
      b->onClick().add([self, fn] {
        if (NewUI_SheZhi* me = self.get()) (me->*fn)();
      });
  };
  bind(BAudioPlay, &NewUI_SheZhi::MusicOff);
  bind(BAudioStop, &NewUI_SheZhi::MusicOn);
  bind(AllAudioPlay, &NewUI_SheZhi::SoundOff);
  bind(AllAudioStop, &NewUI_SheZhi::SoundOn);
}

void NewUI_SheZhi::setButtonsLive(bool live) { setLive(GoBick.get(), live); }

void NewUI_SheZhi::CanGetOut(NPCgo_2D*, bool) {
  show(BAudioPlay, false);
  show(BAudioStop, false);
  show(CanShows, false);
  NewUI_Start* hud = NewUI_Start::Ins;
  // Without a HUD the music is shown as off.
  if (hud && hud->AudioCanPlay) {
    show(BAudioPlay, true);
  } else {
    show(BAudioStop, true);
    show(CanShows, true);
  }
  // Only a volume of exactly 1 counts as on. At 0.5 the switch shows off, and pressing it goes to
  // `SoundOn`, which sets the full volume.
  bool soundOn = world().service<engine::Audio>().globalVolume() == 1.0f;
  show(CanShows2, !soundOn);
  show(AllAudioStop, !soundOn);
  show(AllAudioPlay, soundOn);
  // The frame opens last, once the switches show the right state.
  openFrame(false);
}

void NewUI_SheZhi::MusicOff() {
  if (NewUI_Start* hud = NewUI_Start::Ins) hud->OnClose();
  show(CanShows, true);
  show(BAudioStop, true);
  show(BAudioPlay, false);
}

void NewUI_SheZhi::MusicOn() {
  if (NewUI_Start* hud = NewUI_Start::Ins) hud->OnPlay();
  show(CanShows, false);
  show(BAudioPlay, true);
  show(BAudioStop, false);
}

void NewUI_SheZhi::SoundOff() {
  world().service<engine::Audio>().setGlobalVolume(0);
  show(CanShows2, true);
  show(AllAudioStop, true);
  show(AllAudioPlay, false);
}

void NewUI_SheZhi::SoundOn() {
  world().service<engine::Audio>().setGlobalVolume(1);
  show(CanShows2, false);
  show(AllAudioStop, false);
  show(AllAudioPlay, true);
}
