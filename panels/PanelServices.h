#pragma once
// What every facility panel asks of the game around it: the button sounds, the hall camera lock
// (event 7), the HUD effects coming back after a panel has closed, the toast, the analytics
// events, the staff preview stage and the tutorial's highlight masks on the HUD.
#include <string>
#include <string_view>

#include "framework/btn_audio_type.h"

namespace engine {
class GameObject;
}

namespace panels {

void playButton(VURovev::Common::BtnAudioType type);
// Event 7: false locks the hall camera and its taps, true frees them.
void sendHallCamera(bool free);
// The HUD's two effects return (nothing without a HUD).
void restoreHudEffects();
// The toast banner (nothing without one).
void toast(const std::string& text);
// One analytics event with one parameter.
void analytics(const std::string& event, const std::string& key, const std::string& value);
// The staff preview stage: shows a copy of the template, or removes the model shown.
void showPreview(std::string_view templatePath);
void closePreview();
// Whether the preview stage shows a model now.
bool previewShown();
// Tutorial masks on the HUD: step 5's highlight (the ticket hall's buy button) and step 6's (the
// snack staff page's hire). Aiming sets the hole over a button; hiding hides the mask.
void hideTutorialMask(int step);
void aimTutorialMask(int step, engine::GameObject& target);

}  // namespace panels
