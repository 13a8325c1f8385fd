/*
 * Attaches the adapter components and reuses one that is already there, so repeated Add calls on
 * an object share one set of callables.
 */
#include "framework/event_adapters.h"

#include "engine/component_registry.h"
#include "engine/object.h"

ENGINE_COMPONENT(Event_OnTriggerEnter);
ENGINE_COMPONENT(Event_OnPlexaEvent);

Event_OnTriggerEnter& Event_OnTriggerEnter::Add(engine::GameObject& obj) {
  if (auto* a = obj.getComponent<Event_OnTriggerEnter>()) return *a;
  return obj.addComponent<Event_OnTriggerEnter>();
}

// Emptying the callables frees what they captured; relay skips an empty one.
void Event_OnTriggerEnter::onDestroy() {
  OnTriggerEnter2DAction = nullptr;
  OnTriggerEnterAction = nullptr;
  OnTriggerStayAction = nullptr;
  OnTriggerExitAction = nullptr;
}

Event_OnPlexaEvent& Event_OnPlexaEvent::Add(engine::GameObject& obj) {
  if (auto* a = obj.getComponent<Event_OnPlexaEvent>()) return *a;
  return obj.addComponent<Event_OnPlexaEvent>();
}
