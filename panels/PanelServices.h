#pragma once
// What the facility panels ask of the game around them beyond PanelCalls.h: the toast, the
// analytics events, the staff preview stage and the tutorial's highlight masks on the HUD.
#include <string>
#include <string_view>

#include "panels/PanelCalls.h"

namespace engine {
class GameObject;
}

namespace panels {

// The toast banner (nothing without one).
void toast(const std::string& text);
// One analytics event with one parameter.
void analytics(const std::string& event, const std::string& key, const std::string& value);
// The staff preview stage: shows a copy of the template, or removes the model shown.
void showPreview(std::string_view templatePath);
void closePreview();
// Whether the preview stage shows a model now.
bool previewShown();
// The HUD's tutorial masks of step 5 (the ticket hall's buy) and step 6 (the snack shop's staff
// hire): hiding one, or aiming its see-through hole at a control. Nothing without a HUD.
void hideTutorialMask(int step);
void aimTutorialMask(int step, engine::GameObject& target);

}  // namespace panels
