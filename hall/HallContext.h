#pragma once
// Small ways into the hall shared by its parts: the passenger manager's switches, the tuning and
// tables, animation states of characters, and people made from templates.
#include <cstddef>
#include <string_view>

#include "engine/object.h"

class NpcGetOutToShow;
namespace config {
struct ConfigSet;
}

namespace hall {

// The room the hall's lists of passengers are made with when it starts: the largest passenger cap
// (40) with the special visitors and a burst on top, so a full hall never grows one mid-frame.
inline constexpr std::size_t kPeopleRoom = 64;

// The passenger manager of the live hall, or null.
NpcGetOutToShow* manager();
// Double speed is on: walking steps double, service waits halve.
bool doubleSpeed();
// The hall's configuration of the current world.
const config::ConfigSet& config();
// Sets the animation state of a character's state-machine host, when it has one.
void changeCharacterState(engine::GameObject* character, int state);
// Plays a clip of the skeletal animation on the object once, when it has one.
void playClip(engine::GameObject* object, std::string_view clip);
// The security alarm's sound.
void playAlarm();
// A copy of the template at the path, parented (local placement) or null when it is missing.
engine::GameObject* instantiate(std::string_view path, engine::GameObject* parent);

}  // namespace hall
