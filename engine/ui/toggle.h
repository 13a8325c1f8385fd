#pragma once
// A switch that a click flips; in a group, the one that is on turns the others off.
//
// Template fields: the selectable's ("interactable", "targetGraphic") and "isOn" (bool), "group"
// ({ "ref": path } to an object with a ToggleGroup). Listeners are added by code.
#include "engine/ui/listeners.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
 public:
  bool isOn() const { return isOn_; }
  // Changes the state and tells the listeners when it changed. Turning off the only toggle that is
  // on in a group without allowSwitchOff does nothing.
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);
  ToggleGroup* group() const;
  void setGroup(ToggleGroup* group);
  Listeners<bool>& onValueChanged() { return onValueChanged_; }
  void onPointerClick(const PointerEvent& e) override;

 protected:
  void readFields(const TemplateFields& fields) override;

 private:
  friend class ToggleGroup;
  void setIsOnFromGroup(bool on);
  void apply(bool on, bool notify);
  bool isOn_ = false;
  Ref<ToggleGroup> group_;
  Listeners<bool> onValueChanged_;
};

}  // namespace engine
