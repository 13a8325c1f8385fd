#pragma once
// The seven tutorial steps ("NewUI/UI_XinShouYindao/XinSHouYinDao1..7.prefab"). Each is a panel on
// the display layer, opened by path through the panel manager (one at a time) and closed by
// itself; it keeps itself in its class's `ins` while it exists. A step shows a speech bubble with
// a line of the tutorial dialogue table (rows by their position in "Release/XSYD") and moves on
// with each press of its button: the next line, or the step's next action (a hand, a pointer, the
// hall camera moved, a HUD highlight mask shown). A step ends when the player uses the control it
// points at; its state is saved (-1 not begun, 0 running, 1 done), so each step runs once.
//
//   1 greeting in the hall           ends at its own second press; step 2 opens 5 s later
//   2 the railway                    shows the mask over the railway button, then the level
//                                    panel's Play ends it
//   3 the race's controls            walks the race camera through its views; the fourth press
//                                    starts the countdown
//   4 the promotion button           masks the promotion button (CanShowAgain brings the bubble
//                                    back), then the railway and Play (CloseMe ends it)
//   5 upgrading the ticket hall      points at the ticket hall (CANnEXT when it opens), then
//                                    masks its upgrade button
//   6 hiring snack-shop staff        points at the snack shop (ShowCLOSEPlayer when it is
//                                    tapped), then masks the staff hire
//   7 the speed-up refill            opens the refill pop-up with its free button; nothing opens
//                                    this step
//
// Template fields (refs): "SpeakImage" (the bubble), "ShowSpeak" (its Text), "ShowNext" (a
// Button; step 4's is "ExcelPanel"), and per step the hands and pointers named below. A step
// opened without the HUD skips what it would do to the HUD.
#include <cstdint>
#include <string>

#include "core/UImain.h"
#include "engine/object.h"

namespace engine {
class Text;
class Button;
}  // namespace engine

// What every step has: the bubble, its text and the button whose presses it counts.
class XinShouStep : public UImain {
 public:
  engine::ObjectRef SpeakImage;
  engine::Ref<engine::Text> ShowSpeak;

  VURovev::UI::UIType UIType() const override { return VURovev::UI::UIType::DisplayUI; }

  // The line of the dialogue table at a position, "" when the table is short (logged).
  static std::string Line(int row);
  // The text on the bubble now.
  std::string shownText() const;

 protected:
  void readCommon(const engine::TemplateFields& f, const char* button);
  void awake() override;
  // Binds the step's button to a handler of this step.
  void bindNext(void (*press)(XinShouStep&));
  void say(int row);
  void bubble(bool shown);
  void enableNext(bool on);

  engine::ObjectRef next_;
};

class NewUI_XinShou1 : public XinShouStep {
 public:
  static constexpr const char* kPath = "Assets/Resources/NewUI/UI_XinShouYindao/XinSHouYinDao1.prefab";
  static constexpr float kWaitSeconds = 5.0f;
  static NewUI_XinShou1* ins;
  engine::ObjectRef OneHand, TwoHand;
  int tmpQ = 0;
  void CanShows();

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void awake() override;
  void start() override;
  void onDestroy() override;
};

class NewUI_XinShow2 : public XinShouStep {
 public:
  static constexpr const char* kPath = "Assets/Resources/NewUI/UI_XinShouYindao/XinSHouYinDao2.prefab";
  static NewUI_XinShow2* ins;
  int TMPs = 0;
  void ButtoncANsHOW();

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void awake() override;
  void start() override;
  void onDestroy() override;
};

class NewUI_XinShow3 : public XinShouStep {
 public:
  static constexpr const char* kPath = "Assets/Resources/NewUI/UI_XinShouYindao/XinSHouYinDao3.prefab";
  static NewUI_XinShow3* ins;
  engine::ObjectRef OneShowPeo, OneShowPeo2, OneShowPeo3;
  int tmpQ = 0;
  void CanSpeakButton();

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void awake() override;
  void start() override;
  void onDestroy() override;
};

class NewUI_XinShow4 : public XinShouStep {
 public:
  static constexpr const char* kPath = "Assets/Resources/NewUI/UI_XinShouYindao/XinSHouYinDao4.prefab";
  static NewUI_XinShow4* ins;
  int tmpQ = 0;
  void CanSpeakButton();
  // The promotion button was pressed while the step runs.
  void CanShowAgain();
  // The level panel's Play: closes the step; a running step is done and the hall starts.
  void CloseMe();

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void awake() override;
  void start() override;
  void onDestroy() override;
};

class NewUI_XinShow5 : public XinShouStep {
 public:
  static constexpr const char* kPath = "Assets/Resources/NewUI/UI_XinShouYindao/XinSHouYinDao5.prefab";
  static NewUI_XinShow5* ins;
  engine::ObjectRef ShowADDSSS, HandOne;
  float tmpQcANgO = 4.0f;  // the hall camera's size while it shows the ticket hall
  int CanSpeak = 0;
  void CANsHOW();
  // The ticket hall was opened while the step runs.
  void CANnEXT();

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void awake() override;
  void start() override;
  void onDestroy() override;
};

class NewUI_XinShow6 : public XinShouStep {
 public:
  static constexpr const char* kPath = "Assets/Resources/NewUI/UI_XinShouYindao/XinSHouYinDao6.prefab";
  static constexpr float kCameraSize = 5.0f;
  static NewUI_XinShow6* ins;
  engine::ObjectRef CANgO;
  int CanSpeak = 0;
  void CanSpeakButton();
  // The snack shop was tapped while the step runs.
  void ShowCLOSEPlayer();

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  uint64_t shopTapped_ = 0;  // the hall's tutorial-shop tap, followed while the step lives
};

class NewUI_XinShow7 : public XinShouStep {
 public:
  static constexpr const char* kPath = "Assets/Resources/NewUI/UI_XinShouYindao/XinSHouYinDao7.prefab";
  static NewUI_XinShow7* ins;
  engine::ObjectRef ShowADDSSS, ShowADDSSS2, HandOne;
  int CanSpeak = 0;
  void CanSpeakButton();
  // Bound by the template to the first pointer: the bubble comes back with row 44.
  void ShowMEaGAIN();
  void TrueHand(bool shown);

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  void lock();
};
