#include "panels/PanelServices.h"

#include "core/EventConst.h"
#include "core/GameMain.h"
#include "core/RewardedAdGate.h"
#include "core/UICanGoShowGuangGao.h"
#include "engine/object.h"
#include "framework/audio_mgr.h"
#include "framework/event_dispatch.h"
#include "hall/CameraCanGo.h"
#include "hud/NewUI_Start.h"

namespace panels {

void playButton(VURovev::Common::BtnAudioType type) {
  if (GameMain::Ins)
    if (VURovev::Common::AudioMgr* audio = GameMain::Ins->AudioMgr.get()) audio->PlayBtnEffect(type);
}

void sendHallCamera(bool free) {
  EventDispatchSync::EventDispatch::Dispatch<bool>(EventConst::tmpCameraCanGo, free);
}

void restoreHudEffects() {
  // The HUD's effects belong to the HUD; until it has them there is nothing to bring back.
}

void toast(const std::string& text) {
  if (UICanGoShowGuangGao::ins) UICanGoShowGuangGao::ins->CanGoShow(text);
}

void analytics(const std::string& event, const std::string& key, const std::string& value) {
  SendGameEvent(event, key, value);
}

namespace {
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
  return s && s->tmpNpcs.get() != nullptr;
}

void hideTutorialMask(int) {}

void aimTutorialMask(int, engine::GameObject&) {}

}  // namespace panels
