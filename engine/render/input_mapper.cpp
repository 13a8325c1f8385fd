/*
 * Queues window events and replays them into the world's input as mouse buttons, keys, scroll and
 * touches. The event methods only append to the queue; beforeStep takes events off it through
 * apply, which updates the held state, then builds the step's touches from that state. A finger
 * gesture goes before a wheel pinch, since both use touches 0 and 1, while the joystick's touch is
 * added beside either.
 */
#include "engine/render/input_mapper.h"

#include <algorithm>
#include <vector>

#include "engine/input.h"
#include "engine/ui/scroll_rect.h"
#include "engine/internal/widget_raycast.h"
#include "engine/world.h"

namespace engine::render {

namespace {
// The middle button starts and ends no gesture, so it does not use up the step's one press or
// release.
bool isPhaseChange(InputMapper::Button b) { return b != InputMapper::Button::Middle; }
int buttonIndex(InputMapper::Button b) { return b == InputMapper::Button::Left ? 0 : b == InputMapper::Button::Right ? 1 : 2; }
// One step to put the fingers down and three to spread them, hence the division by kWheelSteps - 1
// below.
constexpr int kWheelSteps = 4;
}  // namespace

void InputMapper::mouseMoved(Vec2 p) {
  Event e;
  e.kind = Kind::Move;
  e.at = p;
  queue_.push_back(std::move(e));
}
void InputMapper::mouseDown(Button b, Vec2 p, bool ctrl) {
  Event e;
  e.kind = Kind::Down;
  e.button = b;
  e.at = p;
  e.ctrl = ctrl;
  queue_.push_back(std::move(e));
}
void InputMapper::mouseUp(Button b, Vec2 p) {
  Event e;
  e.kind = Kind::Up;
  e.button = b;
  e.at = p;
  queue_.push_back(std::move(e));
}
void InputMapper::wheel(float notches) {
  Event e;
  e.kind = Kind::Wheel;
  e.amount = notches;
  queue_.push_back(std::move(e));
}
void InputMapper::keyDown(std::string_view name) {
  Event e;
  e.kind = Kind::KeyDown;
  e.key = std::string(name);
  queue_.push_back(std::move(e));
}
void InputMapper::keyUp(std::string_view name) {
  Event e;
  e.kind = Kind::KeyUp;
  e.key = std::string(name);
  queue_.push_back(std::move(e));
}
void InputMapper::releaseAll() {
  Event e;
  e.kind = Kind::ReleaseAll;
  queue_.push_back(std::move(e));
}

bool InputMapper::joystickHeld() const { return up_ || down_ || left_ || right_; }

bool InputMapper::overScrollView(World& world, Vec2 screenPoint) {
  std::vector<WidgetHit> hits = raycastWidgets(world, screenPoint);
  if (hits.empty()) return false;
  // The hit widget may be content deep inside the view, so its parents are searched too; a
  // disabled ScrollRect is passed over.
  for (GameObject* o = hits.front().object; o; o = o->parent())
    if (ScrollRect* s = o->getComponent<ScrollRect>(); s && s->isActiveAndEnabled()) return true;
  return false;
}

void InputMapper::apply(const Event& e, World& world) {
  Input& in = world.input();
  auto direction = [&](std::string_view k, bool on) {
    if (k == "w" || k == "up") up_ = on;
    else if (k == "s" || k == "down") down_ = on;
    else if (k == "a" || k == "left") left_ = on;
    else if (k == "d" || k == "right") right_ = on;
  };
  switch (e.kind) {
    case Kind::Move:
      mouse_ = e.at;
      break;
    case Kind::Down:
      mouse_ = e.at;
      in.pressMouse(buttonIndex(e.button));
      // The first button down decides the gesture; a second one pressed meanwhile still reaches
      // the input as a mouse button but changes no finger.
      if (finger_ == Gesture::None && e.button != Button::Middle) {
        finger_ = (e.button == Button::Right || e.ctrl) ? Gesture::Pinch : Gesture::Tap;
        pinchAnchor_ = e.at;
        fingerBegan_ = true;
        wheelSteps_ = 0;
      }
      break;
    case Kind::Up:
      mouse_ = e.at;
      in.releaseMouse(buttonIndex(e.button));
      // A right release cannot end a tap, which only the left button starts.
      if (finger_ != Gesture::None && e.button != Button::Middle &&
          (e.button == Button::Left || finger_ == Gesture::Pinch)) {
        // finger_ is cleared before the touches are built, so the gesture is kept here for
        // beforeStep to report its last touch.
        lastFinger_ = finger_;
        finger_ = Gesture::None;
        fingerEnded_ = true;
      }
      break;
    case Kind::Wheel:
      scroll_ += e.amount;
      // Over a scroll view the wheel scrolls it; elsewhere it also pinches.
      if (finger_ == Gesture::None && !overScrollView(world, toScreen(mouse_, world.screen().height))) {
        // A notch that comes while a wheel pinch is running adds to its spread and restarts the
        // count instead of putting the fingers down again.
        if (wheelSteps_ == 0) {
          wheelAt_ = mouse_;
          wheelDistance_ = pinchBase;
          wheelBegan_ = true;
          wheelSpread_ = 0;
        }
        // With pinchBase 60, one notch gives 60 * 0.1 / 3 = 2 pixels a step: the distance goes 60,
        // 62, 64, 66.
        wheelSpread_ += pinchBase * 0.1f * e.amount / (kWheelSteps - 1);
        wheelSteps_ = kWheelSteps;
      }
      break;
    case Kind::KeyDown:
      in.pressKey(e.key);
      direction(e.key, true);
      break;
    case Kind::KeyUp:
      in.releaseKey(e.key);
      direction(e.key, false);
      break;
    case Kind::ReleaseAll:
      for (int b = 0; b < 3; ++b) in.releaseMouse(b);
      for (const char* k : {"w", "a", "s", "d", "up", "down", "left", "right"}) in.releaseKey(k);
      // joystickActive_ stays set, so beforeStep still sends the Ended touch of a running drag.
      up_ = down_ = left_ = right_ = false;
      if (finger_ != Gesture::None) {
        lastFinger_ = finger_;
        finger_ = Gesture::None;
        fingerEnded_ = true;
      }
      break;
  }
}

void InputMapper::beforeStep(World& world) {
  const int h = world.screen().height;
  const int w = world.screen().width;
  Input& in = world.input();
  fingerBegan_ = fingerEnded_ = false;
  bool changed = false;
  while (!queue_.empty()) {
    const Event& e = queue_.front();
    bool phase = (e.kind == Kind::Down || e.kind == Kind::Up) && isPhaseChange(e.button);
    // The event stays at the front and order is kept: of Down, Move, Up, this step takes the first
    // two and the next one takes Up.
    if (phase && changed) break;  // one press or release per step
    apply(e, world);
    changed = changed || phase;
    queue_.pop_front();
  }

  std::vector<Touch> touches;
  auto touch = [&](int id, Vec2 at, Vec2& last, TouchPhase phase) {
    Vec2 delta = phase == TouchPhase::Began ? Vec2{} : at - last;
    // A held finger that did not move is reported as Stationary; Began and Ended keep their phase
    // whatever the delta.
    if (phase == TouchPhase::Moved && delta == Vec2{}) phase = TouchPhase::Stationary;
    touches.push_back({id, at, delta, phase});
    last = at;
  };

  Gesture g = finger_ != Gesture::None ? finger_ : (fingerEnded_ ? lastFinger_ : Gesture::None);
  if (g != Gesture::None) {
    TouchPhase phase = fingerBegan_ ? TouchPhase::Began : fingerEnded_ ? TouchPhase::Ended : TouchPhase::Moved;
    if (g == Gesture::Tap) {
      touch(kFinger, toScreen(mouse_, h), lastFinger0_, phase);
    } else {
      Vec2 d = mouse_ - pinchAnchor_;
      // Window y grows downwards, so moving right or up spreads and left or down closes: 30 right
      // and 10 up gives 60 + 30 + 10 = 100. The floor of 4 keeps the two fingers from meeting or
      // crossing.
      float spread = std::max(4.0f, pinchBase + d.x - d.y);
      Vec2 a = toScreen(pinchAnchor_, h);
      touch(kFinger, {a.x - spread, a.y}, lastFinger0_, phase);
      touch(kSecondFinger, {a.x + spread, a.y}, lastFinger1_, phase);
    }
  } else if (wheelSteps_ > 0) {
    TouchPhase phase = wheelBegan_ ? TouchPhase::Began : wheelSteps_ == 1 ? TouchPhase::Ended : TouchPhase::Moved;
    if (!wheelBegan_) wheelDistance_ = std::max(4.0f, wheelDistance_ + wheelSpread_);
    Vec2 a = toScreen(wheelAt_, h);
    touch(kFinger, {a.x - wheelDistance_, a.y}, lastFinger0_, phase);
    touch(kSecondFinger, {a.x + wheelDistance_, a.y}, lastFinger1_, phase);
    wheelBegan_ = false;
    --wheelSteps_;
  }

  // Already in screen points, so 0.22 of the height is measured from the bottom.
  Vec2 centre = joystickCentre_ ? toScreen(*joystickCentre_, h) : Vec2{w * 0.5f, h * 0.22f};
  if (joystickHeld()) {
    Vec2 dir{static_cast<float>(right_) - static_cast<float>(left_), static_cast<float>(up_) - static_cast<float>(down_)};
    float len = dir.length();
    // The finger goes down at the centre first and is pulled out from the next step on, so the
    // game sees a drag from there.
    if (!joystickActive_) {
      joystickActive_ = true;
      touch(kJoystickFinger, centre, lastJoystick_, TouchPhase::Began);
    } else {
      // Dividing by the length gives diagonals the same reach as straight directions; opposite
      // keys cancel to length 0 and rest the finger at the centre.
      Vec2 at = len > 0 ? centre + dir * (joystickRadius / len) : centre;
      touch(kJoystickFinger, at, lastJoystick_, TouchPhase::Moved);
    }
  } else if (joystickActive_) {
    joystickActive_ = false;
    touch(kJoystickFinger, lastJoystick_, lastJoystick_, TouchPhase::Ended);
  }

  in.setTouches(std::move(touches));
  in.setMousePosition(toScreen(mouse_, h));
  // Notches from all events taken this step arrive as one sum, cleared afterwards so that they
  // count once.
  if (scroll_ != 0) in.scroll({0, scroll_});
  scroll_ = 0;
  lastMouse_ = mouse_;
}

}  // namespace engine::render
