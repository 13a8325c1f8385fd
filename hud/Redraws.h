#pragma once
// What the HUD shows from the save is drawn again when a fact says one of its inputs changed, and
// then once, at the end of that frame, however many facts came in: the fact marks the redraw due,
// the frame's end runs the due ones. A frame in which nothing changed draws nothing. A redraw whose
// `ready` answers no (its panel is open and must not change under the player) stays due and is
// looked at again at the end of each frame until it is ready; it is not drawn meanwhile.
//
// Marking a redraw due allocates nothing once the world's list has grown to the number of
// redraws, so a steady frame with coin income stays free of allocations.
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class World;
}

namespace hud {

class Redraws;

class Redraw {
 public:
  Redraw(engine::World& world, std::function<void()> draw, std::function<bool()> ready = {});
  ~Redraw();
  Redraw(const Redraw&) = delete;
  Redraw& operator=(const Redraw&) = delete;

  // Draws at the end of the current frame (outside a frame: of the next one).
  void due();
  bool isDue() const { return due_; }

 private:
  friend class Redraws;
  Redraws& redraws_;
  std::function<void()> draw_;
  std::function<bool()> ready_;
  bool due_ = false;
};

// The world's due redraws, run by its end-of-frame hook.
class Redraws {
 public:
  explicit Redraws(engine::World& world);
  ~Redraws();
  Redraws(const Redraws&) = delete;
  Redraws& operator=(const Redraws&) = delete;

  // Redraws run so far: a frame in which no input changed adds none.
  uint64_t drawn() const { return drawn_; }

 private:
  friend class Redraw;
  void add(Redraw& r);
  void forget(Redraw& r);
  void run();

  engine::World& world_;
  int hook_ = 0;
  std::vector<Redraw*> due_, running_;
  size_t kept_ = 0;  // redraws alive, which the two lists are kept large enough for
  uint64_t drawn_ = 0;
};

}  // namespace hud
