#pragma once
// Taps every coin as soon as it has landed, as a player watching the hall would: for headless
// runs that show the economy working.
#include <vector>

#include "engine/component.h"

class OutMoney;

namespace engine {
class World;
}

class CoinCollector : public engine::Component {
 public:
  long long taps = 0;

 protected:
  void update() override;

 private:
  // Looks a little before a coin is due, so the rounding of the game clock never makes it late.
  static constexpr double kEarly = 1e-3;
  std::vector<engine::Ref<OutMoney>> coins_;
  double nextLanding_ = 0;  // game time before which no coin in the list has landed
};

namespace hall {
// Adds the collector to the hall of the world (once); false when the world has no hall.
bool collectCoinsAsTheyLand(engine::World& world);
}  // namespace hall
