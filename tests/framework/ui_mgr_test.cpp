// The panel manager in a headless scene: layer roots, the canvas match rule, ids, re-showing,
// reuse of hidden panels, missing templates, asynchronous opening and the screen mask.
#include "framework/ui_mgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "framework/log_helper.h"
#include "framework/template_handle.h"
#include "framework/ui_widgets.h"
#include "framework/xdebug.h"
#include "support/temp_dir.h"

namespace {

using VURovev::UI::UIBase;
using VURovev::UI::UIMgr;
using VURovev::UI::UIType;

// Closing hides it for the next opening.
class ReusablePanel : public UIBase {
 public:
  // Type 1 makes an ordinary Close keep the object: it is switched off and counted by CachedCount,
  // ready for a later opening of the same path. A forced close still destroys it.
  int CloseType() const override { return 1; }
};
ENGINE_COMPONENT(ReusablePanel);

// Stands for a panel that picks its own layer root instead of the window layer that a plain panel
// gets, and counts how often its close hook runs.
class TutorialPanel : public UIBase {
 public:
  // The return type is written with its full namespace because inside the class the plain name
  // UIType means this method, not the enum.
  VURovev::UI::UIType UIType() const override { return VURovev::UI::UIType::DisplayUI; }
  int closes = 0;
  void OnClose() override {
    ++closes;
    UIBase::OnClose();
  }
};
ENGINE_COMPONENT(TutorialPanel);

// The templates are written below Resources/ in the temporary folder, while panels are asked for
// with Assets/ in front, so that prefix stands for the folder the Assets object was given.
const char* kPlain = "Assets/Resources/UI/Plain.prefab";
const char* kReusable = "Assets/Resources/UI/Reusable.prefab";
const char* kTutorial = "Assets/Resources/NewUI/Tutorial.prefab";

// Each test gets its own folder, world and asset store. The manager is made on first use, so a
// test can prepare the scene, or do without a manager, before one exists.
class Panels : public ::testing::Test {
 protected:
  Panels() {
    // This template lists no component, yet the tests read a UIBase from the opened object: the
    // manager supplies a plain one when the template brings none.
    dir.write("Resources/UI/Plain.prefab", R"({"name": "Plain", "children": [{"name": "Buy"}]})");
    dir.write("Resources/UI/Reusable.prefab", R"({"name": "Reusable", "components": [{"type": "ReusablePanel"}]})");
    dir.write("Resources/NewUI/Tutorial.prefab", R"({"name": "Tutorial", "components": [{"type": "TutorialPanel"}]})");
  }
  // The scene's interface root: "Canvas" with its scaler and the child "Main".
  engine::CanvasScaler& buildCanvas(float match = 0.25f) {
    engine::GameObject& canvas = world.createObject("Canvas");
    engine::RectTransform::ensure(canvas);
    canvas.addComponent<engine::Canvas>();
    auto& scaler = canvas.addComponent<engine::CanvasScaler>();
    scaler.setMatch(match);
    engine::RectTransform::ensure(world.createObject("Main", &canvas)).stretchToParent();
    return scaler;
  }
  UIMgr& manager() {
    if (!mgr) {
      // The canvas has to exist before the manager is constructed, because a manager built without
      // one is not ready and opens nothing. A canvas that a test has already built is kept.
      if (!world.find("Canvas")) buildCanvas();
      mgr = std::make_unique<UIMgr>(assets);
    }
    return *mgr;
  }
  // Opens through the manager and hands back the panel component, or null when nothing was opened.
  // With onlyOne an open panel of that path is returned again; without it another panel is opened,
  // from the hidden ones if there are any.
  UIBase* open(const char* path, bool onlyOne = true) {
    engine::GameObject* obj = manager().CreateUIByPath(path, onlyOne);
    return obj ? obj->getComponent<UIBase>() : nullptr;
  }
  // The layer roots are made by the manager's constructor, so this finds them only after manager()
  // or open() has run.
  engine::GameObject* layer(const char* name) { return world.find(std::string("Canvas/Main/") + name); }

