#pragma once
// Turns a desktop's mouse and keyboard into the input a phone's screen would give, one fixed step
// at a time. Positions come in window pixels (origin top-left) and go to the world's input in
// screen points (origin bottom-left).
//
// - Left button: one finger (touch 0) and mouse button 0. A press and its release never land in
//   the same step: the release waits for the next one, so even the quickest click is a tap.
// - Right button, or Ctrl with the left button: a two-finger pinch (touches 0 and 1) around the
//   press point; dragging away from it spreads the fingers, towards it closes them.
// - Wheel: the mouse scroll delta, and, while no finger is down and the pointer is not over a
//   scroll view (which the wheel scrolls), a short pinch around the pointer (one notch up spreads
//   the fingers by a tenth), so a camera that only knows pinches zooms too.
// - W A S D and the arrow keys: a drag of touch 2 from the joystick's centre (the window gives
//   the centre of an interface object named "Joystick" when there is one) in the held direction,
//   ended when they are all let go; the keys are also passed on by name.
// Keys are named in lower case ("a", "left", "space", "escape").
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math.h"

namespace engine {

class World;

namespace render {

class InputMapper {
 public:
  enum class Button { Left, Right, Middle };

  // Touch ids the mapper uses.
  static constexpr int kFinger = 0, kSecondFinger = 1, kJoystickFinger = 2;

  // --- events, in window pixels
  void mouseMoved(Vec2 windowPoint);
  void mouseDown(Button button, Vec2 windowPoint, bool ctrl);
  void mouseUp(Button button, Vec2 windowPoint);
  void wheel(float notches);
  void keyDown(std::string_view name);
  void keyUp(std::string_view name);
  // The window lost focus or a dialog took over: every finger and key is let go.
  void releaseAll();

  // The joystick's centre in window pixels; by default the lower middle of the window.
  void setJoystickCentre(std::optional<Vec2> windowPoint) { joystickCentre_ = windowPoint; }
  float joystickRadius = 90;
  float pinchBase = 60;  // half the distance between the fingers when a pinch starts

  // Writes what the next step sees into the world's input. Call once before every step.
  void beforeStep(World& world);

  bool fingerDown() const { return finger_ != Gesture::None; }

 private:
  static bool overScrollView(World& world, Vec2 screenPoint);
  enum class Gesture { None, Tap, Pinch };
  enum class Kind { Move, Down, Up, Wheel, KeyDown, KeyUp, ReleaseAll };
  struct Event {
    Kind kind = Kind::Move;
    Button button = Button::Left;
    Vec2 at;
    bool ctrl = false;
    float amount = 0;
    std::string key;
  };
  void apply(const Event& e, World& world);
  Vec2 toScreen(Vec2 window, int height) const { return {window.x, static_cast<float>(height) - window.y}; }
  bool joystickHeld() const;

  std::deque<Event> queue_;
  Gesture finger_ = Gesture::None;
  Gesture lastFinger_ = Gesture::None;
  bool fingerBegan_ = false, fingerEnded_ = false;
  Vec2 mouse_, lastMouse_;   // window pixels
  Vec2 pinchAnchor_;
  Vec2 lastFinger0_, lastFinger1_;
  // A wheel pinch: steps left and the spread per step.
  int wheelSteps_ = 0;
  float wheelSpread_ = 0, wheelDistance_ = 0;
  Vec2 wheelAt_;
  bool wheelBegan_ = false;
  float scroll_ = 0;
  bool up_ = false, down_ = false, left_ = false, right_ = false;
  bool joystickActive_ = false;
  Vec2 lastJoystick_;
  std::optional<Vec2> joystickCentre_;
};

}  // namespace render
}  // namespace engine
