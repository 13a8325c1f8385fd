#pragma once
// A headless world with a preferences store and a hand-driven clock, and plain subscribers standing
// in for the HUD and the hall that record what the save data tells them.
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/SaveDataFacts.h"
#include "core/HallScreen.h"
#include "engine/prefs_store.h"
#include "engine/time_sources.h"
#include "engine/world.h"

namespace core_test {

inline engine::WorldOptions optionsWith(engine::ManualTime& clock) {
  engine::WorldOptions options;
  options.sources = clock.sources();
  return options;
}

// A world on a store; the store is committed at the end of each frame and when the world goes.
struct SaveWorld {
  explicit SaveWorld(engine::ManualTime& clock, engine::PrefsStore& store) : world(optionsWith(clock)) {
    world.setPrefs(&store);
  }
  engine::World world;
};

// An in-memory store with its own clock and world.
struct MemorySave {
  engine::ManualTime clock;
  std::unique_ptr<engine::PrefsStore> store = engine::PrefsStore::openInMemory();
  SaveWorld save{clock, *store};
  engine::World& world() { return save.world; }
};

// A plain subscriber standing in for the HUD: the counters it redrew, the gains it floated (as the
// HUD does: a rise that is not quiet, fragments aside) and the buttons it showed.
struct HudScene {
  explicit HudScene(engine::World& world) {
    auto& facts = world.service<SaveDataFacts>();
    subscriptions.add(facts.balanceChanged, [this](CounterKind kind, int delta, bool quiet) {
      ++refreshes;
      if (delta > 0 && !quiet && kind != CounterKind::Fragments) labels.emplace_back(static_cast<int>(kind), delta);
    });
    subscriptions.add(facts.featureUnlocked, [this](FeatureButton button) { buttons.insert(button); });
    world.service<HallScreen>().hudShown = true;  // as a shown HUD keeps it
  }
  HudScene(const HudScene&) = delete;
  HudScene& operator=(const HudScene&) = delete;

  int refreshes = 0;
  std::vector<std::pair<int, int>> labels;  // kind, amount
  std::set<FeatureButton> buttons;  // shown since the last clear
  Subscriptions subscriptions;
};

// A plain subscriber standing in for the hall: the special visitors sent, the ATM's redraws and
// the stages shown.
struct HallScene {
  explicit HallScene(engine::World& world) {
    auto& facts = world.service<SaveDataFacts>();
    subscriptions.add(facts.visitorDue, [this](SpecialVisitor visitor) {
      if (visitor == SpecialVisitor::Wealthy) ++wealthyVisitors;
      if (visitor == SpecialVisitor::Thief) ++thieves;
    });
    subscriptions.add(facts.atmChanged, [this] { ++redraws; });
    subscriptions.add(facts.stageChanged, [this](int stage) { stagesShown.push_back(stage); });
  }
  HallScene(const HallScene&) = delete;
  HallScene& operator=(const HallScene&) = delete;

  int wealthyVisitors = 0;
  int thieves = 0;
  int redraws = 0;
  std::vector<int> stagesShown;
  Subscriptions subscriptions;
};

}  // namespace core_test
