/*
 * Passes small requests on to the audio manager, the event dispatcher and the HUD; those that need
 * GameMain or the HUD do nothing while it is null.
 */
#include "panels/PanelCalls.h"

#include "core/EventConst.h"
#include "core/GameMain.h"
#include "framework/audio_mgr.h"
#include "framework/event_dispatch.h"
#include "hud/NewUI_Start.h"

namespace panels {

void buttonSound(VURovev::Common::BtnAudioType type) {
  if (GameMain::Ins)
    if (VURovev::Common::AudioMgr* audio = GameMain::Ins->AudioMgr.get()) audio->PlayBtnEffect(type);
}

void hallCamera(bool free) { EventDispatchSync::EventDispatch::Dispatch<bool>(EventConst::tmpCameraCanGo, free); }

void hideHudEffects() {
  if (NewUI_Start* hud = NewUI_Start::Ins) hud->CloseMyTeXiao();
}

void showHudEffects() {
  if (NewUI_Start* hud = NewUI_Start::Ins) hud->OpenTeXiao();
}

// Without a GameMain, ads count as switched off.
bool adsSwitchedOn() { return GameMain::Ins && GameMain::Ins->GuangGaoKaiGuan; }

}  // namespace panels