  // The order of these members matters. The folder comes first because assets is initialised from
  // its path, and mgr comes last so that it is destroyed before the world and the assets it works
  // with.
  test_support::TempDir dir;
  engine::Assets assets{dir.path()};
  engine::World world;
  std::unique_ptr<UIMgr> mgr;
};

TEST_F(Panels, BuildsNineLayerRootsWithTheirDepthsAndSortingCanvases) {
  // Called only for what the constructor does: it builds the layer roots below Main that are
  // checked next.
  manager();
  struct Layer {
    const char* name;
    float depth;
    bool ownCanvas;
    int sortingOrder;
  };
  // Listed in child order, with the depth falling by 100 from one layer to the next. Where a layer
  // has its own canvas, the sorting order is the depth with its sign turned, for example -300 and
  // 300 for BannerUI.
  const Layer layers[] = {{"HUDUI", 200, false, 0},        {"SceneBack", 100, false, 0},
                          {"SceneUI", 0, true, 0},          {"WindowUI", -100, true, 100},
                          {"WarningUI", -200, true, 200},   {"BannerUI", -300, true, 300},
                          {"LoadingUI", -400, true, 400},   {"DisplayUI", -500, true, 500},
                          {"TopUI", -600, true, 600}};
  engine::GameObject* main = world.find("Canvas/Main");
  ASSERT_EQ(main->childCount(), 9u);
  for (size_t i = 0; i < 9; ++i) {
    const Layer& l = layers[i];
    SCOPED_TRACE(l.name);
    engine::GameObject* root = main->child(i);
    EXPECT_EQ(root->name(), l.name);
    EXPECT_EQ(root->layer(), 5);
    auto* rect = engine::RectTransform::of(*root);
    ASSERT_NE(rect, nullptr);
    // Anchors at opposite corners with no extra size make the root cover Main whatever the screen
    // size.
    EXPECT_EQ(rect->anchorMin(), engine::Vec2(0, 0));
    EXPECT_EQ(rect->anchorMax(), engine::Vec2(1, 1));
    EXPECT_EQ(rect->sizeDelta(), engine::Vec2(0, 0));
    EXPECT_EQ(rect->anchoredPosition3D().z, l.depth);
    auto* canvas = root->getComponent<engine::Canvas>();
    // A canvas and a raycaster come as a pair: a layer has both or neither. HUDUI and SceneBack
    // have neither, so the sorting order of 0 in their rows is not checked.
    EXPECT_EQ(canvas != nullptr, l.ownCanvas);
    EXPECT_EQ(root->getComponent<engine::GraphicRaycaster>() != nullptr, l.ownCanvas);
    if (canvas) {
      EXPECT_TRUE(canvas->overrideSorting());
      EXPECT_EQ(canvas->sortingOrder(), l.sortingOrder);
    }
  }
  EXPECT_EQ(manager().GetUIParent(UIType::BannerUI)->gameObject().name(), "BannerUI");
}

TEST_F(Panels, TheCanvasMatchesHeightOnlyOnScreensWiderThanSixteenByNine) {
  struct Case {
    int width, height;
    float match;
  };
  // 2400/1080 is about 2.22, above 16/9 (about 1.78), so the match becomes 1. 1920/1080 is exactly
  // 16/9 and keeps 0.25, which pins the comparison as strictly wider; 1280/1024 is 1.25 and keeps
  // it too.
  const Case cases[] = {{2400, 1080, 1.0f}, {1920, 1080, 0.25f}, {1280, 1024, 0.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    engine::World screenWorld;
    // The size is set before the manager is built, since the match is read straight after
    // construction with no frame in between.
    screenWorld.screen() = {c.width, c.height};
    engine::GameObject& canvas = screenWorld.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    auto& scaler = canvas.addComponent<engine::CanvasScaler>();
    scaler.setMatch(0.25f);
    screenWorld.createObject("Main", &canvas);
    UIMgr m(assets);
    EXPECT_EQ(scaler.match(), c.match);
  }
}

TEST_F(Panels, IdsCountUpFromOneAndAreNeverReused) {
  UIBase* first = open(kPlain);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GUID, 1);
  EXPECT_EQ(first->UIPath, kPlain);
  EXPECT_EQ(first->gameObject().parent(), layer("WindowUI"));  // a plain panel goes on the window layer
  EXPECT_EQ(first->mgr(), &manager());
  first->Close();
  // The step lets the destruction finish before the children of the layer are counted.
  world.step();
  EXPECT_EQ(layer("WindowUI")->childCount(), 0u);

  // The first panel is closed, so even onlyOne has to build a new one here. The two openings after
  // it pass false and therefore add panels beside it, which gives three children.
  UIBase* again = open(kPlain);
  EXPECT_EQ(again->GUID, 2);
  UIBase* a = open(kPlain, false);
  UIBase* b = open(kPlain, false);
  EXPECT_EQ(a->GUID, 3);
  EXPECT_EQ(b->GUID, 4);
  EXPECT_NE(a, b);
  EXPECT_EQ(layer("WindowUI")->childCount(), 3u);
}

TEST_F(Panels, OnlyOneShowsTheOpenPanelAgainWithItsIdEvenWhenItHidItself) {
  UIBase* panel = open(kPlain);
  const int64_t id = panel->GUID;
  panel->gameObject().setActive(false);  // hidden by its own code, still open

  // The open panel is looked up by its path and not by whether its object is active. A lookup that
  // skipped inactive objects would leave two panels on the layer.
  UIBase* shown = open(kPlain);
  EXPECT_EQ(shown, panel);
  EXPECT_EQ(shown->GUID, id);
  EXPECT_TRUE(shown->gameObject().activeSelf());
  EXPECT_EQ(layer("WindowUI")->childCount(), 1u);
  EXPECT_EQ(manager().OpenCount(), 1u);
}

TEST_F(Panels, PanelsGoUnderTheRootOfTheirOwnLayerAndFillIt) {
  auto* tutorial = dynamic_cast<TutorialPanel*>(open(kTutorial));
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ(tutorial->gameObject().parent(), layer("DisplayUI"));
  auto* rect = engine::RectTransform::of(tutorial->gameObject());
  EXPECT_EQ(rect->offsetMin(), engine::Vec2(0, 0));
  EXPECT_EQ(rect->offsetMax(), engine::Vec2(0, 0));
  EXPECT_EQ(tutorial->gameObject().transform().localScale(), engine::Vec3::one());

  int closeCalls = 0;
  tutorial->OnCloseCall = [&] { ++closeCalls; };
  tutorial->Close();
  // These reads use the pointer after Close and rely on the object still existing, so no step may
  // come in between.
  EXPECT_TRUE(tutorial->IsClose);
  EXPECT_EQ(tutorial->closes, 1);
  EXPECT_EQ(closeCalls, 1);
  EXPECT_EQ(manager().GetUIByPath(kTutorial), nullptr);
}

TEST_F(Panels, HiddenPanelsAreReusedUnderANewIdWithoutLoadingMostRecentFirst) {
  // Both openings pass false; with true the second would return the first panel and the cache
  // would hold one entry instead of two.
  UIBase* first = open(kReusable, false);
  UIBase* second = open(kReusable, false);
  first->Close();
  second->Close();
  EXPECT_FALSE(first->gameObject().activeSelf());
  EXPECT_EQ(manager().CachedCount(kReusable), 2u);
  EXPECT_EQ(manager().GetUIByPath(kReusable), nullptr);

  std::filesystem::remove(dir.path() / "Resources/UI/Reusable.prefab");  // a load would fail now
  // The loaded copy has to go as well as the file, otherwise a reload could succeed from memory
  // and the reuse would not be proved.
  assets.release(kReusable);
  UIBase* reused = open(kReusable, false);
  // The panel closed last comes back first. The ids 1 and 2 are spent, so it gets 3, and the other
  // panel gets 4 when it is taken out below.
  EXPECT_EQ(reused, second);
  EXPECT_EQ(reused->GUID, 3);
  EXPECT_FALSE(reused->IsClose);
  EXPECT_TRUE(reused->gameObject().activeSelf());
  EXPECT_EQ(open(kReusable, true), second);  // open already: shown again
  EXPECT_EQ(open(kReusable, false), first);
  EXPECT_EQ(first->GUID, 4);

  manager().Close(first->GUID, true);  // force destroys even a reusable panel
  world.step();
  EXPECT_EQ(manager().CachedCount(kReusable), 0u);
  // The child that remains is the second panel, which is still open.
  EXPECT_EQ(layer("WindowUI")->childCount(), 1u);
}

TEST_F(Panels, APanelDestroyedWithoutCloseIsReplacedAndItsIdDroppedQuietly) {
  UIBase* panel = open(kPlain);
  const int64_t id = panel->GUID;
  // Destroying the object directly goes past the manager, whose entry for this id now points at a
  // dead panel.
  world.destroy(&panel->gameObject());
  world.step();

  UIBase* fresh = open(kPlain);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->GUID, id + 1);
  EXPECT_EQ(manager().OpenCount(), 2u);  // the dead entry stays until its id is closed
  // Closing the dead id drops its entry, and the unknown id 12345 is ignored, so the count goes
  // from 2 to 1 and the fresh panel stays.
  manager().Close(id, false);
  manager().Close(12345, false);
  EXPECT_EQ(manager().OpenCount(), 1u);
  EXPECT_EQ(manager().GetUIByPath(kPlain), fresh);
}

