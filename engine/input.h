#pragma once
// Touch, mouse and keyboard input, injected per frame by the front-end or by tests. What is
// injected between two steps is what the next step sees: a press made before step N reads as
// "down" during step N only, and as held until it is released.
#include <set>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;       // screen pixels, origin bottom-left
  Vec2 deltaPosition;  // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

struct ScreenSize {
  int width = 1920;
  int height = 1080;
  float aspect() const { return height > 0 ? static_cast<float>(width) / height : 1.0f; }
};

class Input {
 public:
  // --- read by the game during a step
  Vec2 mousePosition() const { return mouse_; }
  bool mouseButton(int button) const { return held(cur_.mouse, button); }
  bool mouseButtonDown(int button) const { return held(cur_.mouse, button) && !held(prev_.mouse, button); }
  bool mouseButtonUp(int button) const { return !held(cur_.mouse, button) && held(prev_.mouse, button); }
  Vec2 mouseScrollDelta() const { return scrollNow_; }
  int touchCount() const { return static_cast<int>(touchesNow_.size()); }
  Touch touch(int index) const { return touchesNow_.at(static_cast<size_t>(index)); }
  const std::vector<Touch>& touches() const { return touchesNow_; }
  bool key(const std::string& name) const { return cur_.keys.count(name) > 0; }
  bool keyDown(const std::string& name) const { return cur_.keys.count(name) && !prev_.keys.count(name); }
  bool keyUp(const std::string& name) const { return !cur_.keys.count(name) && prev_.keys.count(name); }
  bool anyKeyDown() const;

  // --- injected between steps
  void setMousePosition(Vec2 p) { mouse_ = p; }
  void pressMouse(int button) {
    next_.mouse.insert(button);
    injected_ = true;
  }
  void releaseMouse(int button) {
    next_.mouse.erase(button);
    injected_ = true;
  }
  void scroll(Vec2 delta) {
    scrollNext_ = scrollNext_ + delta;
    injected_ = true;
  }
  // The touches of the next frame (phases as the device reports them).
  void setTouches(std::vector<Touch> touches) {
    touchesNext_ = std::move(touches);
    injected_ = true;
  }
  // Whether a keyboard drives this input (the desktop front-end's), so that screens can name keys.
  bool keyboard() const { return keyboard_; }
  void setKeyboard(bool on) { keyboard_ = on; }
  void pressKey(const std::string& name) {
    next_.keys.insert(name);
    injected_ = true;
  }
  void releaseKey(const std::string& name) {
    next_.keys.erase(name);
    injected_ = true;
  }

  // Called by the world at the start of every step. A quiet step followed by no injection makes
  // another quiet step: nothing to move along.
  void beginFrame() {
    if (!quiet_ || injected_) advance();
  }
  // Whether this step has nothing to tell: no button or key went down or up, no wheel, no
  // touch. (The mouse position is read apart.)
  bool quiet() const { return quiet_; }

 private:
  struct Buttons {
    std::set<int> mouse;
    std::set<std::string> keys;
  };
  static bool held(const std::set<int>& s, int b) { return s.count(b) > 0; }
  void advance();
  Buttons prev_, cur_, next_;
  Vec2 mouse_;
  Vec2 scrollNow_, scrollNext_;
  std::vector<Touch> touchesNow_, touchesNext_;
  bool keyboard_ = false;
  bool injected_ = false;  // something was injected since the last step began
  bool quiet_ = true;
};

}  // namespace engine
