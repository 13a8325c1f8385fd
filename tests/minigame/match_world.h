#pragma once
// The game with a match in it: the shipped scene and assets on a fresh save, a level chosen, the
// match entered as level entry does, and the scripted player at hand.
#include <string>
#include <vector>

#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "engine/log.h"
#include "engine/internal/scheduler.h"
#include "engine/tween.h"
#include "engine/assets.h"
#include "engine/platform/fake_sdk.h"
#include "engine/prefs_store.h"
#include "engine/template.h"
#include "engine/time_sources.h"
#include "engine/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/game_world.h"
#include "minigame/Backpacks.h"
#include "minigame/EndScreens.h"
#include "minigame/LoadAllGameJevt.h"
#include "minigame/PlayScreen.h"
#include "minigame/Player.h"
#include "minigame/Rival.h"
#include "minigame/Track.h"
#include "minigame/Trains.h"
#include "minigame/Trees.h"
#include "support/scripted_player.h"

// The shipped scene on an in-memory save, with the scripted publisher SDK and a hand-driven clock;
// in the race's tests the layers above the race (the hall's interface) are not part of it.
using RaceSceneWorld = ShippedSceneWorld;

struct MatchWorld : RaceSceneWorld {
  explicit MatchWorld(int level = 1, bool planned = false) {
    launch();
    world->screen() = {1080, 1920};  // a phone held upright
    step();
    testing_support::setSavedLevel(level);
    if (planned) {
      auto a = testing_support::plannedAbilities(*world, level);
      testing_support::setAbilities(a[0], a[1], a[2]);
    }
  }
  bool enter() { return testing_support::enterMatch(*world); }
  // Enters and runs the countdown until play has started.
  void startPlay() {
    ASSERT_TRUE(enter());
    while (!match().matchStarted()) step();
  }
  testing_support::MatchResult play(bool idle = false, double seconds = 600) {
    return testing_support::playMatch(*world, [this] { step(); }, idle, seconds);
  }
  LoadAllGameJevt& match() { return *LoadAllGameJevt::ins; }
  CeShiPlay& player() { return *match().tmpCshOW.get(); }
  AIGoScript& rival() { return *match().tmpCshOWAI.get(); }
  TrainHand& head() { return *match().tmpTrain->getComponent<TrainHand>(); }
  TrainHandAI& rivalHead() { return *match().tmpTrainAI->getComponent<TrainHandAI>(); }
  const LeveConfig& level() { return *match().level(); }
  WoodMainBase& slot(int id) { return *AllCanShowWood::ins->allWoodCanGo.at(static_cast<size_t>(id)).get(); }
  WoodMainBase& rivalSlot(int id) { return *AllCanShowWoodAI::ins->allWoodCanGo.at(static_cast<size_t>(id)).get(); }
  void giveWood(int n) {
    for (int i = 0; i < n; ++i) {
      WoodBagPlayer::ins->AddIntCanShows();
      player().getComponent<PlayData>()->WoodNumber += 1;
    }
  }
  // Puts the character on a slot of its track, as walking there would; the contact counts in the
  // next frame.
  void standOn(int id) {
    player().transform().setPosition(slot(id).transform().position() - engine::Vec3{0, slot(id).transform().position().y, 0});
    step(2);
  }
  // Lays the player's slots from..to in order, one wood each.
  void layPlayer(int from, int to) {
    for (int id = from; id <= to; ++id) {
      giveWood(1);
      standOn(id);
    }
  }
  // Analytics events sent, as "name:key=value".
  std::vector<std::string> events() const {
    std::vector<std::string> out;
    std::string pending;
    for (const auto& c : sdk.calls()) {
      if (c.method == "putCustomeEvent")
        pending = c.args[0].as<std::string>() + "=" + c.args[1].as<std::string>();
      else if (c.method == "sendCustomeEvent")
        out.push_back(c.args[0].as<std::string>() + ":" + pending);
    }
    return out;
  }
  struct Counts {
    size_t objects, routines, invokes, tweens;
    bool operator==(const Counts&) const = default;
  };
  Counts counts() {
    return {world->objectCount(), world->scheduler().routineCount(), world->scheduler().invokeCount(),
            world->tweens().activeCount()};
  }
};
