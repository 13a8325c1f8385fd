#pragma once
// Small calls every hall overlay makes: a button sound, locking and freeing the hall camera
// (event 7), and the HUD's two effects.
#include "framework/btn_audio_type.h"

namespace panels {

// One of the standard button sounds, through the composition root's audio manager.
void buttonSound(VURovev::Common::BtnAudioType type);
// Event 7: false locks the hall camera and its taps, true frees them.
void hallCamera(bool free);
// The HUD's two effects, hidden while an overlay is open (nothing without a HUD).
void hideHudEffects();
void showHudEffects();
// Whether rewarded ads are switched on (off grants every ad-gated reward at once).
bool adsSwitchedOn();

}  // namespace panels
