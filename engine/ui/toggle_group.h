#pragma once
// Toggles that share a group are exclusive: turning one on turns the others off.
//
// Template fields: "allowSwitchOff" (bool: whether a click may turn the last one off).
#include <vector>

#include "engine/component.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff() const { return allowSwitchOff_; }
  void setAllowSwitchOff(bool on) { allowSwitchOff_ = on; }
  // The live toggles of the group, and those that are on.
  std::vector<Toggle*> toggles() const;
  std::vector<Toggle*> activeToggles() const;
  bool anyTogglesOn() const { return !activeToggles().empty(); }
  void setAllTogglesOff();

 protected:
  void readFields(const TemplateFields& fields) override;

 private:
  friend class Toggle;
  void turnedOn(Toggle& toggle);
  bool allowSwitchOff_ = false;
};

}  // namespace engine
