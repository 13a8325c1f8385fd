/*
 * Gives the pages toasts, analytics, the preview stage and the tutorial masks as plain calls. The
 * stage and the masks are looked up anew on each call, and a missing link turns the call into a
 * no-op.
 */
#include "panels/PanelServices.h"

#include "core/GameMain.h"
#include "core/RewardedAdGate.h"
#include "core/UICanGoShowGuangGao.h"
#include "engine/object.h"
#include "engine/ui/hole_mask.h"
#include "engine/ui/rect_transform.h"
#include "hall/CameraCanGo.h"
#include "hud/NewUI_Start.h"

namespace panels {

void toast(const std::string& text) {
  if (UICanGoShowGuangGao::ins) UICanGoShowGuangGao::ins->CanGoShow(text);
}

void analytics(const std::string& event, const std::string& key, const std::string& value) {
  SendGameEvent(event, key, value);
}

namespace {
// Null when GameMain, its Three object or the component on it is absent.
CameraCanPlayShowPeoPle* stage() {
  if (!GameMain::Ins) return nullptr;
  engine::GameObject* o = GameMain::Ins->Three.get();
  return o ? o->getComponent<CameraCanPlayShowPeoPle>() : nullptr;
}
}  // namespace

void showPreview(std::string_view templatePath) {
  if (CameraCanPlayShowPeoPle* s = stage()) s->CanShowMe(templatePath);
}

void closePreview() {
  if (CameraCanPlayShowPeoPle* s = stage()) s->CloseMe();
}

bool previewShown() {
  CameraCanPlayShowPeoPle* s = stage();
  // Shown means that the stage holds an object in tmpNpcs.
  return s && s->tmpNpcs.get() != nullptr;
}

namespace {
engine::GameObject* mask(int step) {
  NewUI_Start* hud = NewUI_Start::Ins;
  if (!hud) return nullptr;
  // Only steps 5 and 6 have a mask here; other steps give null, which both callers skip.
  return step == 5 ? hud->NewXinShow5.get() : step == 6 ? hud->NewXinShow6.get() : nullptr;
}
}  // namespace

void hideTutorialMask(int step) {
  if (engine::GameObject* m = mask(step)) m->setActive(false);
}

// Moves the hole only; it does not activate a hidden mask.
void aimTutorialMask(int step, engine::GameObject& target) {
  engine::GameObject* m = mask(step);
  engine::HoleMask* hole = m ? m->getComponent<engine::HoleMask>() : nullptr;
  if (hole) hole->setTarget(engine::RectTransform::of(target));
}

}  // namespace panels
