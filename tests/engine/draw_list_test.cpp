// The draw list a frame is drawn from: the interface's order, clips and alphas, the scene through
// the camera with its looks, and the look table's rules and errors. No window is involved.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/animator.h"
#include "engine/assets.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/look.h"
#include "engine/render/renderer.h"
#include "engine/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/hole_mask.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace engine {
namespace {

using render::CmdKind;
using render::DrawCmd;
using render::DrawList;
using render::DrawListBuilder;
using render::PixelRect;

// An 800 x 600 screen and canvases without a scaler: one pixel a unit, the canvas centre at
// (400, 300). Widgets are placed by their centre in canvas units.
struct UiWorld {
  World w;
  UiWorld() { w.screen() = {800, 600}; }
  GameObject& canvas(const std::string& name, int order = 0) {
    GameObject& o = w.createObject(name);
    o.addComponent<Canvas>().setSortingOrder(order);
    return o;
  }
  // The rectangle is set up before the image is added, and the position is that of the centre,
  // measured from the parent's centre with y pointing up. A box at {0, 200} thus has its centre at
  // y = 300 - 200 = 100 in pixels.
  GameObject& box(GameObject& parent, const std::string& name, Vec2 at, Vec2 size, Color c = Color::white()) {
    GameObject& o = w.createObject(name, &parent);
    auto& rt = o.addComponent<RectTransform>();
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(at);
    o.addComponent<Image>().setColor(c);
    return o;
  }
  // Builds the commands from the world as it stands, without stepping it. Each call returns a list
  // of its own.
  DrawList build() {
    DrawList list;
    DrawListBuilder().build(w, list);
    return list;
  }
};

// The names of the commands' objects in drawing order. An object with several commands appears
// several times.
std::vector<std::string> sources(const DrawList& l) {
  std::vector<std::string> out;
  for (const DrawCmd& c : l.cmds) out.push_back(c.source ? c.source->name() : "?");
  return out;
}

// Finds the first command of that kind drawn for the object, or null when it drew none. The
// pointer leads into the list's own storage, so it is good only while the list lives and is not
// rebuilt.
const DrawCmd* cmdFor(const DrawList& l, const std::string& name, CmdKind kind = CmdKind::Shape) {
  for (const DrawCmd& c : l.cmds)
    if (c.source && c.source->name() == name && c.kind == kind) return &c;
  return nullptr;
}

TEST(DrawList, CanvasesBySortingOrderThenHierarchy) {
  UiWorld u;
  GameObject& popup = u.canvas("Popup", 10);  // made first, drawn last
  u.box(popup, "Dialog", {0, 0}, {100, 100});
  GameObject& main = u.canvas("Main", 0);
  GameObject& back = u.box(main, "Back", {0, 0}, {700, 400});
  u.box(back, "Child", {150, 0}, {100, 100});
  u.box(main, "Front", {200, 0}, {100, 100});
  GameObject& off = u.box(main, "Hidden", {0, 0}, {10, 10});
  off.setActive(false);
  GameObject& disabledCanvas = u.canvas("Off", 50);
  u.box(disabledCanvas, "Never", {0, 0}, {10, 10});
  disabledCanvas.getComponent<Canvas>()->setEnabled(false);

  DrawList l = u.build();
  // Order 0 comes before order 10 although Popup was made first. Within a canvas a parent comes
  // before its children, and a child before its parent's next sibling, so Child lies under Front.
  // The inactive object and the disabled canvas leave nothing behind.
  EXPECT_EQ(sources(l), (std::vector<std::string>{"Back", "Child", "Front", "Dialog"}));
  // Pixels have their origin at the top-left: a 100 x 100 box at the centre of 800 x 600.
  EXPECT_EQ(cmdFor(l, "Dialog")->rect, (PixelRect{350, 250, 100, 100}));
  EXPECT_EQ(l.sceneCommands, 0u);
}

TEST(DrawList, MasksAndScrollViewsClipWhatLiesBelowThem) {
  UiWorld u;
  GameObject& c = u.canvas("Canvas");
  GameObject& panel = u.box(c, "Panel", {0, 0}, {200, 100});
  // With its graphic hidden the mask still clips, using the panel's rectangle of 200 x 100 around
  // (400, 300).
  panel.addComponent<Mask>().setShowMaskGraphic(false);
  u.box(panel, "Inside", {150, 0}, {200, 50});
  GameObject& nested = u.box(panel, "Nested", {0, 0}, {100, 100});
  nested.addComponent<RectMask>();
  u.box(nested, "Deep", {0, 0}, {300, 300});

  GameObject& scroll = u.box(c, "Scroll", {0, 200}, {300, 100});
  GameObject& viewport = u.box(scroll, "Viewport", {0, 0}, {200, 80});
  GameObject& content = u.box(viewport, "Content", {0, 0}, {400, 400});
  GameObject& bar = u.box(scroll, "Bar", {140, 0}, {20, 100});
  // No mask is added to the viewport: the scroll view itself clips what lies under it. Bar is a
  // child of the scroll view but not of the viewport, so it is left whole.
  auto& sr = scroll.addComponent<ScrollRect>();
  sr.setContent(RectTransform::of(content));
  sr.setViewport(RectTransform::of(viewport));

  DrawList l = u.build();
  EXPECT_EQ(cmdFor(l, "Panel"), nullptr) << "a mask that hides its graphic draws nothing itself";
  // Inside reaches from 50 to 250 units right of the centre, past the panel's edge at 100. The
  // command keeps its full rectangle and carries the panel's as its clip.
  EXPECT_EQ(cmdFor(l, "Inside")->clip, (PixelRect{300, 250, 200, 100}));
  // Two masks: the inner clip is the overlap of both.
  EXPECT_EQ(cmdFor(l, "Deep")->clip, (PixelRect{350, 250, 100, 100}));
  // The content is cut to the viewport; the scroll bar beside it is not.
  EXPECT_EQ(cmdFor(l, "Content")->clip, (PixelRect{300, 60, 200, 80}));
  EXPECT_EQ(cmdFor(l, "Bar")->clip, (PixelRect{0, 0, 800, 600}));
}

TEST(DrawList, CanvasGroupsMultiplyTheirAlphaDown) {
  UiWorld u;
  GameObject& c = u.canvas("Canvas");
  // This 0.5 belongs to the widget's colour and stays with that widget, while the group's 0.5 is
  // passed down to the children. The two are kept apart by the checks below.
  GameObject& outer = u.box(c, "Outer", {0, 0}, {300, 300}, {1, 0, 0, 0.5f});
  outer.addComponent<CanvasGroup>().setAlpha(0.5f);
  GameObject& inner = u.box(outer, "Inner", {0, 0}, {100, 100});
  inner.addComponent<CanvasGroup>().setAlpha(0.5f);
  GameObject& own = u.box(outer, "Own", {100, 0}, {50, 50});
  auto& g = own.addComponent<CanvasGroup>();
  g.setAlpha(0.8f);
  // Ignoring the parent groups makes Own start from its own 0.8; with the outer group it would
  // come to 0.4.
  g.setIgnoreParentGroups(true);
  GameObject& gone = u.box(c, "Faded", {0, 0}, {10, 10});
  gone.addComponent<CanvasGroup>().setAlpha(0);

  DrawList l = u.build();
  EXPECT_FLOAT_EQ(cmdFor(l, "Outer")->fill.a, 0.25f);  // its colour's 0.5 times its group's 0.5
  // White at full alpha times the two groups, 0.5 x 0.5. Had the parent's colour been passed down
  // as well, this would be 0.125.
  EXPECT_FLOAT_EQ(cmdFor(l, "Inner")->fill.a, 0.25f);
  EXPECT_FLOAT_EQ(cmdFor(l, "Own")->fill.a, 0.8f);
  // An alpha of 0 drops the command altogether instead of drawing something invisible.
  EXPECT_EQ(cmdFor(l, "Faded"), nullptr);
}

TEST(DrawList, HoleMasksFillsAndTexts) {
  UiWorld u;
  GameObject& c = u.canvas("Canvas");
  c.addComponent<CanvasScaler>();  // 800 x 600: 800 / 768 pixels a unit
  GameObject& dim = c.world().createObject("Dim", &c);
  dim.addComponent<RectTransform>().stretchToParent();
  auto& hole = dim.addComponent<HoleMask>();
  hole.setColor({0, 0, 0, 0.7f});
  GameObject& target = u.box(c, "Target", {0, 0}, {96, 96});
  hole.setTarget(RectTransform::of(target));

  GameObject& bar = u.box(c, "Bar", {0, -200}, {192, 20});
  auto* img = bar.getComponent<Image>();
  img->setSprite("Common/White");
  img->setType(ImageType::Filled);
  img->setFillMethod(FillMethod::Horizontal);
  img->setFillAmount(0.25f);
  GameObject& timer = u.box(c, "Timer", {200, 0}, {96, 96});
  auto* t = timer.getComponent<Image>();
  // No fill method is set here, so the default one applies. It sweeps around the centre and gives
  // a pie command, whereas the horizontal bar above stays a shape.
  t->setType(ImageType::Filled);
  t->setSprite("Common/White");
  t->setFillAmount(0.5f);

  GameObject& label = c.world().createObject("Label", &c);
  label.addComponent<RectTransform>().setSizeDelta({300, 60});
  auto& text = label.addComponent<Text>();
  text.setText("票价 12");
  text.setFontSize(30);
  text.setOutlineEnabled(true);
  text.setAlignment(TextAnchor::MiddleRight);

  DrawList l = u.build();
  // The dimmer is drawn as four bands around the hole, which stays clear.
  int bands = 0;
  Rect tr = RectTransform::of(target)->screenRect();
  // Screen rectangles have y running up and draw commands have it running down, so the hole's
  // centre is flipped with 600 - y before it is compared with the bands.
  float hx = tr.x + tr.width / 2, hy = 600 - (tr.y + tr.height / 2);
  for (const DrawCmd& cmd : l.cmds)
    if (cmd.source == &dim) {
      ++bands;
      EXPECT_FALSE(cmd.rect.contains(hx, hy));
    }
  EXPECT_EQ(bands, 4);
  const DrawCmd* b = cmdFor(l, "Bar");
  // A horizontal fill is done by clipping. The command keeps the full rectangle, so the picture is
  // not squeezed, and its clip is a quarter as wide from the same left edge.
  EXPECT_NEAR(b->clip.w, b->rect.w * 0.25f, 0.01f);
  EXPECT_FLOAT_EQ(b->clip.x, b->rect.x);
  const DrawCmd* pie = cmdFor(l, "Timer", CmdKind::Pie);
  ASSERT_NE(pie, nullptr);
  EXPECT_FLOAT_EQ(pie->sweepDeg, -180.0f);  // clockwise, half
  const DrawCmd* tx = cmdFor(l, "Label", CmdKind::Text);
  ASSERT_NE(tx, nullptr);
  EXPECT_EQ(tx->text, "票价 12");
  // Font sizes are scaled with the canvas and rounded to whole pixels: 30 x 800 / 768 = 31.25
  // becomes 31.
  EXPECT_FLOAT_EQ(tx->textPx, std::round(30 * 800.0f / 768.0f));
  EXPECT_EQ(tx->align, render::Align::MiddleRight);
  EXPECT_GT(tx->outline.a, 0);
}

// --- the scene --------------------------------------------------------------------------------

struct SceneWorld {
  World w;
  Assets assets{Assets::defaultRoot()};
  Camera* cam = nullptr;
  // The orthographic size is half the height of the view, so 5 means 10 units over 600 pixels. The
  // tag marks this as the main view, and the look table's file comes with the assets set here.
  SceneWorld() {
    w.screen() = {600, 600};
    w.setAssets(&assets);
    GameObject& c = w.createObject("HallCamera");
    c.setTag("MainCamera");
    c.transform().setPosition({0, 0, -10});
    cam = &c.addComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5;  // 60 pixels a unit, the origin at the centre
  }
  // An object without any component. Whether it is drawn depends on what a test adds to it or on a
  // rule for its name.
  GameObject& thing(const std::string& name, Vec3 at) {
    GameObject& o = w.createObject(name);
    o.transform().setPosition(at);
    return o;
  }
};

TEST(DrawList, SceneObjectsAreDrawnThroughTheCameraByLayer) {
  SceneWorld s;
  GameObject& coin = s.thing("Coin", {1, 2, 0});
  coin.addComponent<Look>().setLook("coin");
  GameObject& floor = s.thing("Slab", {0, 0, 0.5f});
  floor.addComponent<Look>().setLook("floor");
  s.thing("Waypoint", {0, 0, 0});                        // nothing to draw
  s.thing("Far", {100, 0, 0}).addComponent<Look>().setLook("coin");  // off screen
  GameObject& hidden = s.thing("Hidden", {0, 0, 0});
  hidden.addComponent<Look>().setLook("coin");
  hidden.getComponent<Look>()->setEnabled(false);  // a disabled look hides the object

  DrawList l;
  DrawListBuilder().build(s.w, l);
  // Of the five things made above, only the coin and the slab produce commands.
  ASSERT_EQ(l.sceneCommands, 2u);
  // The slab was made after the coin and is still drawn first, so the order comes from the layers
  // of the looks and not from creation.
  EXPECT_EQ(l.cmds[0].source, &floor) << "the floor's layer is under the coin's";
  EXPECT_EQ(l.cmds[1].source, &coin);
  // 60 pixels a unit: the coin (0.36 units) is centred at (300 + 60, 300 - 120).
  const PixelRect& r = l.cmds[1].rect;
  EXPECT_NEAR(r.x + r.w / 2, 360, 0.01f);
  EXPECT_NEAR(r.y + r.h / 2, 180, 0.01f);
  // A size in units times the camera's scale: 0.36 x 60 = 21.6 pixels.
  EXPECT_NEAR(r.w, 0.36f * 60, 0.01f);
  EXPECT_EQ(l.cmds[1].shape, render::Shape::Coin);
  // The hall camera's background comes from the look table.
  EXPECT_NE(l.background, Color::black());
}

TEST(DrawList, RulesAndTheFallbackKeepEveryKindOfObjectVisible) {
  SceneWorld s;
  s.thing("Train1", {0, 0, 0});                      // by name
  s.thing("Leaf3", {0, 1, 0});                       // by name prefix
  GameObject& hero = s.thing("Lumberjack", {1, 0, 0});  // no rule: an animator makes it visible
  hero.addComponent<Animator>();
  GameObject& box = s.thing("Crate", {-1, 0, 0});
  box.addComponent<BoxCollider>();
  GameObject& staff = s.thing("Clerk", {2, 0, 0});
  staff.addComponent<Animator>().setInteger("Index", 1);
  staff.addComponent<Look>().setLook("clerk");

  DrawList l;
  DrawListBuilder().build(s.w, l);
  auto shape = [&](const std::string& n) { return cmdFor(l, n); };
  // All five lookups are checked before the first is followed, since a missing object would give a
  // null pointer below.
  ASSERT_TRUE(shape("Train1") && shape("Leaf3") && shape("Lumberjack") && shape("Crate") && shape("Clerk"));
  EXPECT_EQ(shape("Train1")->shape, render::Shape::TrainCar);
  const DrawCmd* label = cmdFor(l, "Lumberjack", CmdKind::Text);
  ASSERT_NE(label, nullptr);
  // The fallback writes the object's name on the shape, so that something without a look can still
  // be told apart on screen.
  EXPECT_EQ(label->text, "Lumberjack");
  // A fallback colour is stable: the same name, the same colour.
  EXPECT_EQ(shape("Lumberjack")->fill, render::LookTable::colorFor("Lumberjack"));
  // The clerk at work (Index 1) is tinted darker than the look's own fill.
  const render::LookStyle* clerk = s.w.service<render::LookTable>().scene("clerk");
  // Only a difference is checked, not an exact shade, so the tint can be tuned without touching
  // this test.
  EXPECT_NE(shape("Clerk")->fill, clerk->fill);
}

// Besides the main view: a camera with a viewport draws there, one with a target draws into the
// pictures showing it, and a second camera that fills the screen (the interface's) adds nothing.
TEST(DrawList, EveryActiveCameraIsDrawnInItsViewportOrItsTarget) {
  SceneWorld s;
  auto camera = [&](const char* name, Vec3 at, float depth) -> Camera& {
    GameObject& o = s.w.createObject(name);
    o.transform().setPosition(at);
    Camera& c = o.addComponent<Camera>();
    c.orthographic = true;
    c.orthographicSize = 1;
    c.depth = depth;
    return c;
  };
  Camera& corner = camera("CornerCamera", {50, 0, -10}, 1);
  // A viewport is given in fractions of the screen with y running up. Half and half with a size of
  // half is the top-right quarter, which in pixels from the top-left is (300, 0, 300, 300).
  corner.rectX = corner.rectY = 0.5f;  // the top-right quarter
  corner.rectW = corner.rectH = 0.5f;
  corner.backgroundColor = {0, 0, 1, 1};
  // Far and Model stand 50 and 100 units from the origin, well outside the main view, which shows
  // 5 units to each side. A command for them can come only from their own camera.
  Camera& stage = camera("StageCamera", {100, 0, -10}, 5);
  stage.targetTexture = "Stage";
  stage.backgroundColor = Color::clear();
  // This one has the highest depth and no viewport or target. If it were drawn like the others,
  // Home would appear twice.
  camera("InterfaceCamera", {0, 0, -10}, 10);
  s.thing("Home", {0, 0, 0}).addComponent<Look>().setLook("coin");
  s.thing("Far", {50, 0, 0}).addComponent<Look>().setLook("coin");
  s.thing("Model", {100, 0, 0}).addComponent<Look>().setLook("coin");
  GameObject& canvas = s.w.createObject("Canvas");
  canvas.addComponent<Canvas>();
  GameObject& picture = s.w.createObject("Preview", &canvas);
  // The picture is the stage camera's drawing area: two units over 100 pixels make 50 pixels a
  // unit.
  picture.addComponent<RectTransform>().setSizeDelta({100, 100});  // the middle of 600 x 600
  picture.addComponent<RawImage>().setTexture("Stage");

  DrawList l;
  DrawListBuilder().build(s.w, l);
  auto count = [&](const char* name) {
    return std::count_if(l.cmds.begin(), l.cmds.end(), [&](const DrawCmd& c) { return c.source && c.source->name() == name; });
  };
  EXPECT_EQ(count("Home"), 1) << "once, through the main view";
  const DrawCmd* far = cmdFor(l, "Far");
  ASSERT_NE(far, nullptr);
  EXPECT_EQ(far->clip, (PixelRect{300, 0, 300, 300}));
  EXPECT_NEAR(far->rect.x + far->rect.w / 2, 450, 0.01f);
  EXPECT_NEAR(far->rect.y + far->rect.h / 2, 150, 0.01f);
  // A size of 1 shows two units, so the scale is 300 / 2 = 150 pixels a unit and the coin is 54
  // wide.
  EXPECT_NEAR(far->rect.w, 0.36f * 150, 0.01f) << "two units across the viewport's 300 pixels";
  const DrawCmd* back = cmdFor(l, "CornerCamera");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->rect, (PixelRect{300, 0, 300, 300}));
  // Both pointers lead into the same array, so their distance from its start is the position in
  // the drawing order.
  EXPECT_LT(back - l.cmds.data(), far - l.cmds.data()) << "its background first";

