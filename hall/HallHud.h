#pragma once
// Collected coins and tickets, and the hall's analytics. What happened in the hall is published
// as facts (`HallFacts.h`) for the HUD to show; the hall runs the same with nobody listening.
// Analytics go to the SDK bridge.
#include <string>

#include "engine/math.h"

namespace hall::hud {

// Collected gold (tickets) at a world point: published as collected at once, credited a second
// later when its flight ends (on the hall root, so it ends with the hall).
void flyGold(engine::Vec3 from, int amount, bool quiet);
void flyTickets(engine::Vec3 from, int amount, bool quiet);
// An analytics event with one parameter.
void analytics(const std::string& event, const std::string& key, const std::string& value);

}  // namespace hall::hud
