#pragma once
#include <filesystem>
#include <optional>

namespace engine {
// The folder that holds the save data: the given one, else $XDG_DATA_HOME/station, else
// ~/.local/share/station.
std::filesystem::path dataDir(const std::optional<std::filesystem::path>& chosen = std::nullopt);
}  // namespace engine
