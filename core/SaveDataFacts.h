#pragma once
// What the save data publishes when a value changes, for the layers above it to follow: the HUD
// redraws its counters and floats the gains, shows the feature buttons a ticket total unlocks; the
// hall sends its special visitors, redraws the ATM and shows its stage. The save data publishes
// after the value is written, so a subscriber reads the new value back; with no subscriber the
// value is saved all the same. One per world, so every world starts with nobody listening.
#include <cstdint>

#include "core/ALLenum.h"
#include "core/Facts.h"

namespace engine {
class World;
}

// The balances the save keeps, in the order of the HUD's floating "+N" labels (fragments have no
// label of their own).
enum class CounterKind : int32_t {
  Gold = 0,
  Wood = 1,
  Diamonds = 2,
  Tickets = 3,
  Fragments = 4,
};

// The HUD's feature buttons that the ticket total unlocks, under the HUD's field names.
enum class FeatureButton : int32_t {
  QianDao,    // sign-in
  ChouJiang,  // lottery
  ShuangBei,  // double income
  Renwu,      // tasks
  SuiPian,    // fragments
};

struct SaveDataFacts {
  explicit SaveDataFacts(engine::World&) {}

  // A balance changed by `delta` (negative for a payment). `quiet` asks for no "+N" label, as for
  // the merged coins of one tap and the gains a panel shows itself.
  Fact<CounterKind, int, bool> balanceChanged;
  // The ticket total changed to `total`, after the balance's own fact and what the total unlocks.
  Fact<int, int> ticketsChanged;  // total, delta
  // The ticket total reached a feature's unlock (each is published once, at its exact total).
  Fact<FeatureButton> featureUnlocked;
  // The ticket total reached a special visitor's turn (the wealthy visitor at 30, the thief at 40).
  Fact<SpecialVisitor> visitorDue;
  // The gold waiting in the ATM changed.
  Fact<> atmChanged;
  // The hall stage was raised, or asked to be beyond the top (then it stays): the stage now.
  Fact<int> stageChanged;

  // What the task goals are worked out from. A task counter rose: `type` is the task type that
  // counts it (1 gold today, 2 passengers sent, 3 tickets today, 20 and 33 their own counts) and
  // `value` the count now. Counters only rise between two daily resets, so a goal whose target
  // lies above the count cannot have been reached by it.
  Fact<int, int> taskCounterRose;  // type, value
  // Anything else a goal's completion or its claim reads changed: a facility level, the level
  // reached, a flag task, a claim, the offered tasks, the daily reset of the counters.
  Fact<> tasksChanged;
  // A kind of fragments, or the level of an upgrade they buy, changed.
  Fact<> fragmentsChanged;
  // The lottery's free draws left today changed (a draw spent, the daily reset).
  Fact<> drawsChanged;
  // The time of the last sign-in was saved.
  Fact<> signInTimeChanged;
};