TEST_F(Panels, AMissingTemplateIsLoggedAndOpensNothing) {
  manager();
  engine::LogCapture log;
  EXPECT_EQ(manager().CreateUIByPath("Assets/Resources/UI/Nowhere.prefab", true), nullptr);
  EXPECT_TRUE(log.contains("UI/Nowhere"));
  EXPECT_EQ(manager().OpenCount(), 0u);
  EXPECT_EQ(layer("WindowUI")->childCount(), 0u);
  // An id is taken only when a panel really opens, so the first success after the failure still
  // gets 1.
  EXPECT_EQ(open(kPlain)->GUID, 1);  // nothing was counted
}

TEST_F(Panels, WithoutACanvasTheManagerSaysSoAndOpensNothing) {
  LogHelper::Init();
  engine::LogCapture log;
  UIMgr lonely(assets);
  // Logging is switched off again right after construction, so the expected line must come from
  // the constructor. The switch is static and would otherwise stay on for later tests.
  XDebug::SetLogActive(LogHelper::NOLOG);
  EXPECT_TRUE(log.contains("[zqa]UIRoot not found"));
  EXPECT_FALSE(lonely.IsReady());
  // The template exists in the folder, so the null result comes from the missing canvas and not
  // from a failed load.
  EXPECT_EQ(lonely.CreateUIByPath(kPlain, true), nullptr);
}