  const DrawCmd* model = cmdFor(l, "Model");
  ASSERT_NE(model, nullptr);
  // Commands before sceneCommands belong to the scene and those from it on to the interface. Model
  // has to be among the latter, as it shows inside a widget.
  EXPECT_GE(static_cast<size_t>(model - l.cmds.data()), l.sceneCommands) << "drawn with the interface";
  EXPECT_EQ(model->clip, (PixelRect{250, 250, 100, 100}));
  EXPECT_NEAR(model->rect.x + model->rect.w / 2, 300, 0.01f);
  // 0.36 units at 50 pixels each are 18 pixels.
  EXPECT_NEAR(model->rect.w, 0.36f * 50, 0.01f);
  EXPECT_EQ(count("Preview"), 0) << "a clear background draws nothing";

  stage.gameObject().setActive(false);
  corner.gameObject().setActive(false);
  // The same list is filled again, and the counts of 0 show that build starts it afresh. The
  // pointers taken above must not be used from here on; count looks at the list anew on each call.
  DrawListBuilder().build(s.w, l);
  EXPECT_EQ(count("Model"), 0) << "a picture whose camera is off shows nothing";
  EXPECT_EQ(count("Far"), 0);
  EXPECT_EQ(count("Home"), 1);
}

TEST(DrawList, LookComponentsInTemplatesOverrideTheirLook) {
  SceneWorld s;
  auto tpl = Template::fromJson(nlohmann::json::parse(R"({
    "name": "Stall", "components": [ { "type": "Look", "look": "coin", "label": "招牌", "fill": "red", "size": [2, 1] } ],
    "children": [ { "name": "Bad", "components": [ { "type": "Look", "look": "coin", "size": [0, 1] } ] } ]
  })"), "Test/Stall", &s.assets);
  LogCapture log;
  // The fault sits in the child alone, yet the whole template is refused: no half-built stall is
  // returned.
  EXPECT_EQ(instantiate(*tpl), nullptr) << "a size of 0 is refused";
  EXPECT_TRUE(log.contains("Test/Stall")) << "naming the template";

  auto good = Template::fromJson(nlohmann::json::parse(R"({
    "name": "Stall", "components": [ { "type": "Look", "look": "coin", "label": "招牌", "fill": "red", "size": [2, 1] } ]
  })"), "Test/Stall", &s.assets);
  GameObject* stall = instantiate(*good);
  ASSERT_NE(stall, nullptr);
  DrawList l;
  DrawListBuilder().build(s.w, l);
  const DrawCmd* shape = cmdFor(l, "Stall");
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->shape, render::Shape::Coin);
  // The shape comes from the coin look and the rest from the component: the fill is looked up by
  // name in the palette, and a width of 2 units is 2 x 60 = 120 pixels.
  EXPECT_EQ(shape->fill, s.w.service<render::LookTable>().palette().at("red"));
  EXPECT_NEAR(shape->rect.w, 120, 0.01f);
  EXPECT_EQ(cmdFor(l, "Stall", CmdKind::Text)->text, "招牌");
}

