/*
 * Keeps a toggle's state in line with its group's rule: a click goes through setIsOn to apply,
 * which may refuse to switch off, or switches on and has the group turn the others off before its
 * own listeners run.
 */
#include "engine/ui/toggle.h"

#include "engine/component_registry.h"
#include "engine/template.h"
#include "engine/ui/toggle_group.h"

namespace engine {

ENGINE_COMPONENT(Toggle);

void Toggle::readFields(const TemplateFields& f) {
  Selectable::readFields(f);
  f.read("isOn", isOn_);
  if (f.has("group")) group_ = f.component<ToggleGroup>("group");
}

ToggleGroup* Toggle::group() const { return group_.get(); }

void Toggle::setGroup(ToggleGroup* group) {
  group_ = group;
  if (group && isOn_) group->turnedOn(*this);
}

void Toggle::setIsOn(bool on) { apply(on, true); }
void Toggle::setIsOnWithoutNotify(bool on) { apply(on, false); }
void Toggle::setIsOnFromGroup(bool on) {
  if (isOn_ == on) return;
  isOn_ = on;
  onValueChanged_.invoke(on);
}

void Toggle::apply(bool on, bool notify) {
  if (isOn_ == on) return;
  ToggleGroup* g = group();
  if (!on && g && !g->allowSwitchOff() && g->activeToggles().size() <= 1) return;
  isOn_ = on;
  // Turning the others off runs their listeners, which may destroy this toggle, so its own list is
  // touched only if the ref still holds.
  Ref<Toggle> self(this);
  if (on && g) g->turnedOn(*this);
  if (notify && self) onValueChanged_.invoke(on);
}

void Toggle::onPointerClick(const PointerEvent& e) {
  if (e.button != 0 || !isInteractable()) return;
  setIsOn(!isOn_);
}

}  // namespace engine
