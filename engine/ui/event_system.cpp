/*
 * Keeps root canvases fitted and turns mouse and touch input into pointer events on widgets. Each
 * frame beginFrame fits first, then feeds every active pointer through processPointer, which finds
 * the topmost widget and runs hover, press, drag and release in that order. Per-pointer state in
 * pointers_ links the steps: a press records the targets that later drags and the release use.
 * Handlers are arbitrary code that may destroy objects, so targets are held as references and
 * resolved again after calls.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
template <class H>
bool handles(const Component& c) {
  return !c.destroyed() && c.isActiveAndEnabled() && componentAs<H>(&c) != nullptr;
}

// Returns the nearest object, starting with the given one, that has a live, enabled H. A hit on a
// label inside a button thus reaches the button.
template <class H>
GameObject* findHandler(GameObject* from) {
  for (GameObject* o = from; o; o = o->parent()) {
    if (o->destroyed()) continue;
    for (auto& c : o->components())
      if (handles<H>(*c)) return o;
  }
  return nullptr;
}

// Calls fn on every enabled component of the object that implements H.
template <class H>
bool execute(GameObject* o, const PointerEvent& e, void (H::*fn)(const PointerEvent&)) {
  if (!o || o->destroyed()) return false;
  // Targets are collected before the first call because a handler may add or destroy components;
  // each is then checked again just before its turn.
  std::vector<Ref<Component>> targets;
  for (auto& c : o->components())
    if (handles<H>(*c)) targets.emplace_back(c.get());
  for (auto& r : targets)
    if (Component* c = r.get(); c && c->isActiveAndEnabled()) (componentAs<H>(c)->*fn)(e);
  return !targets.empty();
}

bool contains(const std::vector<ObjectRef>& list, const ObjectRef& r) {
  return std::find(list.begin(), list.end(), r) != list.end();
}
}  // namespace

EventSystem::EventSystem(World& world) : world_(world) {
  hook_ = world_.addHook(FramePhase::BeginFrame, [this] { beginFrame(); });
}

// The hook captures this, so it must not outlive the system.
EventSystem::~EventSystem() { world_.removeHook(hook_); }

std::vector<WidgetHit> EventSystem::raycastAll(Vec2 screenPoint) const { return raycastWidgets(world_, screenPoint); }

GameObject* EventSystem::topmostAt(Vec2 screenPoint) const {
  auto hits = raycastAll(screenPoint);
  // Relies on raycastWidgets listing the frontmost hit first.
  return hits.empty() ? nullptr : hits.front().object;
}

bool EventSystem::isPointerOverWidget(int pointerId) const {
  auto it = pointers_.find(pointerId);
  if (it != pointers_.end()) return topmostAt(it->second.position) != nullptr;
  // Before the mouse has an entry, its position comes straight from the input; other unknown
  // pointers are over nothing.
  if (pointerId == PointerEvent::kMouse) return topmostAt(world_.input().mousePosition()) != nullptr;
  return false;
}

// Makes the same choice as pressAt: a down handler anywhere up the chain wins over a click
// handler, even a nearer one.
GameObject* EventSystem::pressTargetFor(GameObject* hit) {
  if (GameObject* o = findHandler<PointerDownHandler>(hit)) return o;
  return findHandler<PointerClickHandler>(hit);
}

GameObject* EventSystem::clickTargetFor(GameObject* hit) { return findHandler<PointerClickHandler>(hit); }

void EventSystem::registerCanvas(Canvas& canvas) {
  canvases_.emplace_back(&canvas);
  layoutDirty_ = true;
}

// Runs every frame, so the cheap version comparisons come before the walk over the roots.
inline bool EventSystem::needsFit() {
  if (layoutDirty_ || world_.screen().width != fittedWidth_ || world_.screen().height != fittedHeight_ ||
      world_.hierarchyVersion() != fittedHierarchy_)
    return true;
  const uint64_t destroys = world_.destroyVersion();
  const bool noneGone = destroys == fittedDestroys_;
  for (const FittedRoot& r : fittedRoots_) {
    // While the destroy count is unchanged the raw pointers are still good; otherwise each root is
    // read through its handle, which gives null for a destroyed one.
    Canvas* c = noneGone ? r.canvas : r.ref.get();
    if (!c || c->transform().placementVersion() != r.version) return true;
  }
  fittedDestroys_ = destroys;  // every root is still there
  return false;
}

void EventSystem::fitCanvases() {
  // Cleared before the work, so a canvas registered during the fits asks for another one next
  // frame.
  layoutDirty_ = false;
  // Taken before the fits run: a root destroyed by one is then read through its handle.
  fittedDestroys_ = world_.destroyVersion();
  std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
  std::vector<float>& key = nextLayoutKey_;  // kept, like the last one, so the storage is reused
  // The key is the screen size followed by each root's scale, such as 1920, 1080, 2.5 for a single
  // root.
  key.assign({static_cast<float>(world_.screen().width), static_cast<float>(world_.screen().height)});
  fittedRoots_.clear();
  for (auto& r : canvases_) {
    Canvas* c = r.get();
    if (!c->isRootCanvas()) continue;
    c->fitToScreen();
    key.push_back(c->scaleFactor());
    fittedRoots_.push_back({r, c, 0});
  }
  // Another screen or scale moves the anchor points of every rectangle below.
  if (key != layoutKey_) RectTransform::refreshLayout(world_);
  std::swap(layoutKey_, key);
  // Versions are read after all fits and the refresh, so movement caused here does not look like
  // an outside move next frame.
  for (FittedRoot& r : fittedRoots_) r.version = r.canvas->transform().placementVersion();
  fittedWidth_ = world_.screen().width;
  fittedHeight_ = world_.screen().height;
  fittedHierarchy_ = world_.hierarchyVersion();
}

void EventSystem::beginFrame() {
  // Comes before the enabled check, so canvases follow the screen even while input is off, and
  // before hit tests, which need current rectangles.
  if (needsFit()) fitCanvases();
  if (!enabled_) return;
  Input& in = world_.input();
  // Most frames: no input, the mouse where it was and not held, no finger down. Nothing to send.
  if (in.quiet() && mouse_ && !mouse_->pressed && mouse_->position == in.mousePosition() && pointers_.size() == 1)
    return;
  if (Vec2 wheel = in.mouseScrollDelta(); wheel.x != 0 || wheel.y != 0) {
    if (GameObject* target = findHandler<ScrollHandler>(topmostAt(in.mousePosition()))) {
      PointerEvent e;
      e.position = in.mousePosition();
      e.hit = ObjectRef(target);
      e.scrollDelta = wheel;
      execute<ScrollHandler>(target, e, &ScrollHandler::onScroll);
    }
  }
  std::vector<int> fingers;
  // Touches take precedence: the mouse is not processed in a frame that has any.
  if (in.touchCount() > 0) {
    for (const Touch& t : in.touches()) {
      fingers.push_back(t.fingerId);
      bool up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
      bool down = t.phase == TouchPhase::Began;
      processPointer(t.fingerId, t.position, down, up, true);
    }
  } else {
    auto mouse = pointers_.find(PointerEvent::kMouse);
    bool idle = mouse != pointers_.end() && !mouse->second.pressed && !in.mouseButtonDown(0) &&
                !in.mouseButtonUp(0) && mouse->second.position == in.mousePosition();
    if (!idle)
      processPointer(PointerEvent::kMouse, in.mousePosition(), in.mouseButtonDown(0), in.mouseButtonUp(0), false);
  }
  // A finger that vanished without lifting is lifted where it was last seen.
  std::vector<int> stale;
  // Ids are gathered first because processPointer erases a lifted finger from the map being
  // walked.
  for (auto& [id, p] : pointers_)
    if (id >= 0 && std::find(fingers.begin(), fingers.end(), id) == fingers.end()) stale.push_back(id);
  for (int id : stale) processPointer(id, pointers_[id].position, false, true, true);
}

// Press and release happen within this call at one point, and the finger flag drops the temporary
// pointer afterwards.
void EventSystem::tapAt(Vec2 screenPoint) {
  processPointer(kTapPointer, screenPoint, true, false, true);
  processPointer(kTapPointer, screenPoint, false, true, true);
}

PointerEvent EventSystem::eventFor(const Pointer& p) const {
  PointerEvent e;
  e.pointerId = p.id;
  e.position = p.position;
  e.delta = p.delta;
  e.pressPosition = p.pressPosition;
  e.hit = p.hit;
  e.pointerEnter = p.enter;
  e.pointerPress = p.press;
  e.rawPointerPress = p.rawPress;
  e.pointerDrag = p.drag;
  e.dragging = p.dragging;
  e.eligibleForClick = p.eligibleForClick;
  return e;
}

// A press and a release in the same call both take effect, press first, so a very short touch
// still clicks.
void EventSystem::processPointer(int id, Vec2 position, bool pressedNow, bool releasedNow, bool finger) {
  Pointer& p = pointers_[id];
  if (id == PointerEvent::kMouse) mouse_ = &p;  // never dropped, so its node stays put
  if (!p.seen) {
    p.id = id;
    p.seen = true;
    // Starting from the current position makes the first delta zero instead of a jump that could
    // count as a drag.
    p.position = position;
  }
  p.delta = position - p.position;
  p.position = position;
  ObjectRef hit = topmostAt(position);
  p.hit = hit;
  hover(p, hit.get());
  if (pressedNow && !p.pressed) pressAt(p, hit.get());
  if (p.pressed && (p.delta.x != 0 || p.delta.y != 0)) dragStep(p);
  if (releasedNow && p.pressed) releaseAt(p, hit.get());
  // A lifted finger is gone, while the mouse keeps its entry so that hovering continues.
  if (releasedNow && finger) dropPointer(id);
}

void EventSystem::hover(Pointer& p, GameObject* hit) {
  // The chain holds the hit object and all its ancestors. Moving from a panel onto its child
  // enters the child without exiting the panel, since the panel is in both chains.
  std::vector<ObjectRef> chain;
  for (GameObject* o = hit; o; o = o->parent()) chain.emplace_back(o);
  if (chain == p.hovered) return;
  std::vector<ObjectRef> before = p.hovered;
  // State is updated before any handler runs, so the events already carry the new pointerEnter.
  p.hovered = chain;
  p.enter = hit;
  PointerEvent e = eventFor(p);
  for (auto& r : before)
    if (!contains(chain, r)) execute<PointerExitHandler>(r.get(), e, &PointerExitHandler::onPointerExit);
  for (auto& r : chain)
    if (!contains(before, r)) execute<PointerEnterHandler>(r.get(), e, &PointerEnterHandler::onPointerEnter);
}

void EventSystem::pressAt(Pointer& p, GameObject* hitObject) {
  ObjectRef hit = hitObject;
  p.pressed = true;
  p.dragging = false;
  p.eligibleForClick = true;
  p.pressPosition = p.position;
  p.rawPress = hit;
  p.press = {};
  p.drag = {};
  GameObject* target = findHandler<PointerDownHandler>(hit.get());
  if (target) {
    // Kept as a reference because the down handler may destroy its own object.
    ObjectRef held = target;
    execute<PointerDownHandler>(target, eventFor(p), &PointerDownHandler::onPointerDown);
    p.press = held;
  } else {
    p.press = findHandler<PointerClickHandler>(hit.get());
  }
  // Looked up after the down handler has run, so it reflects what that handler changed.
  p.drag = findHandler<DragHandler>(hit.get());
}

void EventSystem::dragStep(Pointer& p) {
  if (!p.drag.get()) return;
  if (!p.dragging) {
    // Measured from the press point, not the last step, so slow movement adds up: with a threshold
    // of 10, two steps of 6 the same way start a drag.
    if ((p.position - p.pressPosition).length() < dragThreshold_) return;
    p.dragging = true;
    execute<BeginDragHandler>(p.drag.get(), eventFor(p), &BeginDragHandler::onBeginDrag);
  }
  // An object that takes both press and drag, as a slider might, keeps its press and gets its up
  // event at release.
  if (p.press.get() && !(p.press == p.drag)) {
    // The drag took the press away from whatever held it: that one is released without a click.
    PointerEvent e = eventFor(p);
    GameObject* held = p.press.get();
    p.eligibleForClick = false;
    p.press = {};
    p.rawPress = {};
    execute<PointerUpHandler>(held, e, &PointerUpHandler::onPointerUp);
  }
  execute<DragHandler>(p.drag.get(), eventFor(p), &DragHandler::onDrag);
}

void EventSystem::releaseAt(Pointer& p, GameObject* hitObject) {
  ObjectRef hit = hitObject;
  // The event is copied before the fields are cleared, so handlers still see the press and drag
  // targets while the pointer itself already counts as released.
  PointerEvent e = eventFor(p);
  ObjectRef held = p.press;
  ObjectRef drag = p.drag;
  bool wasDragging = p.dragging;
  bool eligible = p.eligibleForClick;
  p.pressed = false;
  p.dragging = false;
  p.eligibleForClick = false;
  p.press = {};
  p.rawPress = {};
  p.drag = {};
  execute<PointerUpHandler>(held.get(), e, &PointerUpHandler::onPointerUp);
  GameObject* clickTarget = findHandler<PointerClickHandler>(hit.get());
  // A click needs the release to land on the pressed object or a descendant that resolves to it;
  // sliding off before lifting gives the up event alone. The order is up, click, end of drag.
  if (eligible && clickTarget && held.get() == clickTarget)
    execute<PointerClickHandler>(clickTarget, e, &PointerClickHandler::onPointerClick);
  if (wasDragging) execute<EndDragHandler>(drag.get(), e, &EndDragHandler::onEndDrag);
}

void EventSystem::dropPointer(int id) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  // Hovering over nothing sends exit events to everything the pointer was over, which needs the
  // entry to still exist.
  hover(it->second, nullptr);
  if (&it->second == mouse_) mouse_ = nullptr;
  pointers_.erase(id);
}

}  // namespace engine