TEST(DrawList, UnknownSpritesGetAPlaceholderAndOneLogLine) {
  UiWorld u;
  // Without assets there is no sprite manifest to find the name in, which forces the placeholder.
  u.w.setAssets(nullptr);
  LogCapture log;
  GameObject& c = u.canvas("Canvas");
  for (int i = 0; i < 3; ++i) u.box(c, "Icon" + std::to_string(i), {i * 50.0f, 0}, {40, 40}).getComponent<Image>()->setSprite("UI/Icons/Mystery");
  DrawListBuilder b;
  DrawList l;
  b.build(u.w, l);
  b.build(u.w, l);
  // Three widgets and two builds ask for the same sprite six times, and one line is logged. A
  // warning per frame would flood the log.
  EXPECT_EQ(log.count("UI/Icons/Mystery"), 1u);
  const DrawCmd* label = cmdFor(l, "Icon0", CmdKind::Text);
  ASSERT_NE(label, nullptr);
  // The label is the last part of the sprite's path, while the colour is worked out from the whole
  // path.
  EXPECT_EQ(label->text, "Mystery");
  EXPECT_EQ(cmdFor(l, "Icon0")->fill, render::LookTable::colorFor("UI/Icons/Mystery"));
}

TEST(LookTable, TheShippedTableLoadsAndBadEntriesAreNamed) {
  Assets assets(Assets::defaultRoot());
  // parse throws on a bad entry, so an error in the shipped table ends the test here with the
  // entry's name.
  render::LookTable shipped = render::LookTable::parse(*assets.jsonOrThrow(render::LookTable::kPath), "Looks/Looks");
  EXPECT_GT(shipped.spriteCount(), 0u);
  for (const char* look : {"passenger", "coin", "train", "elevatorCar", "floor", "tree", "track", "character"})
    EXPECT_NE(shipped.scene(look), nullptr) << look;

  struct Case {
    const char* json;
    const char* names;
  };
  // Each row holds one fault, and names is what the message must contain, for the most part the
  // dotted path to the entry. The rows include unknown keys, which are refused and not skipped,
  // and emoji that are plain letters, empty or too long.
  const Case cases[] = {
      {R"({"scene": {"a": {"shape": "blob"}}})", "scene.a.shape"},
      {R"({"scene": {"a": {"fill": "mauve"}}})", "not in the palette"},
      {R"({"scene": {"a": {"fill": [1, 2, 0]}}})", "0..1"},
      {R"({"scene": {"a": {"size": [0, 1]}}})", "scene.a.size"},
      {R"({"scene": {"a": {"wobble": 1}}})", "scene.a.wobble"},
      {R"({"names": {"Car": "missing"}})", "names.Car"},
      {R"({"sprites": {"x": {"outline": "#12"}}})", "sprites.x.outline"},
      {R"({"extra": {}})", "extra"},
      {R"({"sprites": {"x": {"emoji": "ab"}}})", "sprites.x.emoji"},
      {R"({"sprites": {"x": {"emoji": ""}}})", "sprites.x.emoji"},
      {R"({"scene": {"a": {"emoji": "🪙🪙🪙🪙🪙🪙🪙🪙🪙"}}})", "scene.a.emoji"},
  };
  for (const Case& c : cases) {
    try {
      render::LookTable::parse(nlohmann::json::parse(c.json), "Looks/Test");
      // Falling through to this line means that the bad table was taken.
      ADD_FAILURE() << c.json << " was accepted";
    } catch (const AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("Looks/Test"), std::string::npos) << e.what();
    }
  }
}

