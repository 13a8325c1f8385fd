#pragma once
// A button: a click on it, while it is interactable, runs its onClick listeners.
//
// Template fields: the selectable's ("interactable", "targetGraphic"). Listeners are added by code.
#include "engine/ui/listeners.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button : public Selectable, public PointerClickHandler {
 public:
  Listeners<>& onClick() { return onClick_; }
  // Runs the listeners as a click would; false (nothing run) when not interactable.
  bool press();
  void onPointerClick(const PointerEvent& e) override;

 private:
  Listeners<> onClick_;
};

}  // namespace engine
