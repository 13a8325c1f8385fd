#pragma once
// Components that turn engine callbacks on a scene object into callables set from outside, so a
// script can react to contacts or pointer input on an object without a component class of its
// own. Add() answers the object's adapter, adding one only when it has none.
//
// The engine has one physics (3D) world: its trigger contacts reach OnTriggerEnterAction,
// OnTriggerStayAction and OnTriggerExitAction; OnTriggerEnter2DAction is kept for callers that
// set it and is never called.
#include <functional>

#include "engine/collider.h"
#include "engine/component.h"
#include "engine/contact_listener.h"
#include "engine/ui/pointer_event.h"

class Event_OnTriggerEnter : public engine::Component, public engine::TriggerListener {
 public:
  using Action = std::function<void(engine::Collider&)>;
  static Event_OnTriggerEnter& Add(engine::GameObject& obj);

  Action OnTriggerEnter2DAction;
  Action OnTriggerEnterAction;
  Action OnTriggerStayAction;
  Action OnTriggerExitAction;

  void onTriggerEnter(engine::Collider& other) override { relay(OnTriggerEnterAction, other); }
  void onTriggerStay(engine::Collider& other) override { relay(OnTriggerStayAction, other); }
  void onTriggerExit(engine::Collider& other) override { relay(OnTriggerExitAction, other); }

 protected:
  void onDestroy() override;

 private:
  static void relay(const Action& a, engine::Collider& other) {
    if (a) {
      Action run = a;  // the action may replace itself
      run(other);
    }
  }
};

// Relays pointer enter, up, exit, click and the drag events (not the press itself).
class Event_OnPlexaEvent : public engine::Component,
                           public engine::PointerEnterHandler,
                           public engine::PointerUpHandler,
                           public engine::PointerExitHandler,
                           public engine::BeginDragHandler,
                           public engine::PointerClickHandler,
                           public engine::DragHandler,
                           public engine::EndDragHandler {
 public:
  using Action = std::function<void(const engine::PointerEvent&)>;
  static Event_OnPlexaEvent& Add(engine::GameObject& obj);

  Action OnPointerEventUpEvent;
  Action OnPointerEnterEvent;
  Action OnPointerEventExitEvent;
  Action OnBeginDragEvent;
  Action OnPointerClickEvent;
  Action OnDragEvent;
  Action OnEndDragEvent;

  void onPointerEnter(const engine::PointerEvent& e) override { relay(OnPointerEnterEvent, e); }
  void onPointerUp(const engine::PointerEvent& e) override { relay(OnPointerEventUpEvent, e); }
  void onPointerExit(const engine::PointerEvent& e) override { relay(OnPointerEventExitEvent, e); }
  void onBeginDrag(const engine::PointerEvent& e) override { relay(OnBeginDragEvent, e); }
  void onPointerClick(const engine::PointerEvent& e) override { relay(OnPointerClickEvent, e); }
  void onDrag(const engine::PointerEvent& e) override { relay(OnDragEvent, e); }
  void onEndDrag(const engine::PointerEvent& e) override { relay(OnEndDragEvent, e); }

 private:
  static void relay(const Action& a, const engine::PointerEvent& e) {
    if (a) {
      Action run = a;
      run(e);
    }
  }
};