TEST(DrawList, ATurnedWidgetKeepsItsOwnRectangleAndCarriesItsAngle) {
  UiWorld u;
  GameObject& c = u.canvas("Canvas");
  GameObject& arrow = u.box(c, "Arrow", {100, 0}, {200, 40});
  // The sign changes on the way to the screen, because y runs down there: +30 here becomes -30 in
  // the command.
  arrow.transform().setLocalEulerAngles({0, 0, 30});  // counter-clockwise, as the interface turns
  GameObject& label = c.world().createObject("Label", &arrow);
  label.addComponent<RectTransform>().stretchToParent();
  label.addComponent<Text>().setText("→");
  label.getComponent<Text>()->setFontSize(20);
  u.box(c, "Flat", {-200, 0}, {50, 50});

  DrawList l = u.build();
  for (const char* name : {"Arrow", "Label"}) {
    const DrawCmd* cmd = cmdFor(l, name, std::string(name) == "Arrow" ? CmdKind::Shape : CmdKind::Text);
    ASSERT_NE(cmd, nullptr) << name;
    EXPECT_NEAR(cmd->angle, -30, 0.01f) << name << ": clockwise on screen, whose y runs down";
    // The box around the turned arrow would be about 193 x 135. Keeping 200 x 40 and an angle lets
    // the renderer turn the widget itself, and the stretched label below it gets the same
    // rectangle and angle.
    EXPECT_NEAR(cmd->rect.w, 200, 0.01f) << name << ": not the bounding box";
    EXPECT_NEAR(cmd->rect.h, 40, 0.01f) << name;
    EXPECT_NEAR(cmd->rect.x + cmd->rect.w / 2, 500, 0.01f) << name;
    EXPECT_NEAR(cmd->rect.y + cmd->rect.h / 2, 300, 0.01f) << name;
  }
  EXPECT_NEAR(cmdFor(l, "Label", CmdKind::Text)->textPx, 20, 0.01f);
  EXPECT_EQ(cmdFor(l, "Flat")->angle, 0);
}