TEST_F(Panels, ThePanelsTemplateIsReleasedWhenItsLastPanelGoes) {
  UIBase* a = open(kPlain, false);
  UIBase* b = open(kPlain, false);
  // Each open panel holds the template by its path, while the asset store keeps one copy for both.
  // That copy is dropped when the holders go from 1 to 0.
  EXPECT_EQ(VURovev::UI::TemplateHandle::Holders(kPlain), 2);
  a->Close();
  world.step();
  EXPECT_EQ(VURovev::UI::TemplateHandle::Holders(kPlain), 1);
  EXPECT_EQ(assets.cachedCount(), 1u);
  b->Close();
  world.step();
  EXPECT_EQ(VURovev::UI::TemplateHandle::Holders(kPlain), 0);
  EXPECT_EQ(assets.cachedCount(), 0u);
}

TEST_F(Panels, AsynchronousRequestsInFlightShareOneLoadAndOnePanel) {
  std::vector<std::pair<int, engine::GameObject*>> calls;
  // Both requests are made before any step, so the second arrives while the first is still
  // loading. They take different callables, one for the object and one for the panel, yet must end
  // at the same object, in the order of the requests.
  manager().CreateUIByPathAsync(kPlain, [&](engine::GameObject* o) { calls.push_back({1, o}); }, true);
  manager().CreateUIByPathAsync<UIBase>(kPlain, std::function<void(UIBase*)>([&](UIBase* ui) {
                                          calls.push_back({2, ui ? &ui->gameObject() : nullptr});
                                        }),
                                        true);
  // The load runs on a worker thread; frames go on until it is in. Guards against a hang only.
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (calls.size() < 2 && std::chrono::steady_clock::now() < giveUp) {
    world.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].first, 1);
  EXPECT_EQ(calls[1].first, 2);
  ASSERT_NE(calls[0].second, nullptr);
  EXPECT_EQ(calls[0].second, calls[1].second);
  EXPECT_EQ(layer("WindowUI")->childCount(), 1u);

  // Open now: the callable runs at once.
  engine::GameObject* direct = nullptr;
  manager().CreateUIByPathAsync(kPlain, [&](engine::GameObject* o) { direct = o; }, true);
  EXPECT_EQ(direct, calls[0].second);
}

