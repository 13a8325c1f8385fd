#pragma once
// What the save data asks of the layers above it: the panel manager and the ticket-office table
// (the composition root connects those) and whether the HUD is shown (the HUD sets that when it
// wakes). What the save data tells them is published as facts (`SaveDataFacts.h`). A link left
// empty is skipped: the value is saved all the same. One per world, so every world starts unlinked.
#include <functional>
#include <optional>
#include <string_view>

#include "core/SaveDataFacts.h"

namespace engine {
class World;
}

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

  // --- The HUD, which sets it when it wakes ---

  // Whether the HUD exists and is shown.
  std::function<bool()> hudShown;
};
