#pragma once
// What the save data needs of the panel manager and of the ticket-office table. Both belong to
// the composition root, which points these at its own when it starts; until then no panel opens
// and the ticket-office row reads as unknown. One per world, so every world starts unlinked.
#include <functional>
#include <optional>
#include <string_view>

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

  // Opens the panel at the path, re-showing it if it is open already.
  std::function<void(std::string_view path)> openPanel;
  std::function<std::optional<EntryCost>()> ticketOfficeFirstRow;
};