TEST_F(Panels, AnAsynchronousLoadThatFindsNothingDropsItsRequestsWithALogLine) {
  engine::LogCapture log;
  int calls = 0;
  manager().CreateUIByPathAsync("Assets/Resources/UI/Nowhere.prefab", [&](engine::GameObject*) { ++calls; }, true);
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // The wait looks for the log line because the callable is not run when a load fails.
  while (!log.contains("could not be loaded") && std::chrono::steady_clock::now() < giveUp) {
    world.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(log.contains("UIMgr: panel template Assets/Resources/UI/Nowhere.prefab could not be loaded"));
  EXPECT_EQ(log.count("Nowhere.prefab"), 1u) << "the failure is reported once";
  // One more frame gives a late callback the chance to show itself before the count is checked.
  world.step();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(manager().OpenCount(), 0u);
}

TEST_F(Panels, APanelWhoseManagerIsGoneClosesToNothing) {
  UIBase* panel = open(kPlain);
  engine::Ref<UIBase> ref = panel;
  mgr.reset();
  engine::LogCapture log;
  ref->Close();
  EXPECT_TRUE(ref->IsClose);
  EXPECT_EQ(ref->mgr(), nullptr);
  EXPECT_TRUE(log.contains("has no panel manager"));
  world.step();
  // Closing marks the panel as closed, but with no manager nothing destroys its object, so the
  // reference is still live after a step.
  EXPECT_TRUE(ref);
}

TEST_F(Panels, TheScreenMaskIsALastChildThatFollowsItsSetting) {
  UIBase* panel = open(kPlain);
  EXPECT_FALSE(panel->ScreenMask());
  panel->SetScreenMask(true);
  EXPECT_TRUE(panel->ScreenMask());
  engine::GameObject& obj = panel->gameObject();
  // The template's own child Buy is at index 0 and the mask at 1.
  ASSERT_EQ(obj.childCount(), 2u);
  EXPECT_EQ(obj.child(1)->name(), "__screenmask");
  EXPECT_NE(obj.child(1)->getComponent<VURovev::UI::Empty4Raycast>(), nullptr);
  // The new child lands behind the mask. Setting the mask again, even to off, moves it from index
  // 1 back to the end, and the count of 3 shows that it is kept rather than destroyed.
  world.createObject("Later", &obj);
  panel->SetScreenMask(false);
  EXPECT_FALSE(panel->ScreenMask());
  EXPECT_EQ(obj.child(2)->name(), "__screenmask");
  EXPECT_EQ(obj.childCount(), 3u);
}

TEST_F(Panels, CloseAllClosesEveryOpenPanel) {
  open(kPlain, false);
  open(kTutorial);
  UIBase* reusable = open(kReusable);
  // With false each panel closes in its own way: the reusable one is hidden and cached, and the
  // others leave the open list without being cached.
  manager().CloseAll(false);
  EXPECT_EQ(manager().OpenCount(), 0u);
  EXPECT_EQ(manager().CachedCount(kReusable), 1u);
  EXPECT_FALSE(reusable->gameObject().activeSelf());
}

}  // namespace
