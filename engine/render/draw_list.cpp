#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/object.h"
#include "engine/skeleton.h"
#include "engine/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/hole_mask.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/sprite_manifest.h"
#include "engine/ui/text.h"

namespace engine::render {

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

namespace {

constexpr float kMinAlpha = 1.0f / 255.0f;

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color withAlpha(Color c, float alphaScale) { return {c.r, c.g, c.b, c.a * alphaScale}; }

bool overlaps(const PixelRect& a, const PixelRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Labels on scene objects and placeholder sprites: whole pixels, never unreadably small.
constexpr float kMinLabelPx = 8;

// Scene labels change size as their objects move through a perspective camera; sizes on a ladder
// keep a moving label from being laid out again every frame.
float labelLadder(float px) {
  static const float steps[] = {8, 9, 10, 11, 12, 13, 14, 16, 18, 20, 22, 24, 27, 30, 34, 38, 43, 48, 54, 60, 68, 76, 86, 96};
  for (float s : steps)
    if (px <= s * 1.05f) return s;
  return 96;
}

// About how wide a label runs: Chinese characters a full em, the rest a little over half.
float labelWidth(std::string_view label, float px) {
  float em = 0;
  for (size_t i = 0; i < label.size(); ++i) {
    auto c = static_cast<unsigned char>(label[i]);
    if ((c & 0xC0) == 0x80) continue;  // inside a character
    em += c >= 0xE0 ? 1.0f : 0.6f;
  }
  return em * px;
}

}  // namespace

Camera* DrawListBuilder::sceneCamera(World& world) {
  if (Camera* main = Camera::main(world)) return main;
  // The race's camera is tagged "MainCamera2"; any camera tagged that way is a main view.
  for (Camera* c : Camera::allCameras(world))
    if (c->gameObject().tag().rfind("MainCamera", 0) == 0) return c;
  return nullptr;
}

void DrawListBuilder::build(World& world, DrawList& out) {
  out.clear();
  out.width = world.screen().width;
  out.height = world.screen().height;
  out.background = Color::black();
  world.roots(roots_);
  if (Camera* cam = sceneCamera(world)) buildScene(world, *cam, out);
  out.sceneCommands = out.cmds.size();
  buildInterface(world, out);
}

void DrawListBuilder::addScene(World& world, Camera& camera, DrawList& out) {
  world.roots(roots_);
  buildScene(world, camera, out);
}

void DrawListBuilder::addInterface(World& world, DrawList& out) {
  world.roots(roots_);
  buildInterface(world, out);
}

// --- the scene ---------------------------------------------------------------------------------

void DrawListBuilder::buildScene(World& world, Camera& camera, DrawList& out) {
  LookTable& looks = world.service<LookTable>();
  looks.ensureLoaded();
  const Color* bg = looks.cameraBackground(camera.gameObject().name());
  out.background = bg ? *bg : camera.backgroundColor;
  screenHeight_ = world.screen().height;
  screen_ = {0, 0, static_cast<float>(world.screen().width), static_cast<float>(world.screen().height)};
  sceneView(world, camera, screen_, screen_, out.cmds);
  // Cameras that draw to a part of the screen, over the main view, by depth.
  Camera::allCameras(world, cameras_);
  // By depth, creation order within one (a few cameras: an insertion sort needs no buffer).
  for (size_t i = 1; i < cameras_.size(); ++i)
    for (size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j) std::swap(cameras_[j], cameras_[j - 1]);
  for (Camera* c : cameras_) {
    if (c == &camera || !c->targetTexture.empty() || c->fillsScreen()) continue;
    PixelRect v{c->rectX * screen_.w, (1 - c->rectY - c->rectH) * screen_.h, c->rectW * screen_.w, c->rectH * screen_.h};
    v = intersect(v, screen_);
    if (v.empty()) continue;
    DrawCmd back;
    back.rect = v;
    back.clip = v;
    back.fromScene = true;
    const Color* bg = looks.cameraBackground(c->gameObject().name());
    back.fill = bg ? *bg : c->backgroundColor;
    back.fill.a = 1;
    back.source = &c->gameObject();
    out.cmds.push_back(back);
    sceneView(world, *c, v, v, out.cmds);
  }
}

void DrawListBuilder::sceneView(World& world, Camera& camera, const PixelRect& viewRect, const PixelRect& clip,
                                std::vector<DrawCmd>& out) {
  LookTable& looks = world.service<LookTable>();
  view_ = viewRect;
  viewClip_ = clip;
  scene_.clear();
  const std::string& view = camera.gameObject().name();
  for (GameObject* root : roots_)
    if (!looks.cameraHides(view, root->name())) walkScene(*root, world, camera, looks);
  // By layer, then farther first, then in hierarchy order (a plain sort: it needs no buffer).
  std::sort(scene_.begin(), scene_.end(), [](const SceneItem& a, const SceneItem& b) {
    if (a.style->layer != b.style->layer) return a.style->layer < b.style->layer;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.order < b.order;
  });
  for (const SceneItem& it : scene_) {
    const LookStyle& s = *it.style;
    Vec3 scale = it.object->transform().lossyScale();
    float w = s.size.x * it.pixelsPerUnit * std::fabs(scale.x);
    float h = s.size.y * it.pixelsPerUnit * std::fabs(scale.y);
    PixelRect r{it.screen.x - s.pivot.x * w, static_cast<float>(screenHeight_) - (it.screen.y - s.pivot.y * h + h), w, h};
    Color fill = s.fill;
    const std::string* stateName = nullptr;
    if (!s.stateTints.empty() || s.showState) {
      for (const auto& c : it.object->components()) {
        if (auto* a = componentAs<Animator>(c.get())) {
          if (!s.stateTints.empty()) {
            int index = a->getInteger("Index");
            for (const auto& [value, tint] : s.stateTints)
              if (value == index) fill = tint;
          }
          if (s.showState && !a->currentState().empty()) stateName = &a->currentState();
        } else if (auto* sk = componentAs<SkeletonAnimation>(c.get()); sk && s.showState && !stateName) {
          if (!sk->currentClip(0).empty()) stateName = &sk->currentClip(0);
        }
      }
    }
    DrawCmd cmd;
    cmd.kind = CmdKind::Shape;
    cmd.shape = s.shape;
    cmd.fromScene = true;
    cmd.rect = r;
    cmd.clip = viewClip_;
    cmd.fill = fill;
    cmd.outline = s.outline;
    cmd.source = it.object;
    // With its emoji drawn, a look's own label (what the shape alone would need) is left out.
    const bool emoji = !s.emoji.empty() && looks.emojiOn();
    if (emoji) cmd.emoji = s.emoji;
    out.push_back(cmd);
    std::string_view label = stateName ? std::string_view(*stateName) : emoji ? std::string_view() : std::string_view(s.label);
    if (label.empty()) continue;
    float raw = s.labelSize * it.pixelsPerUnit;
    if (raw < kMinLabelPx * 0.6f) continue;  // zoomed far out: no label
    float px = labelLadder(raw);
    DrawCmd text;
    text.kind = CmdKind::Text;
    text.fromScene = true;
    text.clip = viewClip_;
    text.text = label;
    text.textPx = px;
    text.fill = s.labelColor;
    text.outline = {0, 0, 0, 0.8f};
    text.outlineOffset = {1, 1};
    text.source = it.object;
    bool inside = (s.shape == Shape::Box || s.shape == Shape::RoundedBox || s.shape == Shape::Plank ||
                   s.shape == Shape::TrainCar) &&
                  r.h >= px * 1.2f && r.w >= labelWidth(label, px) + px * 0.2f;
    if (inside) {
      // Rooms carry their sign at the top, clear of the people standing in them.
      bool tall = r.h >= px * 4;
      text.rect = tall ? PixelRect{r.x, r.y + px * 0.35f, r.w, px * 1.4f} : r;
      text.align = Align::MiddleCenter;
    } else {
      text.rect = {r.x - r.w, r.y + r.h, r.w * 3, px * 1.4f};
      text.align = Align::UpperCenter;
    }
    out.push_back(text);
  }
}

void DrawListBuilder::walkScene(GameObject& o, World& world, Camera& camera, LookTable& looks) {
  if (o.destroyed() || !o.activeInHierarchy()) return;
  const LookStyle* style = nullptr;
  bool hasLook = false;
  for (const auto& c : o.components()) {
    if (c->destroyed()) continue;
    if (componentAs<Canvas>(c.get())) return;  // the interface is drawn on its own
    if (auto* look = componentAs<Look>(c.get())) {
      hasLook = true;
      if (look->enabled()) style = &look->style();
    }
  }
  if (!hasLook) style = looks.ruleFor(o);
  if (style) {
    Vec3 p = o.transform().position() + style->offset;
    // The camera's picture fitted to the view by its height: pixels with y up, as on the screen.
    Vec3 vp = camera.worldToViewportPoint(p);
    const float bottom = static_cast<float>(screenHeight_) - view_.y - view_.h;
    Vec3 sp{view_.x + view_.w * 0.5f + (vp.x - 0.5f) * camera.aspect() * view_.h, bottom + vp.y * view_.h, vp.z};
    float ppu = 0;
    if (camera.orthographic) {
      ppu = view_.h / (2 * std::max(camera.orthographicSize, 1e-4f));
    } else if (sp.z > camera.nearClipPlane && sp.z < camera.farClipPlane) {
      ppu = view_.h / (2 * sp.z * std::tan(camera.fieldOfView * 0.5f * kDeg2Rad));
    }
    if (ppu > 0) {
      // Objects outside the view are left out; the margin keeps labels of objects at the edge.
      float reach = std::max(style->size.x, style->size.y) * ppu * 2 + 40;
      if (sp.x > view_.x - reach && sp.x < view_.x + view_.w + reach && sp.y > bottom - reach &&
          sp.y < bottom + view_.h + reach)
        scene_.push_back({&o, style, sp.z, sp, ppu, static_cast<uint32_t>(scene_.size())});
    }
  }
  for (GameObject* child : o.children()) walkScene(*child, world, camera, looks);
}

// --- the interface -----------------------------------------------------------------------------

void DrawListBuilder::buildInterface(World& world, DrawList& out) {
  LookTable& looks = world.service<LookTable>();
  screenHeight_ = world.screen().height;
  screen_ = {0, 0, static_cast<float>(world.screen().width), static_cast<float>(world.screen().height)};
  items_.clear();
  scratch_.clear();
  int depth = 0;
  for (GameObject* root : roots_) walkInterface(*root, 0, false, 1.0f, screen_, depth, world, looks);
  // Depths are unique, so a plain sort keeps the hierarchy order.
  std::sort(items_.begin(), items_.end(), [](const UiItem& a, const UiItem& b) {
    return a.order != b.order ? a.order < b.order : a.depth < b.depth;
  });
  for (const UiItem& it : items_)
    out.cmds.insert(out.cmds.end(), scratch_.begin() + it.first, scratch_.begin() + it.first + it.count);
}

void DrawListBuilder::walkInterface(GameObject& o, int order, bool underCanvas, float alpha, PixelRect clip, int& depth,
                                    World& world, LookTable& looks) {
  if (o.destroyed() || !o.activeInHierarchy()) return;
  if (!underCanvas) {
    // Outside every canvas (the hall, the race) only a canvas matters: one test per component.
    bool canvasHere = false;
    for (const auto& c : o.components())
      if (!c->destroyed() && componentAs<Canvas>(c.get())) canvasHere = true;
    if (!canvasHere) {
      ++depth;
      for (GameObject* child : o.children()) walkInterface(*child, order, false, alpha, clip, depth, world, looks);
      return;
    }
  }
  Mask* mask = nullptr;
  ScrollRect* scroll = nullptr;
  float groups = 1;
  bool ignoreParents = false;
  for (const auto& c : o.components()) {
    Component* comp = c.get();
    if (comp->destroyed()) continue;
    if (auto* canvas = componentAs<Canvas>(comp)) {
      if (!canvas->enabled()) return;  // a disabled canvas shows nothing below it
      if (!underCanvas || canvas->overrideSorting()) order = canvas->sortingOrder();
      underCanvas = true;
    } else if (auto* g = componentAs<CanvasGroup>(comp)) {
      if (!g->enabled()) continue;
      groups *= g->alpha();
      ignoreParents = ignoreParents || g->ignoreParentGroups();
    } else if (auto* m = componentAs<Mask>(comp)) {
      if (m->enabled()) mask = m;
    } else if (auto* s = componentAs<ScrollRect>(comp)) {
      if (s->enabled()) scroll = s;
    }
  }
  alpha = ignoreParents ? groups : alpha * groups;
  int at = depth++;
  if (underCanvas && alpha > kMinAlpha && !clip.empty()) {
    uint32_t first = static_cast<uint32_t>(scratch_.size());
    if (!mask || mask->showMaskGraphic()) emitGraphic(o, alpha, clip, world, looks);
    uint32_t count = static_cast<uint32_t>(scratch_.size()) - first;
    if (count) items_.push_back({order, at, first, count});
  }
  if (!underCanvas && o.children().empty()) return;
  auto rectOf = [&](const GameObject& obj) -> PixelRect {
    RectTransform* rt = RectTransform::of(obj);
    if (!rt) return screen_;
    Rect r = rt->screenRect();
    return {r.x, static_cast<float>(screenHeight_) - r.yMax(), r.width, r.height};
  };
  if (mask) clip = intersect(clip, rectOf(o));
  const GameObject* content = nullptr;
  PixelRect view;
  if (scroll) {
    RectTransform* c = scroll->content();
    RectTransform* v = scroll->viewport();
    if (c && v) {
      content = &c->gameObject();
      view = rectOf(v->gameObject());
    }
  }
  for (GameObject* child : o.children()) {
    PixelRect childClip = clip;
    // The scroll view's content is clipped to the viewport (whichever child holds it).
    if (content && (child == content || content->isChildOf(child))) childClip = intersect(clip, view);
    walkInterface(*child, order, underCanvas, alpha, childClip, depth, world, looks);
  }
}

void DrawListBuilder::emitGraphic(const GameObject& o, float alpha, const PixelRect& clip, World& world, LookTable& looks) {
  RectTransform* rt = nullptr;
  for (const auto& c : o.components()) {
    auto* g = componentAs<Graphic>(c.get());
    if (!g || g->destroyed() || !g->enabled()) continue;
    float a = g->color().a * alpha;
    if (a < kMinAlpha) continue;
    if (!rt) rt = RectTransform::of(o);
    if (!rt) return;
    Rect sr = rt->screenRect();
    PixelRect r{sr.x, static_cast<float>(screenHeight_) - sr.yMax(), sr.width, sr.height};
    if (r.empty() || !overlaps(r, clip)) continue;
    // A turned rectangle: its own size about the centre of its corners, and the turn.
    float angle = 0;
    float ownScale = 1;
    {
      auto c = rt->worldCorners();  // bottom-left, top-left, top-right, bottom-right
      Vec3 up = c[1] - c[0], across = c[3] - c[0];
      Rect own = rt->rect();
      if (std::fabs(up.x) > 1e-3f * std::max(1.0f, std::fabs(up.y)) && own.width > 0 && own.height > 0) {
        angle = std::atan2(up.x, up.y) / kDeg2Rad;  // clockwise on screen
        float w = std::sqrt(across.x * across.x + across.y * across.y);
        float h = std::sqrt(up.x * up.x + up.y * up.y);
        Vec3 mid = (c[0] + c[2]) * 0.5f;
        r = {mid.x - w / 2, static_cast<float>(screenHeight_) - mid.y - h / 2, w, h};
        ownScale = h / own.height;
      }
    }
    Color colour = withAlpha(g->color(), alpha);
    DrawCmd cmd;
    cmd.rect = r;
    cmd.clip = clip;
    cmd.fill = colour;
    cmd.source = &o;
    cmd.angle = angle;

    if (auto* hole = componentAs<HoleMask>(g)) {
      auto h = hole->holeScreenRect();
      if (!h) {
        scratch_.push_back(cmd);
        continue;
      }
      PixelRect hp = intersect(r, {h->x, static_cast<float>(screenHeight_) - h->yMax(), h->width, h->height});
      // The four bands around the hole: above, below, left, right.
      PixelRect parts[4] = {{r.x, r.y, r.w, hp.y - r.y},
                            {r.x, hp.y + hp.h, r.w, r.y + r.h - (hp.y + hp.h)},
                            {r.x, hp.y, hp.x - r.x, hp.h},
                            {hp.x + hp.w, hp.y, r.x + r.w - (hp.x + hp.w), hp.h}};
      if (hp.empty()) {
        scratch_.push_back(cmd);
        continue;
      }
      for (const PixelRect& p : parts)
        if (!p.empty()) {
          cmd.rect = p;
          scratch_.push_back(cmd);
        }
      continue;
    }

    if (auto* raw = componentAs<RawImage>(g); raw && !raw->texture().empty()) {
      // What the cameras aimed at this picture see; nothing while none is on.
      Camera::allCameras(world, cameras_);
      PixelRect inner = intersect(clip, r);
      for (Camera* cam : cameras_) {
        if (cam->targetTexture != raw->texture()) continue;
        const Color* bg = looks.cameraBackground(cam->gameObject().name());
        Color back = bg ? *bg : cam->backgroundColor;
        if (back.a > 0) {
          cmd.fill = withAlpha(back, alpha);
          cmd.clip = inner;
          scratch_.push_back(cmd);
        }
        sceneView(world, *cam, r, inner, scratch_);
      }
      continue;
    }

    if (auto* text = componentAs<Text>(g)) {
      if (text->text().empty()) continue;
      Rect own = rt->rect();
      float k = angle != 0 ? ownScale
                : own.height > 0 ? sr.height / own.height
                                 : (rt->canvas() ? rt->canvas()->scaleFactor() : 1.0f);
      cmd.kind = CmdKind::Text;
      cmd.text = text->text();
      cmd.wrap = text->horizontalOverflow() == HorizontalWrapMode::Wrap;
      cmd.textPx = std::max(1.0f, std::round(text->fontSize() * k));
      cmd.align = static_cast<Align>(text->alignment());
      if (text->outlineEnabled()) {
        cmd.outline = withAlpha(text->outlineColor(), alpha);
        Vec2 d = text->outlineDistance();
        cmd.outlineOffset = {std::max(1.0f, std::round(std::fabs(d.x) * k)), std::max(1.0f, std::round(std::fabs(d.y) * k))};
      }
      // Cut to the rectangle where the overflow settings ask (a turned text is not cut).
      if (angle == 0) {
        const bool cutX = cmd.wrap, cutY = text->verticalOverflow() == VerticalWrapMode::Truncate;
        if (cutX || cutY) {
          // A line's leading and the outline may pass the rectangle a little; what lies beyond is cut.
          const float sx = cmd.outlineOffset.x + 1, sy = cmd.textPx * 0.25f + cmd.outlineOffset.y;
          PixelRect box{cutX ? r.x - sx : clip.x, cutY ? r.y - sy : clip.y, cutX ? r.w + 2 * sx : clip.w,
                        cutY ? r.h + 2 * sy : clip.h};
          cmd.clip = intersect(clip, box);
          if (cmd.clip.empty()) continue;
        }
      }
      scratch_.push_back(cmd);
      continue;
    }

    auto* image = componentAs<Image>(g);
    if (!image || image->sprite().empty()) {
      scratch_.push_back(cmd);  // a plain colour
      continue;
    }
    const LookStyle& s = looks.sprite(image->sprite());
    cmd.shape = s.shape;
    // The sprite's own size in pixels on screen, for the image types that keep it.
    const ImageType type = image->type();
    std::optional<Vec2> native;
    if (type == ImageType::Sliced || type == ImageType::Tiled || image->preserveAspect())
      native = world.service<SpriteManifest>().size(image->sprite());
    const float perUnit = rt->rect().height > 0 ? r.h / rt->rect().height : 1.0f;
    if (native && native->x > 0 && native->y > 0) {
      if (type == ImageType::Sliced) {
        cmd.corner = std::max(1.0f, std::min(native->x, native->y) * 0.22f * perUnit);
      } else if (image->preserveAspect() && (type == ImageType::Simple || type == ImageType::Filled)) {
        float k = std::min(r.w / native->x, r.h / native->y);
        float w = native->x * k, h = native->y * k;
        r = {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
        cmd.rect = r;
      }
    }
    cmd.fill = times(s.fill, colour);
    cmd.outline = withAlpha(s.outline, a);
    const bool emoji = !s.emoji.empty() && looks.emojiOn();
    if (emoji) {
      cmd.emoji = s.emoji;
      cmd.tint = colour;
    }
    if (type == ImageType::Tiled && native && native->x > 0 && native->y > 0 && cmd.emoji.empty()) {
      // Tiles of the sprite's own size from the bottom-left, cut to the rectangle; very small
      // tiles (more than 64) are drawn as one.
      const float tw = native->x * perUnit, th = native->y * perUnit;
      const int across = static_cast<int>(std::ceil(r.w / tw)), down = static_cast<int>(std::ceil(r.h / th));
      if (across * down <= 64 && across * down > 1) {
        cmd.clip = intersect(clip, r);
        for (int y = 0; y < down; ++y)
          for (int x = 0; x < across; ++x) {
            cmd.rect = {r.x + x * tw, r.y + r.h - (y + 1) * th, tw, th};
            scratch_.push_back(cmd);
          }
        continue;
      }
    }
    if (image->type() == ImageType::Filled) {
      float f = image->fillAmount();
      if (f <= 0) continue;
      FillMethod m = image->fillMethod();
      if (m == FillMethod::Horizontal) {
        float w = r.w * f;
        cmd.clip = intersect(clip, {image->fillOrigin() == 1 ? r.x + r.w - w : r.x, r.y, w, r.h});
      } else if (m == FillMethod::Vertical) {
        float h = r.h * f;
        cmd.clip = intersect(clip, {r.x, image->fillOrigin() == 1 ? r.y : r.y + r.h - h, r.w, h});
      } else if (f < 1) {
        // Radial: an arc from the origin, cut to the rectangle. Angles run counter-clockwise
        // on screen from +x; a clockwise fill sweeps the other way.
        cmd.kind = CmdKind::Pie;
        cmd.clip = intersect(clip, r);
        int origin = image->fillOrigin();
        float start = 0, range = 360;
        Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
        if (m == FillMethod::Radial360) {
          static const float starts[4] = {270, 0, 90, 180};  // bottom, right, top, left
          start = starts[((origin % 4) + 4) % 4];
        } else if (m == FillMethod::Radial180) {
          range = 180;
          static const float starts[4] = {0, 270, 180, 90};
          static const Vec2 edge[4] = {{0.5f, 1}, {0, 0.5f}, {0.5f, 0}, {1, 0.5f}};  // bottom, left, top, right
          int e = ((origin % 4) + 4) % 4;
          start = starts[e];
          centre = {r.x + r.w * edge[e].x, r.y + r.h * edge[e].y};
          if (image->fillClockwise()) start += 180;
        } else {
          range = 90;
          static const Vec2 corner[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};  // bottom-left, top-left, top-right, bottom-right
          static const float starts[4] = {0, 270, 180, 90};
          int e = ((origin % 4) + 4) % 4;
          centre = {r.x + r.w * corner[e].x, r.y + r.h * corner[e].y};
          start = starts[e];
          if (image->fillClockwise()) start += 90;
        }
        cmd.centre = centre;
        cmd.radius = std::sqrt(r.w * r.w + r.h * r.h);
        cmd.startDeg = start;
        cmd.sweepDeg = (image->fillClockwise() ? -1.0f : 1.0f) * range * f;
        cmd.shape = Shape::Box;
      }
    }
    scratch_.push_back(cmd);
    // A placeholder's name label gives way to the widget's own text (a button's caption).
    bool captioned = !looks.hasSprite(image->sprite()) && o.getComponentInChildren<Text>() != nullptr;
    if (!s.label.empty() && cmd.kind != CmdKind::Pie && !captioned && !emoji) {
      DrawCmd label;
      label.kind = CmdKind::Text;
      label.rect = r;
      label.clip = cmd.clip;
      label.text = s.label;
      label.textPx = std::round(std::max(kMinLabelPx, std::min(r.h * s.labelSize, 48.0f)));
      label.fill = withAlpha(s.labelColor, a);
      label.align = Align::MiddleCenter;
      label.source = &o;
      scratch_.push_back(label);
    }
  }
}

}  // namespace engine::render
