#pragma once
// The play screen over a match ("Assets/Resources/UI/UIhandPlayer.prefab"): the joystick, whose
// touch area is the panel's own image, the two race bars with their markers and leader badges,
// the level number, the start countdown, the leave and replay buttons and the rival's off-screen
// marker. Interface distances are in reference-canvas units (768 wide).
#include <optional>
#include <utility>
#include <vector>

#include "core/UImain.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/listeners.h"
#include "engine/ui/pointer_event.h"

namespace engine {
class Image;
class Text;
class Button;
class RectTransform;
}  // namespace engine

class UIRockerPlay : public UImain {
 public:
  static constexpr const char* kPath = "Assets/Resources/UI/UIhandPlayer.prefab";

  engine::Ref<engine::Image> tmpRed, tmpRedSun, tmpRedSuns, tmpBlue, tmpBlueSun, tmpBlueSuns;
  engine::Ref<engine::Text> LeveTmp, DaoJishi;
  engine::Ref<engine::Image> CanSHows;
  engine::Ref<engine::Button> tmpOne, tmpTwo;
  engine::ObjectRef tmpPanel;
  engine::Ref<engine::Image> CanShowsGuangGaoAgain;
  engine::Ref<engine::Button> GuangGaoButtonGoAgAin, NoPlayIng;
  engine::Ref<engine::Image> tmpCanGoplay;
  // The joystick's touch area: a full-screen image behind the other widgets, so that the
  // buttons keep their own presses.
  engine::Ref<engine::Image> touchArea;
  // The keys that move the stick, shown where a keyboard drives it.
  engine::ObjectRef keyHint;
  float JoyStickRadius = 50;
  float tmp25 = 25;
  engine::Ref<engine::RectTransform> selfTransform;  // the knob
  bool isTouched = false;
  engine::Vec2 originPosition, touchedAxis;
  engine::ObjectRef tmpPlayer;

  engine::Listeners<engine::Vec2> OnJoyStickTouchBegin, OnJoyStickTouchMove;
  engine::Listeners<> OnJoyStickTouchEnd;

  engine::Vec2 TouchedAxis() const;
  void CloseMePlayer(bool on);
  void CloseMe(bool over);
  void TimeToME(int seconds);
  void CANsHOWS(bool offScreen);
  void ButtonOne();
  void ButtonOne2();
  void GoStrate2();
  // The buttons that the match start makes clickable.
  void enableButtons();

  void onPointerDown(const engine::PointerEvent& e);
  void onDrag(const engine::PointerEvent& e);
  void onPointerUp(const engine::PointerEvent& e);

 protected:
  void readFields(const engine::TemplateFields& fields) override;
  void start() override;
  void update() override;
  void onEnable() override;
  void onDisable() override;

 private:
  engine::Vec2 GetJoyStickAxis(const engine::PointerEvent& e);
  void followHeldFinger();
  engine::Vec2 toCanvas(engine::Vec2 pixels) const;
  float canvasHeight() const;
  engine::Vec2 pressCanvas_;
  // The stick came alive this frame: a finger already down takes it (a key held through the
  // countdown is one), followed by its id until it lets go.
  bool pickUp_ = false;
  std::optional<int> heldFinger_;
  // Where each finger down now began (the mouse as kMouse), so that one picked up late is
  // pressed where it went down.
  std::vector<std::pair<int, engine::Vec2>> fingerStarts_;
};

// Hands the touch area's presses, drags and releases to the play screen.
class UIRockerTouch : public engine::Component,
                      public engine::PointerDownHandler,
                      public engine::DragHandler,
                      public engine::PointerUpHandler {
 public:
  void onPointerDown(const engine::PointerEvent& e) override;
  void onDrag(const engine::PointerEvent& e) override;
  void onPointerUp(const engine::PointerEvent& e) override;

 private:
  UIRockerPlay* screen() const;
};

// The marker that points at the rival while it is outside the game camera's view.
class UIPlayingGOSeeUI : public engine::Component {
 public:
  float labelUI_HalfWidth = 0, labelUI_HalfHeight = 0;
  engine::Ref<engine::Image> labelUI_img;
  engine::ObjectRef AI, Player;
  engine::Ref<engine::Text> CanShows;
  float Yss = 0, dot1 = 0, angle = 0;
  engine::Vec2 tmpChange;

 protected:
  void readFields(const engine::TemplateFields& fields) override;
  void awake() override;
  void start() override;
  void update() override;
};
