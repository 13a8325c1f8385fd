#pragma once
// The game's screens by name, each opened the way a player reaches it: the hall, every pop-up,
// drawer and facility panel, the level panel and the moments of a race. `station --screen NAME`
// shows one (for a screenshot), and the every-screen test checks each one's draw list.
//
// A screen is opened in two launches, as a player who has played that far would meet it: a first
// launch writes the first-run defaults and the screen's save (`prepareSave`: the comic and the
// tutorial seen, then the screen's own balances and levels), then the game is launched again on
// that save and `open` plays the taps, presses and waits that bring the screen up.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ALLenum.h"

namespace engine {
class World;
}

namespace screens {

// What opening a screen may do, as the player does it. Paths are under the hall HUD
// ("Right/QianDao") unless they start with "GameScene/".
class Player {
 public:
  // `step` runs one frame (the caller owns the clock).
  Player(engine::World& world, std::function<void()> step) : world_(world), step_(std::move(step)) {}
  engine::World& world() const { return world_; }
  // Presses the button at the path; the reason when it cannot.
  std::string press(std::string_view path);
  // Taps the hall object with that tap id: a still click where the hall camera shows it, or,
  // off the view, the camera's tap as it follows the object. The reason when there is none.
  std::string tapHall(AllDFianji id);
  void wait(double seconds);

 private:
  engine::World& world_;
  std::function<void()> step_;
};

struct Screen {
  std::string name;  // "sign-in", "shop-kfc-building", "race-playing" ...
  std::string what;  // one line for `station --list-screens`
  // The screen's own interface, under the HUD's path rules of `Player` (empty: the whole
  // screen). Anything drawn outside it and covered by it is covered on purpose.
  std::string root;
  // On the save of the first launch, after the comic and the tutorial are marked seen.
  std::function<void()> prepare;
  // In the second launch, after its first frame; the reason when the screen could not be opened.
  std::function<std::string(Player&)> open;
};

const std::vector<Screen>& all();
const Screen* find(std::string_view name);
// The comic and the tutorial marked seen, then the screen's own save.
void prepareSave(const Screen& screen);
// The full path of a path as `Player` reads it.
std::string pathOf(std::string_view path);

}  // namespace screens
