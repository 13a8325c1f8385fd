/*
 * Plays the whole game without a window from a chosen stage of progress. The constructor launches
 * once to get the defaults written, puts the stage's levels on top through HuoAllData, commits,
 * and launches again on the same store, so the second world starts as from a player's save. The
 * static timeSite is set for the life of the game and cleared by the destructor.
 */
#include "app/assembly/StageSaves.h"

#include <atomic>
#include <string>

#include <unistd.h>

#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "engine/log.h"
#include "engine/platform/fake_sdk.h"
#include "engine/scene_registry.h"
#include "hall/AllRoomMain.h"
#include "hall/CoinCollector.h"
#include "hall/NpcGetOutToShow.h"

namespace stage {

//                               name     level tickets stage sec office atm  fit-out            staff
const StageSave kEarly{"early", 3, 55, 1, 3, 3, 3, {3, 2, 0, 0, 0}, {3, 2, 0, 0, 0}};
// The last 0 in each list leaves the specialty shop at its default: raise makes no call for a
// target of 0.
const StageSave kMid{"mid", 11, 900, 2, 10, 10, 10, {10, 10, 8, 6, 0}, {10, 10, 8, 6, 0}};
const StageSave kCap{"cap", 22, 6000, 3, 20, 20, 20, {20, 20, 20, 20, 20}, {20, 20, 20, 20, 20}};
const StageSave kLevel21{"level21", 21, 600, 1, 6, 6, 6, {5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}};

namespace {

using H = HuoAllData;

// A level already at its target is left alone. At one level a call, 40 calls cover the highest
// target here, 20, and they end the loop if a level does not move.
void raise(void (*up)(), int (*level)(), int to) {
  for (int guard = 0; level() < to && guard < 40; ++guard) up();
}

void writeLevels(const StageSave& s) {
  H::ChangeLeve(s.level - H::ShowLeves());
  H::ChangeChePiao(s.tickets - H::ShowChePiao(), true);
  H::ChangeDatingLeve(s.hallStage - H::ShowDaTingLeves());
  raise(&H::ChangeAnJianLevel, &H::ShowAnJianLevel, s.security);
  raise(&H::ChangeShouPiaoLevel, &H::ShowShouPiaoLevel, s.office);
  raise(&H::ChangeATMLevel, &H::ShowATMLevel, s.atm);
  raise(&H::ChangeXMDLevel, &H::ShowXMDPuLevel, s.fitOut[Snack]);
  raise(&H::ChangeXMDPeoLevel, &H::ShowXMDPeoLevel, s.staff[Snack]);
  raise(&H::ChangeKFCLevel, &H::ShowKFCLevel, s.fitOut[FastFood]);
  raise(&H::ChangeKFCPeoLevel, &H::ShowKFCPeoLevel, s.staff[FastFood]);
  raise(&H::ChangeCoffeeLevel, &H::ShowCoffeeLevel, s.fitOut[Coffee]);
  raise(&H::ChangeCoffeePeoLevel, &H::ShowCoffeePeoLevel, s.staff[Coffee]);
  raise(&H::ChangeChaPuLevel, &H::ShowChaPuLevel, s.fitOut[Tea]);
  raise(&H::ChangeChaPuPeoLevel, &H::ShowChaPuPeoLevel, s.staff[Tea]);
  raise(&H::ChangeTeChanDianLevel, &H::ShowTeChanDianLevel, s.fitOut[Specialty]);
  raise(&H::ChangeTeChanDianPeoLevel, &H::ShowTeChanDianPeoLevel, s.staff[Specialty]);
}

// Tells apart the folders of several games in one process, as the process id does between
// processes.
std::atomic<int> games{0};

}  // namespace

void stockLevel21() {
  raise(&H::ChangeJianPiaoLevel, &H::ShowJianPiaoLevel, 5);
  for (int id = 1; id <= 21; ++id) H::ChangeTeChanNumber(id, 200);
  H::ChangeGard(50000, true);
  H::ChangeWood(3000, true);
}

HeadlessGame::HeadlessGame(const StageSave& save, uint32_t seed, bool collectCoins, const std::function<void()>& tweak) {
  engine::log::setConsole(false);
  GameMain::timeSite = "none";
  sdk_ = std::make_shared<engine::FakePublisherSdk>();
  dir_ = std::filesystem::temp_directory_path() /
         ("station-stage-" + std::to_string(::getpid()) + "-" + std::to_string(games++));
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  store_ = engine::PrefsStore::open(dir_ / "prefs.sqlite", {.exclusive = true});  // as the station program opens it
  launch(seed);  // the first launch writes every default
  world_->step();
  store_->setInt("X_StartManHua", 1);
  // The 1 before the step number belongs to the key: step 3 is stored under X_StartXinShou13.
  for (int step = 1; step <= 7; ++step) store_->setInt("X_StartXinShou1" + std::to_string(step), 1);
  writeLevels(save);
  if (tweak) tweak();
  store_->commit();
  // The old world must go before launch, whose assignment would otherwise build the new one while
  // the old still lived.
  world_.reset();
  launch(seed);
  if (collectCoins) hall::collectCoinsAsTheyLand(*world_);
}

HeadlessGame::~HeadlessGame() {
  // The world was given a plain pointer to the store, so it goes first; the store closes before
  // its folder is removed.
  world_.reset();
  store_.reset();
  GameMain::timeSite.clear();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void HeadlessGame::launch(uint32_t seed) {
  engine::WorldOptions o;
  o.seed = seed;
  world_ = std::make_unique<engine::World>(o);
  world_->setPrefs(store_.get());
  world_->setAssets(&assets_);
  engine::SceneRegistry::get()->build(*world_);
}

void HeadlessGame::fillHall() {
  auto* m = AllRoomMain::ins ? AllRoomMain::ins->tmpMeShowNPC.get() : nullptr;
  // Without a passenger flow m is null, and only the closing minute below is played.
  for (int minute = 0; minute < 30 && m && m->AllNpc.size() < static_cast<size_t>(m->cap()); ++minute) run(60);
  run(60);
}

// Widened before the addition, so that the sum cannot overflow an int.
long long HeadlessGame::wealth() const { return static_cast<long long>(H::ShowGard()) + H::ShowATMGold(); }

}  // namespace stage
