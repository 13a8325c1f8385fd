/*
 * Turns a click with button 0, or a direct press() call, into one run of the listeners.
 */
#include "engine/ui/button.h"

#include "engine/component_registry.h"

namespace engine {

ENGINE_COMPONENT(Button);

bool Button::press() {
  if (!isInteractable()) return false;
  onClick_.invoke();
  return true;
}

void Button::onPointerClick(const PointerEvent& e) {
  if (e.button == 0) press();
}

}  // namespace engine
