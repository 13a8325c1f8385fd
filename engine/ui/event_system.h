#pragma once
// The interface's event system: a per-world service (world.service<EventSystem>(), installed by the
// first canvas) that, at the start of every frame, fits root canvases to the screen and turns the
// frame's input into pointer events for the widgets.
//
// Pointers: the mouse (button 0), or, in a frame with touches, every touch instead. For each
// pointer it finds the topmost raycast target (see widget_raycast.h) and sends:
//   enter / exit   to each object along the hit's parent chain as the pointer comes and goes
//                  (a finger leaves everything when it lifts);
//   down           on press, to the nearest handler up from the hit; that object (or, without
//                  one, the nearest click handler) holds the press;
//   begin drag / drag / end drag  to the nearest drag handler up from the pressed hit, once the
//                  pointer has moved dragThreshold pixels from the press; a drag taken by another
//                  object than the press releases the press without a click;
//   up             on release, to the object that holds the press;
//   click          on release over the same click handler that holds the press.
//   scroll         the mouse wheel, to the nearest scroll handler up from the hit under the mouse.
// A handler object gets the call on each of its enabled components implementing the interface.
#include <map>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/pointer_event.h"
#include "engine/internal/widget_raycast.h"

namespace engine {

class Canvas;
class World;

// Idle frames are cheap: a mouse that neither moves nor presses is not hit tested again; root
// canvases are fitted again only when the screen size, a canvas or scaler, the hierarchy, or a
// root canvas's placement changed; and the rectangles are re-laid only when a root canvas
// changed its size or scale.
class EventSystem {
 public:
  explicit EventSystem(World& world);
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // Every raycast target under the point, topmost first.
  std::vector<WidgetHit> raycastAll(Vec2 screenPoint) const;
  GameObject* topmostAt(Vec2 screenPoint) const;
  // Whether the pointer is over a raycast target (the hall camera ignores taps on the interface).
  bool isPointerOverWidget(int pointerId = PointerEvent::kMouse) const;
  // The object that would take a press, and a click, on this hit (itself or a parent); null if none.
  static GameObject* pressTargetFor(GameObject* hit);
  static GameObject* clickTargetFor(GameObject* hit);

  float dragThreshold() const { return dragThreshold_; }
  void setDragThreshold(float pixels) { dragThreshold_ = pixels; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }

  // A press and release at a point, sent at once through the same path as a finger's tap; no
  // frame passes. Used by the interface test helpers.
  void tapAt(Vec2 screenPoint);

  // Canvases register on creation, so the frame start fits root canvases without a scene search.
  void registerCanvas(Canvas& canvas);
  // A canvas went, or a scaler changed: the canvases are fitted again at the next frame start.
  void layoutChanged() { layoutDirty_ = true; }
  // Every canvas registered so far (some may be gone).
  const std::vector<Ref<Canvas>>& canvases() const { return canvases_; }

 private:
  static constexpr int kTapPointer = -2;
  struct Pointer {
    int id = PointerEvent::kMouse;
    bool seen = false;
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    Vec2 position, delta, pressPosition;
    ObjectRef hit, enter, press, rawPress, drag;
    std::vector<ObjectRef> hovered;  // the hit and its parents
  };

  void beginFrame();
  void processPointer(int id, Vec2 position, bool pressedNow, bool releasedNow, bool finger);
  void hover(Pointer& p, GameObject* hit);
  void pressAt(Pointer& p, GameObject* hit);
  void dragStep(Pointer& p);
  void releaseAt(Pointer& p, GameObject* hit);
  void dropPointer(int id);
  PointerEvent eventFor(const Pointer& p) const;

  void fitCanvases();
  inline bool needsFit();  // defined where it is used, in the frame start

  World& world_;
  int hook_ = 0;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<float> layoutKey_;  // screen, and each root canvas's scale, at the last fit
  std::vector<float> nextLayoutKey_;
  // What the last fit saw: the root canvases with their placement versions after it, the screen
  // and the hierarchy's version. While nothing was destroyed since fittedDestroys_, every root
  // is alive and read through its pointer; after a destroy, through its handle.
  struct FittedRoot {
    Ref<Canvas> ref;
    Canvas* canvas;
    uint32_t version;
  };
  std::vector<FittedRoot> fittedRoots_;
  int fittedWidth_ = -1, fittedHeight_ = -1;
  uint64_t fittedHierarchy_ = 0;
  uint64_t fittedDestroys_ = 0;
  bool layoutDirty_ = true;
  bool enabled_ = true;
  float dragThreshold_ = 10;
  std::map<int, Pointer> pointers_;
  Pointer* mouse_ = nullptr;  // the mouse's entry there, once seen
};

}  // namespace engine
