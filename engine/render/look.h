#pragma once
// Placeholder looks: the game ships no art, so every sprite and every visible scene object is drawn
// as a simple shape with a fill, an outline and an optional label, read from one asset,
// "Looks/Looks" (see assets/Resources/Looks/README.md for its format):
//
//   "palette"    colour names -> [r, g, b(, a)] or "#rrggbb"
//   "sprites"    sprite name -> look, for the interface's images
//   "scene"      look name -> look, for scene objects (sizes in world units)
//   "names"      object name (or "Prefix*") -> scene look name
//   "components" component type name -> scene look name
//   "cameras"    camera object name -> background colour, or { "background": colour,
//                "hide": [root object names that camera does not show] }
//
// A scene object is drawn when it carries an enabled Look, else when its name or one of its
// components' types has a rule, else (the fallback that keeps new content visible) when it carries
// an animator, a skeletal animation or a collider: a box in a colour taken from its name, labelled
// with the name. A sprite the table does not list gets a colour taken from its name and the name's
// last part as a label, with one log line per name.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Assets;
class GameObject;
class World;

namespace render {

enum class Shape : uint8_t { Box, RoundedBox, Circle, Person, Coin, TrainCar, Tree, Plank, Icon };

struct LookStyle {
  std::string name;
  Shape shape = Shape::Box;
  Vec2 size{1, 1};        // world units (scene looks); sprites take their widget's rectangle
  Vec2 pivot{0.5f, 0.5f};  // the object's position within the shape (scene looks)
  Vec3 offset;            // added to the object's position (scene looks)
  Color fill = Color::white();
  Color outline = Color::clear();
  std::string label;      // drawn on (sprites) or under (scene) the shape
  // One colour emoji drawn in place of the shape, fitted to its rectangle, when the emoji font is
  // there; the shape and the label stay as what is drawn without it.
  std::string emoji;
  Color labelColor = Color::white();
  float labelSize = 0.3f;  // world units (scene) or a fraction of the rectangle's height (sprites)
  int layer = 0;           // scene: lower layers are drawn first
  // Tints by the value of the object's animator parameter "Index" (the hall's people states).
  std::vector<std::pair<int, Color>> stateTints;
  bool showState = false;  // label the shape with the animator state or skeletal clip
};

class LookTable {
 public:
  static constexpr const char* kPath = "Looks/Looks";

  LookTable() = default;
  explicit LookTable(World& world) : world_(&world) {}

  // Throws AssetError naming the source and the entry.
  static LookTable parse(const nlohmann::json& table, const std::string& source);

  // The sprite's look, or a made-up one (logged once per name) when the table lacks it.
  const LookStyle& sprite(std::string_view name);
  bool hasSprite(std::string_view name) const;
  const LookStyle* scene(std::string_view name) const;
  // The look rule for an object without a Look component, or null (not drawn).
  const LookStyle* ruleFor(const GameObject& object);
  // The background colour for a camera object, or null to use the camera's own.
  const Color* cameraBackground(std::string_view cameraName) const;
  // Whether the camera leaves out the scene under a root object of that name (the race's camera
  // does not show the hall that shares its space).
  bool cameraHides(std::string_view cameraName, std::string_view rootName) const;
  // A stable, readable colour for a name.
  static Color colorFor(std::string_view name);
  static Shape parseShape(std::string_view name, const std::string& where);
  // Well-formed UTF-8 of at most a few code points, none of them ASCII.
  static bool isOneEmoji(std::string_view text);

  // Loads from the world's assets on first use; a missing or malformed table is logged once and
  // every object then takes the fallback looks.
  void ensureLoaded();
  size_t spriteCount() const { return sprites_.size(); }
  // Whether looks with an emoji are drawn as it (the emoji font is there); found out on loading,
  // with one warning naming the package when the font is missing.
  bool emojiOn() const { return emojiOn_; }
  void setEmojiOn(bool on) { emojiOn_ = on; }
  // The palette's colours, for the overrides of Look components.
  const std::map<std::string, Color, std::less<>>& palette() const { return palette_; }

 private:
  World* world_ = nullptr;
  bool loaded_ = false;
  bool emojiOn_ = false;
  std::map<std::string, LookStyle, std::less<>> sprites_, scene_;
  std::map<std::string, std::string, std::less<>> names_;
  std::vector<std::pair<std::string, std::string>> prefixes_;
  std::map<std::string, std::string, std::less<>> componentRules_;
  std::map<std::string, Color, std::less<>> cameras_;
  std::map<std::string, std::vector<std::string>, std::less<>> hidden_;
  std::map<std::string, Color, std::less<>> palette_;
  std::unordered_map<std::type_index, const LookStyle*> byType_;  // resolved component rules
  std::map<std::string, std::unique_ptr<LookStyle>, std::less<>> madeUp_;
  std::map<std::string, std::unique_ptr<LookStyle>, std::less<>> fallbacks_;
};

}  // namespace render

// A scene object's placeholder look. Template fields: "look" (a name in the table's "scene"
// section), and any of the look's own fields to override it: "shape", "size", "pivot", "offset",
// "fill", "outline", "label", "layer", "showState".
class Look : public Component {
 public:
  const render::LookStyle& style() const;
  void setLook(std::string name);
  const std::string& lookName() const { return lookName_; }
  void setLabel(std::string label);
  void setFill(Color c);
  void setSize(Vec2 size);

 protected:
  void readFields(const TemplateFields& fields) override;

 private:
  void resolve() const;
  std::string lookName_;
  nlohmann::json overrides_;  // null (made without allocating) until something is overridden
  mutable render::LookStyle style_;
  mutable bool resolved_ = false;
};

}  // namespace engine
