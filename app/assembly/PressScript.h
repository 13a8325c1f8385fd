#pragma once
// Plays a short script through the interface, as a finger would, for a picture of a given moment:
// presses buttons by their paths one after another, each once it shows and can be pressed and at
// least a moment after the one before, then holds keys down (each to the end of the run, or for
// its own number of seconds).
#include <string>
#include <vector>

#include "engine/component.h"

namespace engine {
class World;
}

class PressScript : public engine::Component {
 public:
  // Paths from the canvas's main layer ("WindowUI/UI_ManHua/Page1/Tap"), or whole paths.
  std::vector<std::string> presses;
  struct Hold {
    std::string key;
    double seconds = -1;  // below 0: to the end
  };
  std::vector<Hold> keys;
  double gapSeconds = 0.5;

  size_t pressed() const { return next_; }
  bool done() const { return next_ >= presses.size(); }
  // The keys to hold now: none until every press is made.
  std::vector<std::string> keysHeld() const;

 protected:
  void update() override;

 private:
  size_t next_ = 0;
  double last_ = -1e9;
};

namespace assembly {
// Adds the script to the world on an object of its own; none when there is nothing to press or
// hold.
PressScript* playPressScript(engine::World& world, std::vector<std::string> presses, std::vector<PressScript::Hold> keys);
}  // namespace assembly
