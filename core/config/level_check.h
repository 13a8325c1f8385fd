#pragma once
// The level validator: everything a level asset must hold for a match to run, checked from the
// asset and its templates without building anything. Each problem names the level, the object
// and the field. The match refuses a level with problems; the tests and the importer's check run
// it over every shipped level.
//
// Rules: a countdown of at least one second; every template the build makes exists; each track's
// pre-laid count below its slot count; the start slot below the finish and the finish on the
// track; trains that can move (speed caps and acceleration above 0); a hidden slot's rise within
// 0 to kMaxSlotRise; the train heads within 1.5 of a pre-laid slot; every carriage's start slot
// pre-laid; every tree with a wood segment and its three fragment pieces; and on each half of the
// field enough segments for its side's track up to the finish.
#include <string>
#include <vector>

#include "core/config/level_config.h"
#include "core/config/pifu_config.h"

namespace engine {
class Assets;
}

namespace config {

struct LevelIssue {
  std::string level;   // "Config/Level_3"
  std::string object;  // "aIToShowTrain", "tree Tree_4", "rival"
  std::string field;   // "trainCanGoNumber"
  std::string message;
  // The match refuses the level: it cannot be built (a missing template, a train with no start
  // slot, more pre-laid slots than the track has) or would lock up or end at once (a finish off
  // the track or on the start slot, a train that cannot move, slots out of reach). The other
  // problems make a level unfair but playable, and the match copes with them.
  bool fatal = false;
  // "Config/Level_3: aIToShowTrain.trainCanGoNumber: 30 is not below the track's 25 slots"
  std::string text() const;
};

// What the validator learnt of a track; also used by tests and the balance tools.
struct TrackShape {
  std::vector<float> slotX, slotZ;  // in track order
  int slots() const { return static_cast<int>(slotX.size()); }
};

// The problems of one level; empty when it can be played. Skins, when given, are checked for the
// player's carriages (every train skin must fit).
std::vector<LevelIssue> checkLevel(const LeveConfig& level, engine::Assets& assets, const std::string& levelName,
                                   const PiFuConfig* skins = nullptr);

inline constexpr int kShippedLevels = 21;
// The most a hidden slot may be raised and still meet a character walking past.
inline constexpr float kMaxSlotRise = 2.0f;
// Every shipped level "Config/Level_0" to "Config/Level_20" (a missing or unreadable one is a
// problem too), with the shipped skins.
std::vector<LevelIssue> checkShippedLevels(engine::Assets& assets);

}  // namespace config
