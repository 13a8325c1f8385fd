/*
 * Keeps no member list: it searches the world for toggles that name this group, and when one
 * reports turning on it switches the others off directly.
 */
#include "engine/ui/toggle_group.h"

#include "engine/component_registry.h"
#include "engine/template.h"
#include "engine/world.h"
#include "engine/ui/toggle.h"

namespace engine {

ENGINE_COMPONENT(ToggleGroup);

void ToggleGroup::readFields(const TemplateFields& f) { f.read("allowSwitchOff", allowSwitchOff_); }

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : world().findObjectsOfType<Toggle>(true))
    if (t->group() == this) out.push_back(t);
  return out;
}

std::vector<Toggle*> ToggleGroup::activeToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles())
    if (t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::setAllTogglesOff() {
  // The rule is lifted for the loop, as Toggle::apply would otherwise refuse to turn the last one
  // off.
  bool keep = allowSwitchOff_;
  allowSwitchOff_ = true;
  for (Toggle* t : toggles()) t->setIsOn(false);
  allowSwitchOff_ = keep;
}

void ToggleGroup::turnedOn(Toggle& toggle) {
  // Refs, because a listener run for one toggle may destroy another before its turn.
  std::vector<Ref<Toggle>> others;
  for (Toggle* t : toggles())
    if (t != &toggle && t->isOn()) others.emplace_back(t);
  for (auto& r : others)
    if (Toggle* t = r.get()) t->setIsOnFromGroup(false);
}

}  // namespace engine
