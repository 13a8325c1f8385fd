#pragma once
// The base of the widgets a player operates (buttons, toggles, sliders).
//
// Template fields (every selectable): "interactable" (bool), "targetGraphic" ({ "ref": path } to
// an object with a graphic).
#include "engine/component.h"

namespace engine {

class Graphic;

class Selectable : public Component {
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool on) { interactable_ = on; }
  // Interactable, enabled, on an active object, and allowed by every canvas group above.
  bool isInteractable() const;
  Graphic* targetGraphic() const;
  void setTargetGraphic(Graphic* g);

 protected:
  void readFields(const TemplateFields& fields) override;

 private:
  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
};

}  // namespace engine
