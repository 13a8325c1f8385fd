#pragma once
// What the interface event system tells widgets about a pointer (the mouse or one finger), and the
// handler interfaces a component inherits to hear it. The system sends each event to the hit
// object or, when that object has no handler of the kind, to the nearest parent that has one;
// every enabled component of that object implementing the interface is called.
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

struct PointerEvent {
  static constexpr int kMouse = -1;
  int pointerId = kMouse;   // kMouse, or the finger id of a touch
  int button = 0;
  Vec2 position;            // screen pixels, origin bottom-left
  Vec2 delta;               // since the previous frame
  Vec2 pressPosition;
  ObjectRef hit;            // the topmost raycast target under the pointer now
  ObjectRef pointerEnter;   // the object the pointer is over (for enter and exit)
  ObjectRef pointerPress;   // the object that took the press
  ObjectRef rawPointerPress;
  ObjectRef pointerDrag;    // the object that takes drags of this press
  bool dragging = false;
  bool eligibleForClick = false;
  Vec2 scrollDelta;         // scroll events: the wheel's notches this frame (up is +y)
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void onPointerDown(const PointerEvent& e) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void onPointerUp(const PointerEvent& e) = 0;
};
// Pressed and released over the same object without a drag in between.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void onPointerClick(const PointerEvent& e) = 0;
};
class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void onPointerEnter(const PointerEvent& e) = 0;
};
class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void onPointerExit(const PointerEvent& e) = 0;
};
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void onBeginDrag(const PointerEvent& e) = 0;
};
// Implementing this makes the object the drag target of presses on it or below it.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void onDrag(const PointerEvent& e) = 0;
};
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void onEndDrag(const PointerEvent& e) = 0;
};
// The mouse wheel over the object or below it.
class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void onScroll(const PointerEvent& e) = 0;
};

}  // namespace engine
