#pragma once
// Helpers that operate the interface the way a player would, for tests and the headless runner.
// Objects are named by path from a root object: "Canvas/Main/WindowUI/Shop/Buy".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace engine {

class GameObject;
class World;

// The object at the path, inactive ones included; of several roots with the first name, the
// first whose path exists, an active match before an inactive one.
GameObject* findByPath(World& world, std::string_view path);

// Presses the button at the path with a tap at its centre, sent at once (no frame passes). Fails
// (false, logged as a warning, and the reason in *why) when the object is missing, hidden
// (inactive, or not under an enabled canvas), has no enabled Button, is not interactable (itself
// or through a canvas group), lies off screen, or when something else would take the tap at its
// centre (another widget covers it, or nothing takes the pointer there).
bool pressButton(World& world, std::string_view path, std::string* why = nullptr);

// The text of the Text on the object, or of the first active Text below it; none (logged) when
// the object or a text is missing.
std::optional<std::string> textAt(World& world, std::string_view path);

// Paths of the objects with a visible graphic, back to front: active, enabled, under enabled
// canvases, with some alpha, and a rectangle that overlaps the screen.
std::vector<std::string> listVisible(World& world);

// A mouse click at a screen point through injected input: press, one step, release, one step.
void clickAt(World& world, Vec2 screenPoint);

}  // namespace engine
