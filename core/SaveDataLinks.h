#pragma once
// What the save data asks of the layers above it: the panel manager and the ticket-office table
// (the composition root connects those), the HUD's counters, labels and buttons, and the hall's
// special visitors, ATM display and stage (the game's assembly connects those when it starts, by
// the HUD's and the hall's own link functions). A link left empty is skipped: the value is saved
// all the same. One per world, so every world starts unlinked.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace engine {
class World;
}

// The HUD's counters, in the order of its floating "+N" labels.
enum class CounterKind : int32_t {
  Gold = 0,
  Wood = 1,
  Diamonds = 2,
  Tickets = 3,
};

// The HUD's feature buttons that the ticket total shows, under the HUD's field names.
enum class FeatureButton : int32_t {
  QianDao,    // sign-in
  ChouJiang,  // lottery
  ShuangBei,  // double income
  Renwu,      // tasks
  SuiPian,    // fragments
};

struct SaveDataLinks {
  // The costs of the ticket office's first row, which gate the ticket-hall tutorial step.
  struct EntryCost {
    int Ticket = 0;
    int Gold = 0;
    int Wood = 0;
  };

  explicit SaveDataLinks(engine::World&) {}

  // --- The composition root ---

  // Opens the panel at the path, re-showing it if it is open already.
  std::function<void(std::string_view path)> openPanel;
  std::function<std::optional<EntryCost>()> ticketOfficeFirstRow;

  // --- The HUD ---

  // Redraws the gold, wood, diamond and ticket counters.
  std::function<void()> refreshCounters;
  // Floats "+amount" beside a counter.
  std::function<void(CounterKind kind, int amount)> floatingLabel;
  // Whether the HUD exists and is shown.
  std::function<bool()> hudShown;
  // Shows a feature button (a shown one stays shown).
  std::function<void(FeatureButton button)> showFeatureButton;

  // --- The hall ---

  // Arms the wealthy visitor's and the thief's timers.
  std::function<void()> sendWealthyVisitor;
  std::function<void()> sendThief;
  // Redraws the gold waiting in the ATM.
  std::function<void()> redrawAtm;
  // Shows the hall at a stage.
  std::function<void(int stage)> showHallStage;
};
