#pragma once
// The draw list: what one presented frame shows, built from the world after a step and handed to a
// renderer. Pixels have their origin at the top-left (y down), the way pictures are stored.
//
// Order: the camera's background, the scene through the active main view (objects that have a look,
// by layer, then farthest first), then every other camera that draws to a part of the screen (by
// depth, in its viewport), then the interface: every graphic under an enabled canvas,
// canvases by sorting order, widgets in hierarchy order. Masks and scroll views clip what lies
// below them (the clip rectangle travels with each command); canvas groups multiply their alpha
// down; a hole mask is drawn around its hole; filled images are cut by their fill amount. A
// turned widget keeps its own rectangle and carries its angle; a text is cut to its rectangle as
// its overflow settings ask. Images keep their sprite's shape when they preserve its aspect, keep
// its corners when sliced, and repeat it at its own size when tiled (sizes from the sprite manifest). A RawImage shows what the cameras with its texture as their target see,
// fitted to its rectangle. Other cameras that fill the screen (the interface's own) add nothing.
//
// Texts are handed over as views of the components' own strings, valid until the next step.
// The builder keeps its storage from frame to frame, so a steady frame allocates nothing.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/render/look.h"

namespace engine {

class Camera;
class GameObject;
class World;

namespace render {

struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr bool empty() const { return w <= 0 || h <= 0; }
  constexpr bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  constexpr bool operator==(const PixelRect&) const = default;
};
PixelRect intersect(const PixelRect& a, const PixelRect& b);

enum class CmdKind : uint8_t { Shape, Text, Pie };

// How a text sits in its rectangle; the same nine places as the interface's TextAnchor.
enum class Align : uint8_t { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct DrawCmd {
  CmdKind kind = CmdKind::Shape;
  Shape shape = Shape::Box;
  Align align = Align::MiddleCenter;
  bool fromScene = false;
  PixelRect rect;
  PixelRect clip;  // always set; the whole screen when nothing clips
  Color fill;
  Color outline = Color::clear();
  // Shape: a colour emoji drawn in place of the shape, fitted to the rectangle with its shape kept,
  // and multiplied by the tint (the widget's colour). A renderer that cannot draw it draws the shape.
  std::string_view emoji;
  Color tint = Color::white();
  // Text: the string, its pixel size, the outline's offset in pixels (none when outline is clear),
  // and whether lines break at the rectangle's width (else one line per paragraph).
  std::string_view text;
  float textPx = 0;
  Vec2 outlineOffset;
  bool wrap = true;
  // Rounded shapes: the corner's radius in pixels (a sliced image keeps its sprite's corners at
  // any size); 0 takes the shape's own, which grows with the rectangle.
  float corner = 0;
  // Shapes and texts: turned by this many degrees clockwise on screen about the rectangle's centre
  // (the rectangle is the unturned one).
  float angle = 0;
  // Pie (a radial fill): the centre, radius, and the filled arc in degrees, counter-clockwise on
  // screen from the +x axis.
  Vec2 centre;
  float radius = 0, startDeg = 0, sweepDeg = 0;
  const GameObject* source = nullptr;  // the object the command was made for
};

struct DrawList {
  int width = 0, height = 0;
  Color background = Color::black();
  std::vector<DrawCmd> cmds;
  size_t sceneCommands = 0;  // the first ones are the scene's
  void clear() {
    cmds.clear();
    sceneCommands = 0;
  }
};

class DrawListBuilder {
 public:
  // Builds the whole frame for the world's screen size.
  void build(World& world, DrawList& out);
  void addScene(World& world, Camera& camera, DrawList& out);
  void addInterface(World& world, DrawList& out);
  // The camera the scene is seen through: the main camera, else one whose tag starts with
  // "MainCamera" (the race's); null when neither is active.
  static Camera* sceneCamera(World& world);

 private:
  struct SceneItem {
    const GameObject* object;
    const LookStyle* style;
    float depth;
    Vec3 screen;
    float pixelsPerUnit;
    uint32_t order;
  };
  struct UiItem {
    int order;
    int depth;
    uint32_t first, count;  // the commands in scratch_
  };
  void buildScene(World& world, Camera& camera, DrawList& out);
  // What the camera sees, fitted to `view` (pixels, y down) and cut to `clip`, appended to out.
  void sceneView(World& world, Camera& camera, const PixelRect& view, const PixelRect& clip, std::vector<DrawCmd>& out);
  void buildInterface(World& world, DrawList& out);
  void walkScene(GameObject& o, World& world, Camera& camera, LookTable& looks);
  void walkInterface(GameObject& o, int order, bool underCanvas, float alpha, PixelRect clip, int& depth, World& world, LookTable& looks);
  void emitGraphic(const GameObject& o, float alpha, const PixelRect& clip, World& world, LookTable& looks);

  std::vector<GameObject*> roots_;
  std::vector<SceneItem> scene_;
  std::vector<UiItem> items_;
  std::vector<DrawCmd> scratch_;
  std::vector<Camera*> cameras_;
  PixelRect screen_;
  PixelRect view_, viewClip_;  // the camera view being built
  int screenHeight_ = 0;
};

}  // namespace render
}  // namespace engine
