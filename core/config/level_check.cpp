/*
 * Checks a level's configuration against the templates it names and collects the problems as a
 * list, so one run reports as many as it can. checkShippedLevels loads each level and passes it to
 * checkLevel, which resolves the templates, orders each side's track slots, tests where train and
 * carriages start, and counts the wood in the scene. A Checker carries the issues and keeps the
 * loaded templates alive, since the later steps work on raw pointers into their JSON. A step whose
 * template did not load is skipped, because the load itself has already been reported.
 */
#include "core/config/level_check.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/core.h>

#include "core/config/config_load.h"
#include "engine/assets.h"
#include "engine/template.h"

namespace config {

// Gives "Config/Level_0: level.TotalTime: 0 is below 1 second"; with an empty field the dot and
// the field name are left out.
std::string LevelIssue::text() const {
  std::string out = level + ": " + object;
  if (!field.empty()) out += "." + field;
  return out + ": " + message;
}

namespace {

using nlohmann::json;

// The tags and the start rule the match uses.
constexpr const char* kTagSlot = "DownWood";
constexpr const char* kTagSlotAI = "DownWoodAI";
constexpr float kStartSlotReach = 1.5f;

// The pointer refers into a template's JSON, so a Node must not outlive the template it was walked
// from.
struct Node {
  const json* j;
  engine::Vec3 world;
};

bool hasComponent(const json& node, std::string_view type) {
  if (!node.contains("components") || !node["components"].is_array()) return false;
  for (const auto& c : node["components"])
    if (c.is_object() && c.contains("type") && c["type"].is_string() && c["type"].get<std::string>() == type) return true;
  return false;
}

// Returns the first component of that type on the node itself; children are not searched. The
// pointer is valid only as long as the node's template.
const json* component(const json& node, std::string_view type) {
  if (!node.contains("components") || !node["components"].is_array()) return nullptr;
  for (const auto& c : node["components"])
    if (c.is_object() && c.contains("type") && c["type"].is_string() && c["type"].get<std::string>() == type) return &c;
  return nullptr;
}

// A missing or malformed position counts as the zero offset, so the node sits exactly on its
// parent and no issue is raised.
engine::Vec3 positionOf(const json& node) {
  if (!node.contains("position") || !node["position"].is_array() || node["position"].size() != 3) return {};
  const auto& p = node["position"];
  if (!p[0].is_number() || !p[1].is_number() || !p[2].is_number()) return {};
  return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

std::string tagOf(const json& node) {
  return node.contains("tag") && node["tag"].is_string() ? node["tag"].get<std::string>() : "Untagged";
}

// Every node below the root with its world position (parents are not rotated in level templates).
void walk(const json& node, engine::Vec3 parent, std::vector<Node>& out) {
  // Positions are summed from the top down and the node is stored before its children. The list is
  // therefore depth-first, and its first entry is the root at its own position.
  engine::Vec3 here = parent + positionOf(node);
  out.push_back({&node, here});
  if (node.contains("children") && node["children"].is_array())
    for (const auto& c : node["children"]) walk(c, here, out);
}

// State of one checkLevel run. Issues are kept in the order found, and a fatal one does not stop
// the checks that follow.
struct Checker {
  engine::Assets& assets;
  std::string level;
  std::vector<LevelIssue> issues;

  void add(std::string object, std::string field, std::string message, bool fatal = false) {
    issues.push_back({level, std::move(object), std::move(field), std::move(message), fatal});
  }

  // The template's root, or null with a problem when it is missing or malformed.
  const json* root(const std::string& path, const std::string& object, const std::string& field, bool required = true) {
    if (path.empty()) {
      if (required) add(object, field, "no template is set", true);
      return nullptr;
    }
    try {
      auto tpl = assets.prefabOrThrow(path);
      // The caller gets a bare pointer into the template. Without this shared reference the
      // template could be freed when tpl goes out of scope.
      holds.push_back(tpl);
      return &tpl->root();
    } catch (const std::exception& e) {
      // Fatal even for an optional template: it may be left unset, but a path that is given has to
      // load.
      add(object, field, "template " + path + " cannot be loaded (" + e.what() + ")", true);
      return nullptr;
    }
  }
  std::vector<std::shared_ptr<const engine::Template>> holds;

  // The track's slots in track order, as the match orders them.
  std::optional<TrackShape> track(const std::string& path, const char* object, bool rival, bool editorOrder) {
    const json* r = root(path, object, "TarinGoMao");
    if (!r) return std::nullopt;
    std::vector<Node> nodes;
    walk(*r, {}, nodes);
    // walk starts from a zero parent, so the slots' world positions include the root's own
    // position. Distances have to be measured from that same point.
    engine::Vec3 origin = positionOf(*r);
    struct Slot {
      engine::Vec3 p;
      float distance;
      int key;
    };
    std::vector<Slot> slots;
    const char* type = rival ? "WoodMainAI" : "WoodMain";
    const char* tag = rival ? kTagSlotAI : kTagSlot;
    for (const Node& n : nodes) {
      const json* c = component(*n.j, type);
      if (!c || tagOf(*n.j) != tag) continue;
      // A slot without a whole-number key keeps 0 and so sorts along with the slots numbered 0.
      int key = 0;
      const char* keyName = rival ? "CanShowID" : "CanShowsID";
      if (c->contains(keyName) && (*c)[keyName].is_number_integer()) key = (*c)[keyName].get<int>();
      slots.push_back({n.world, engine::distance(n.world, origin), key});
    }
    // A slot's index after this sort is its id in all later checks. Editor order uses the saved
    // key, otherwise the distance from the track's root decides. The sort is stable, so ties stay
    // in template order and the ids come out the same on each run.
    std::stable_sort(slots.begin(), slots.end(), [editorOrder](const Slot& a, const Slot& b) {
      return editorOrder ? a.key < b.key : a.distance < b.distance;
    });
    TrackShape shape;
    for (const Slot& s : slots) {
      shape.slotX.push_back(s.p.x);
      shape.slotZ.push_back(s.p.z);
    }
    if (shape.slots() == 0) add(object, "TarinGoMao", "the track " + path + " has no slots", true);
    return shape;
  }

  // The slot a head or carriage at p starts on: the last slot in track order closer than 1.5.
  static int startSlot(const TrackShape& t, engine::Vec3 p) {
    // Later matches overwrite earlier ones. With slots at x = 0, 1 and 2 on z = 0 and a head at x
    // = 1, all three are within 1.5 and the result is 2, not the nearest slot 1. Only the head's
    // own height enters the distance, as the shape stores no slot heights.
    int found = -1;
    for (int i = 0; i < t.slots(); ++i) {
      float dx = t.slotX[static_cast<size_t>(i)] - p.x, dz = t.slotZ[static_cast<size_t>(i)] - p.z;
      if (std::sqrt(dx * dx + dz * dz + p.y * p.y) < kStartSlotReach) found = i;
    }
    return found;
  }

  // One side's track, head and carriages; returns the start slot id or -1.
  int side(const char* object, const std::optional<TrackShape>& t, int preLaid, int finish, const char* finishField,
           std::optional<engine::Vec3> head, int carriages, const std::vector<std::pair<int, int>>& offsets) {
    // No track means that its template failed to load, which track has already reported.
    if (!t) return -1;
    int n = t->slots();
    // Slot ids run from 0 to n - 1 and the laid ones from 0 to preLaid - 1. With 40 slots, 39 may
    // be laid at most, which leaves at least one to build.
    if (preLaid >= n)
      add(object, "trainCanGoNumber", fmt::format("{} is not below the track's {} slots", preLaid, n), true);
    if (preLaid < 1) add(object, "trainCanGoNumber", "at least one slot must be laid at the start", true);
    // A finish the train can never reach: that side can never win, and with both sides so the
    // race never ends.
    if (finish > n - 1)
      add("level", finishField, fmt::format("finish {} is past the track's last slot {}", finish, n - 1), true);
    // The finish checks above need only the track; everything below depends on where the head
    // stands.
    if (!head) return -1;
    int start = startSlot(*t, *head);
    if (start < 0) {
      add(object, "TarinObject", fmt::format("the train head at ({}, {}) is farther than 1.5 from every slot", head->x, head->z),
          true);
      return -1;
    }
    if (start >= preLaid)
      add(object, "TarinObject", fmt::format("the train head starts on slot {}, which is not laid at the start", start),
          true);
    // The train stands on its finish from the start: that side wins as the race begins.
    if (start >= finish)
      add("level", finishField, fmt::format("finish {} is not beyond the start slot {}", finish, start), true);
    // Each pair holds the slots from the head to the first carriage and from one carriage to the
    // next. With the pair 7 and 5 and a start on slot 20, carriages stand on 13, 8 and 3, and a
    // fourth would fall on -2.
    for (const auto& [first, later] : offsets) {
      int key = start;
      for (int k = 0; k < carriages; ++k) {
        key -= k == 0 ? first : later;
        if (key < 0 || key >= preLaid) {
          add(object, "IntToTrain",
              fmt::format("carriage {} would start on slot {}, which is not laid at the start", k, key));
          // One issue per spacing pair is enough, so the carriages behind the first misplaced one
          // are not listed.
          break;
        }
      }
    }
    return start;
  }
};

}  // namespace

// A null skins skips the test of the player's carriages, since their spacing comes from the skins;
// the other checks still run.
std::vector<LevelIssue> checkLevel(const LeveConfig& L, engine::Assets& assets, const std::string& levelName,
                                   const PiFuConfig* skins) {
  // The braces fill the members in declaration order: assets, level, issues, then holds, which is
  // declared further down between the methods.
  Checker c{assets, levelName, {}, {}};
  if (L.TotalTime < 1) c.add("level", "TotalTime", fmt::format("{} is below 1 second", L.TotalTime));
  c.root(L.CameraQube, "level", "CameraQube");
  c.root(L.tmpChengKeDiBiao, "level", "tmpChengKeDiBiao", false);
  c.root(L.GameObjectFather, "level", "GameObjectFather", false);
  const json* seed = c.root(L.thethreePos, "level", "thethreePos");
  const json* scene = c.root(L.tmpOneToLeve, "level", "tmpOneToLeve");
  const json* marker = c.root(L.tmpCanPlayer, "level", "tmpCanPlayer");
  const json* rival = c.root(L.tmpCanShowAi, "rival", "tmpCanShowAi");
  if (rival && !hasComponent(*rival, "AIGoScript"))
    c.add("rival", "tmpCanShowAi", "the rival template has no AIGoScript", true);
  c.root(L.PlayToShowTrain.TarinObjectParent, "PlayToShowTrain", "TarinObjectParent");
  c.root(L.aIToShowTrain.TarinObjectParent, "aIToShowTrain", "TarinObjectParent");
  const json* headMark = c.root(L.PlayToShowTrain.TarinObject, "PlayToShowTrain", "TarinObject");
  const json* rivalHead = c.root(L.aIToShowTrain.TarinObject, "aIToShowTrain", "TarinObject");
  // The carriage template matters only when the rival's train has carriages, so with a count of 0
  // it may stay unset.
  if (L.aIToShowTrain.IntToTrain > 0) c.root(L.aIToShowTrain.TarinBoxObject, "aIToShowTrain", "TarinBoxObject");
  if (rivalHead && !hasComponent(*rivalHead, "TrainHandAI"))
    c.add("aIToShowTrain", "TarinObject", "the rival's train head has no TrainHandAI", true);
  // A train that cannot move never reaches its finish.
  if (!(L.PlayToShowTrain.trainSpeed > 0)) c.add("PlayToShowTrain", "trainSpeed", "must be above 0", true);
  // Written as a negated comparison so that NaN, for which every ordering test is false, is
  // reported too.
  if (!(L.aIToShowTrain.trainAddSpeed > 0)) c.add("aIToShowTrain", "trainAddSpeed", "must be above 0", true);
  if (!(L.tarinFloatToSpeed > 0)) c.add("level", "tarinFloatToSpeed", "must be above 0", true);
  // A hidden slot is raised by this much; raised further, or sunk, it is out of a character's
  // reach and no plank can be laid on it.
  if (!(L.WoodGoUpNumber >= 0 && L.WoodGoUpNumber <= kMaxSlotRise))
    c.add("level", "WoodGoUpNumber", fmt::format("{} is outside 0 to {}", L.WoodGoUpNumber, kMaxSlotRise), true);

  // One flag picks the slot order for both sides, so changing it can renumber both tracks and move
  // both start slots.
  auto playerTrack = c.track(L.PlayToShowTrain.TarinGoMao, "PlayToShowTrain", false, L.CanAIGetWoodToShow);
  auto rivalTrack = c.track(L.aIToShowTrain.TarinGoMao, "aIToShowTrain", true, L.CanAIGetWoodToShow);

  std::vector<std::pair<int, int>> playerOffsets;
  // Every skin's spacing is tested, not just one, so a single level can give one carriage issue
  // per skin.
  if (skins)
    for (const auto& t : skins->TrainFbx) playerOffsets.emplace_back(t.TrainJianGe3, t.TrainJianGe4);
  // These stay empty when the head's template did not load. A head at the origin would be a valid
  // position and could not stand for "unknown".
  std::optional<engine::Vec3> playerHead, aiHead;
  if (headMark) playerHead = positionOf(*headMark);
  if (rivalHead) aiHead = positionOf(*rivalHead);
  c.side("PlayToShowTrain", playerTrack, L.PlayToShowTrain.trainCanGoNumber, L.tmpplayerZhenMuID, "tmpplayerZhenMuID",
         playerHead, L.PlayToShowTrain.IntToTrain, playerOffsets);
  c.side("aIToShowTrain", rivalTrack, L.aIToShowTrain.trainCanGoNumber, L.tmpAIZhenMuID, "tmpAIZhenMuID", aiHead,
         L.aIToShowTrain.IntToTrain, {{7, 5}});

  // Trees, their segments and fragment pieces, and the wood on each half.
  if (scene && seed) {
    // The x of the thethreePos template's root is the line that divides the scene into the two
    // halves.
    float refX = positionOf(*seed).x;
    std::vector<Node> nodes;
    walk(*scene, {}, nodes);
    int wood[3] = {0, 0, 0};
    int trees = 0;
    for (const Node& n : nodes) {
      // Trees are found at any depth, but segments and pieces count only as direct children of the
      // tree.
      if (!hasComponent(*n.j, "NewTreeData")) continue;
      ++trees;
      std::string name = n.j->contains("name") && (*n.j)["name"].is_string() ? (*n.j)["name"].get<std::string>() : "?";
      int segments = 0, pieces = 0;
      if (n.j->contains("children") && (*n.j)["children"].is_array())
        for (const auto& ch : (*n.j)["children"]) {
          if (hasComponent(ch, "NewWoodData")) ++segments;
          if (hasComponent(ch, "PlayerSuiPian")) ++pieces;
        }
      if (segments < 1) c.add("tree " + name, "CanGoDis", "has no wood segment");
      if (pieces < 3) c.add("tree " + name, "AllSuiPian", fmt::format("has {} fragment pieces, not 3", pieces));
      // Index 1 is the rival's half and index 2 the player's. The tree's own position decides for
      // all its segments, and a tree exactly on the line goes to the player.
      wood[n.world.x < refX ? 1 : 2] += segments;
    }
    if (trees == 0) c.add("level", "tmpOneToLeve", "the scene has no trees");
    // Reaching the finish takes slots 0 to finish, which is finish + 1 slots, less those already
    // laid. Finish 30 with 10 laid needs 21 segments. The max covers a finish that lies within the
    // laid part.
    auto need = [](int finish, int preLaid) { return std::max(0, finish + 1 - preLaid); };
    int playerNeed = need(L.tmpplayerZhenMuID, L.PlayToShowTrain.trainCanGoNumber);
    int rivalNeed = need(L.tmpAIZhenMuID, L.aIToShowTrain.trainCanGoNumber);
    // Too little wood is reported without the fatal flag, unlike a finish that lies past the end
    // of the track.
    if (wood[2] < playerNeed)
      c.add("PlayToShowTrain", "tmpOneToLeve",
            fmt::format("the player's half holds {} wood segments, the track needs {}", wood[2], playerNeed));
    if (wood[1] < rivalNeed)
      c.add("aIToShowTrain", "tmpOneToLeve",
            fmt::format("the rival's half holds {} wood segments, the track needs {}", wood[1], rivalNeed));
  }
  (void)marker;
  return c.issues;
}

std::vector<LevelIssue> checkShippedLevels(engine::Assets& assets) {
  std::vector<LevelIssue> all;
  std::optional<PiFuConfig> skins;
  try {
    // If the skins cannot be loaded, that becomes an issue of its own and the levels are still
    // checked, only without the player's carriage spacing.
    skins = config::loadOrThrow<PiFuConfig>(assets, "PifuConfig/PiFu");
  } catch (const std::exception& e) {
    all.push_back({"PifuConfig/PiFu", "skins", "", e.what()});
  }
  for (int i = 0; i < kShippedLevels; ++i) {
    std::string path = "Config/Level_" + std::to_string(i);
    try {
      LeveConfig L = config::loadOrThrow<LeveConfig>(assets, path);
      // Asset names count from 0 and level numbers from 1, so Config/Level_0 must carry ID 1. A
      // mismatch is noted and the level is checked all the same.
      if (L.ID != i + 1) all.push_back({path, "level", "ID", fmt::format("{} is not the level number {}", L.ID, i + 1)});
      auto found = checkLevel(L, assets, path, skins ? &*skins : nullptr);
      all.insert(all.end(), found.begin(), found.end());
    } catch (const std::exception& e) {
      // The try block sits inside the loop, so a level that cannot be read costs one issue and the
      // next one is still checked.
      all.push_back({path, "level", "", e.what()});
    }
  }
  return all;
}

}  // namespace config