TEST(DrawList, TextsAreCutToTheirRectangleAsTheirOverflowSettingsAsk) {
  struct Case {
    const char* what;
    HorizontalWrapMode h;
    VerticalWrapMode v;
    bool wraps, cutX, cutY;
  };
  // Horizontal wrapping decides both the line breaks and the cut at the sides, so wraps and cutX
  // agree in every row. The vertical setting decides the cut above and below by itself.
  const Case cases[] = {
      {"wrap and truncate (the defaults)", HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, true, true, true},
      {"wrap, overflow below", HorizontalWrapMode::Wrap, VerticalWrapMode::Overflow, true, true, false},
      {"one line running past the sides", HorizontalWrapMode::Overflow, VerticalWrapMode::Truncate, false, false, true},
      {"overflow both ways", HorizontalWrapMode::Overflow, VerticalWrapMode::Overflow, false, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    UiWorld u;
    GameObject& c = u.canvas("Canvas");
    GameObject& o = c.world().createObject("Caption", &c);
    o.addComponent<RectTransform>().setSizeDelta({100, 40});  // (350, 280) to (450, 320) on screen
    auto& t = o.addComponent<Text>();
    t.setText("一段放不进这个小框的很长的说明文字");
    t.setFontSize(20);
    t.setHorizontalOverflow(k.h);
    t.setVerticalOverflow(k.v);
    DrawList l = u.build();
    const DrawCmd* cmd = cmdFor(l, "Caption", CmdKind::Text);
    ASSERT_NE(cmd, nullptr);
    // The builder passes the wrap setting on as a flag; it does not break the text into lines in
    // the command.
    EXPECT_EQ(cmd->wrap, k.wraps);
    // Cut sides lie within a line's leading (a quarter of the size) and an outline of the box.
    EXPECT_EQ(cmd->clip.x > 340 && cmd->clip.x + cmd->clip.w < 460, k.cutX);
    // The box spans y from 280 to 320, and 10 pixels on either side leave room for the leading of
    // 20 / 4 = 5 and an outline. An uncut text has a clip that reaches beyond these bounds.
    EXPECT_EQ(cmd->clip.y > 270 && cmd->clip.y + cmd->clip.h < 330, k.cutY);
  }
  // A text whose box lies wholly outside what clips it is not drawn at all.
  UiWorld u;
  GameObject& c = u.canvas("Canvas");
  GameObject& view = u.box(c, "View", {0, 0}, {100, 100});
  view.addComponent<RectMask>();
  GameObject& below = c.world().createObject("Below", &view);
  below.addComponent<RectTransform>().setSizeDelta({100, 30});
  // The text's centre is at y = 300 + 200 = 500, so it spans 485 to 515, while the view ends at
  // 350. The two do not touch.
  below.getComponent<RectTransform>()->setAnchoredPosition({0, -200});
  below.addComponent<Text>().setText("看不见");
  EXPECT_EQ(cmdFor(u.build(), "Below", CmdKind::Text), nullptr);
}

// The shipped sprite manifest gives the prompt backing 768 x 207 pixels.
TEST(DrawList, ImagesKeepTheirSpritesAspectCornersOrTileSizeAsTheirTypeAsks) {
  constexpr const char* kSprite = "UI/TanChuang/TiShiDi";
  struct Case {
    const char* what;
    ImageType type;
    bool preserve;
    Vec2 size;
    int commands;
    PixelRect first;  // the first command's rectangle
    bool corner;      // a fixed corner
  };
  // Keeping the aspect fits 768 x 207 into 400 x 400 by width: the height is 400 x 207 / 768 =
  // 107.8 and the top 300 - 53.9 = 246.1. The tiled image spans x from -368 to 1168 and ends at y
  // = 450, so two columns and two rows of tiles cover it, and the first sits at y = 450 - 207 =
  // 243.
  const Case cases[] = {
      {"simple: stretched", ImageType::Simple, false, {400, 400}, 1, {200, 100, 400, 400}, false},
      {"aspect kept, centred", ImageType::Simple, true, {400, 400}, 1, {200, 300 - 200 * 207.0f / 768, 400, 400 * 207.0f / 768}, false},
      {"sliced: the sprite's corners", ImageType::Sliced, false, {400, 400}, 1, {200, 100, 400, 400}, true},
      {"tiled from the bottom-left", ImageType::Tiled, false, {1536, 300}, 4, {-368, 450 - 207, 768, 207}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    UiWorld u;
    Assets assets(Assets::defaultRoot());
    u.w.setAssets(&assets);
    GameObject& c = u.canvas("Canvas");
    GameObject& o = u.box(c, "Back", {0, 0}, k.size);
    auto* img = o.getComponent<Image>();
    img->setSprite(kSprite);
    img->setType(k.type);
    img->setPreserveAspect(k.preserve);
    DrawList l = u.build();
    std::vector<const DrawCmd*> shapes;
    // Commands are picked by object and kind, as one image can give several shapes when it is
    // tiled.
    for (const DrawCmd& cmd : l.cmds)
      if (cmd.source == &o && cmd.kind == CmdKind::Shape) shapes.push_back(&cmd);
    ASSERT_EQ(shapes.size(), static_cast<size_t>(k.commands));
    EXPECT_NEAR(shapes[0]->rect.x, k.first.x, 0.01f);
    EXPECT_NEAR(shapes[0]->rect.y, k.first.y, 0.01f);
    EXPECT_NEAR(shapes[0]->rect.w, k.first.w, 0.01f);
    EXPECT_NEAR(shapes[0]->rect.h, k.first.h, 0.01f);
    EXPECT_EQ(shapes[0]->corner > 0, k.corner);
    // The corner follows the sprite's height and not the widget's: 207 x 0.22 = 45.54 pixels,
    // where the drawn 400 would give 88.
    if (k.corner) EXPECT_NEAR(shapes[0]->corner, 207 * 0.22f, 0.01f) << "as at the sprite's own size";
    if (k.type == ImageType::Tiled)
      for (const DrawCmd* t : shapes) EXPECT_EQ(t->clip, (PixelRect{0, 150, 800, 300})) << "cut to the image (and the screen)";
  }
}

TEST(DrawList, EmojiLooksDrawTheirEmojiAndKeepTheirShapeAndLabelForWithoutTheFont) {
  for (bool font : {true, false}) {
    SCOPED_TRACE(font ? "with the emoji font" : "without it");
    SceneWorld s;
    render::LookTable& table = s.w.service<render::LookTable>();
    // The table is replaced inside the service, so the reference stays good and the builder finds
    // the new one.
    table = render::LookTable::parse(nlohmann::json::parse(R"({
      "sprites": {"Icon/Gold": {"shape": "coin", "fill": [1, 0.8, 0, 1], "label": "金", "emoji": "🪙"}},
      "scene": {"thief": {"shape": "person", "size": [1, 2], "label": "小偷", "emoji": "🦹"}}
    })"), "Looks/Test");
    // The switch is set after the assignment, which would otherwise overwrite it with the parsed
    // table's own value.
    table.setEmojiOn(font);
    GameObject& thief = s.thing("Thief", {0, 0, 0});
    thief.addComponent<Look>().setLook("thief");
    GameObject& canvas = s.w.createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& gold = s.w.createObject("Gold", &canvas);
    gold.addComponent<RectTransform>().setSizeDelta({40, 40});
    gold.addComponent<Image>().setSprite("Icon/Gold");
    gold.getComponent<Image>()->setColor({1, 1, 1, 0.5f});

    DrawList l;
    DrawListBuilder().build(s.w, l);
    const DrawCmd* icon = cmdFor(l, "Gold");
    const DrawCmd* person = cmdFor(l, "Thief");
    ASSERT_TRUE(icon && person);
    // The shape stays in the command: a renderer that lacks the glyph draws it instead.
    EXPECT_EQ(icon->shape, render::Shape::Coin);
    EXPECT_EQ(person->shape, render::Shape::Person);
    // With the font off the emoji field is left empty, so a renderer needs no check of its own to
    // fall back on the shape.
    EXPECT_EQ(icon->emoji, font ? "🪙" : "");
    EXPECT_EQ(person->emoji, font ? "🦹" : "");
    if (font) EXPECT_FLOAT_EQ(icon->tint.a, 0.5f) << "the widget's colour tints the emoji";
    // The look's own label is what the shape alone needs.
    const DrawCmd* goldLabel = cmdFor(l, "Gold", CmdKind::Text);
    const DrawCmd* thiefLabel = cmdFor(l, "Thief", CmdKind::Text);
    // The label and the emoji exclude each other: with the font there is no text command at all,
    // which the empty string stands for here.
    EXPECT_EQ(goldLabel ? goldLabel->text : "", font ? "" : "金");
    EXPECT_EQ(thiefLabel ? thiefLabel->text : "", font ? "" : "小偷");
  }
}

TEST(DrawList, TheNullRendererCountsWhatItWouldDraw) {
  UiWorld u;
  GameObject& c = u.canvas("Canvas");
  u.box(c, "A", {0, 0}, {10, 10});
  GameObject& t = u.w.createObject("T", &c);
  t.addComponent<RectTransform>();
  t.addComponent<Text>().setText("x");
  render::NullRenderer r(800, 600);
  // Nothing is rasterised. The renderer sorts the commands by kind and counts them, so reading a
  // pixel back yields nothing.
  r.draw(u.build());
  EXPECT_EQ(r.stats().shapes, 1u);
  EXPECT_EQ(r.stats().texts, 1u);
  EXPECT_FALSE(r.pixel(0, 0));
}

}  // namespace
}  // namespace engine
