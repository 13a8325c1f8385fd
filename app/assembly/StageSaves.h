#pragma once
// Saves at three points of a player's progress, and the whole game played headless on one of
// them: what the programs that measure the game as a player leaves it (the day left alone, the
// payback of each upgrade) play. Each game runs on a file store of its own in a fresh folder,
// which goes when the game does.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/assets.h"
#include "engine/prefs_store.h"
#include "engine/world.h"

namespace stage {

// The shops, in the order the stage tables list their levels.
enum Shop { Snack, FastFood, Coffee, Tea, Specialty, kShops };

struct StageSave {
  std::string_view name;
  int level;      // the saved mini-game level; 22 stands for every level won
  int tickets;
  int hallStage;  // 1 to 3
  int security, office, atm;
  int fitOut[kShops], staff[kShops];
};

// Level 3 (a few shops open), level 11 (four shops) and every level won (everything at 20).
extern const StageSave kEarly, kMid, kCap;
// The last mini-game level (the largest passenger cap) with every facility and shop a few levels
// up: the whole scene the hour benchmark and the steady-frame check play.
extern const StageSave kLevel21;
// What the level-21 player holds beside the levels (a `tweak`): the ticket gate raised, the
// specialty shop's goods, gold and wood.
void stockLevel21();

class HeadlessGame {
 public:
  // Writes the stage's save (past the intro comic and the tutorial), lets `tweak` change it, then
  // launches the game on it with the seed. With `collectCoins` every coin is tapped as it lands.
  HeadlessGame(const StageSave& save, uint32_t seed, bool collectCoins, const std::function<void()>& tweak = {});
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  engine::World& world() { return *world_; }
  engine::PrefsStore& store() { return *store_; }
  void run(double seconds) { world_->runSeconds(seconds); }
  // Plays a minute at a time until the hall holds its passenger cap (at most half an hour), then
  // a minute more, so the last ones reach their queues.
  void fillHall();
  // The gold the player holds plus what lies in the ATM, which a player cashes out.
  long long wealth() const;

 private:
  void launch(uint32_t seed);
  std::filesystem::path dir_;
  engine::Assets assets_{engine::Assets::defaultRoot()};
  std::unique_ptr<engine::PrefsStore> store_;
  std::unique_ptr<engine::World> world_;
  std::shared_ptr<void> sdk_;
};

}  // namespace stage
