#include "hud/HudLinks.h"

#include "core/SaveDataLinks.h"
#include "engine/world.h"
#include "hud/NewUI_ShowUpGoText.h"
#include "hud/NewUI_Start.h"

namespace {

engine::ObjectRef* buttonOf(NewUI_Start& hud, FeatureButton button) {
  switch (button) {
    case FeatureButton::QianDao: return &hud.QianDao;
    case FeatureButton::ChouJiang: return &hud.ChouJiang;
    case FeatureButton::ShuangBei: return &hud.ShuangBei;
    case FeatureButton::Renwu: return &hud.Renwu;
    case FeatureButton::SuiPian: return &hud.SuiPian;
  }
  return nullptr;
}

}  // namespace

void linkHudToSaveData(engine::World& world) {
  auto& links = world.service<SaveDataLinks>();
  links.refreshCounters = [] {
    if (NewUI_Start* hud = NewUI_Start::Ins) hud->ShowUp();
  };
  links.floatingLabel = [](CounterKind kind, int amount) {
    if (NewUI_Start* hud = NewUI_Start::Ins)
      if (NewUI_ShowUpGoText* label = hud->tmpUpText.get()) label->ShowME(static_cast<int>(kind), amount);
  };
  links.hudShown = [] {
    NewUI_Start* hud = NewUI_Start::Ins;
    return hud && hud->gameObject().activeInHierarchy();
  };
  links.showFeatureButton = [](FeatureButton button) {
    NewUI_Start* hud = NewUI_Start::Ins;
    engine::ObjectRef* ref = hud ? buttonOf(*hud, button) : nullptr;
    if (engine::GameObject* o = ref ? ref->get() : nullptr; o && !o->activeSelf()) o->setActive(true);
  };
}
