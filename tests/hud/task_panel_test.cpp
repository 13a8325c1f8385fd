// The task panel as a player meets it: the HUD's task button opens it on the main tasks, a goal
// that is ready is claimed with its button, and Back closes it.
#include <gtest/gtest.h>

#include "engine/render/draw_list.h"
#include "engine/ui/rect_transform.h"
#include "hud/NewUI_RenWu.h"
#include "hud/RenWuMain.h"
#include "hud_game.h"

namespace {

using hud_test::HudGame;

constexpr const char* kRows = "RenWuPanel/Down/Renwu/Viewport/Content";

int rowsShown(HudGame& game, const std::string& tab) {
  engine::GameObject* content = game.at("RenWuPanel/Down/" + tab + "/Viewport/Content");
  return content ? static_cast<int>(content->childCount()) : -1;
}

// The snack shop's fit-out at level 2 completes the first shipped main task (reward 300 gold).
void launchWithOneReadyTask(HudGame& game) {
  game.launch([] {
    HuoAllData::ChangeChePiao(5, false);  // the task button shows above 0 tickets
    HuoAllData::ChangeXMDLevel();
    HuoAllData::ChangeXMDLevel();
  });
}

TEST(TaskPanel, TheTaskButtonOpensThePanelOnTheMainTasksAndLocksTheHall) {
  HudGame game;
  launchWithOneReadyTask(game);
  game.runSeconds(RenWuMain::ins->HongDianTime + 0.5);  // the first timed red-dot refresh
  ASSERT_EQ(game.press("Right/Renwu"), "");
  game.step(2);
  EXPECT_TRUE(game.shown("RenWuPanel/Up"));
  EXPECT_TRUE(game.shown("RenWuPanel/Down/Renwu"));
  EXPECT_FALSE(game.shown("RenWuPanel/Down/RiChang"));
  EXPECT_EQ(rowsShown(game, "Renwu"), static_cast<int>(GameMain::Ins->tmpRenWu2.dataArray.size()));
  EXPECT_FALSE(RenWuMain::ins->CanCLagain) << "the timed red-dot refresh waits while the panel is open";
  ASSERT_FALSE(game.cameraEvents.empty());
  EXPECT_FALSE(game.cameraEvents.back());
  EXPECT_FALSE(game.interactable("RenWuPanel/Up/ShowRenwu")) << "the chosen tab's button is the one disabled";
  EXPECT_TRUE(game.shown("RenWuPanel/Up/ShowRenwu/HongDian1"));

  // The daily tab draws today's dailies.
  ASSERT_EQ(game.press("RenWuPanel/Up/ShowRiChang"), "");
  game.step();
  EXPECT_FALSE(game.shown("RenWuPanel/Down/Renwu"));
  EXPECT_EQ(rowsShown(game, "RiChang"), 5);

  ASSERT_EQ(game.press("RenWuPanel/Up/tmpGoBick"), "");
  game.step(2);
  EXPECT_FALSE(game.shown("RenWuPanel/Up"));
  EXPECT_TRUE(game.cameraEvents.back()) << "closing frees the hall camera";
  EXPECT_TRUE(RenWuMain::ins->CanCLagain);
}

TEST(TaskPanel, ClaimingAReadyTaskPaysItsRewardSavesTheClaimAndMovesItToTheEnd) {
  HudGame game;
  launchWithOneReadyTask(game);
  const ItemToRW& first = GameMain::Ins->tmpRenWu2.dataArray.front();
  ASSERT_EQ(first.ItemID, 1001);
  ASSERT_EQ(game.press("Right/Renwu"), "");
  game.step(2);
  // The ready goal is listed first.
  const std::string firstRow = std::string(kRows) + "/RenwuDanYuan";
  EXPECT_EQ(game.text(firstRow + "/CanGetButton/ButtonShow"), "领取");
  EXPECT_EQ(game.text(firstRow + "/ShowTextToRenWu"), first.Description);
  const int gold = HuoAllData::ShowGard();
  const size_t mark = game.mark();
  ASSERT_EQ(game.press(firstRow + "/CanGetButton"), "");
  game.step();
  EXPECT_EQ(HuoAllData::ShowGard(), gold + first.ItemNumber);
  EXPECT_EQ(HuoAllData::ShowRenWU(first.ID), 1);
  EXPECT_EQ(game.eventsSince(mark), (std::vector<std::string>{"gt_task:lev=" + std::to_string(first.ID)}));
  // Redrawn: the claimed goal is last and says so; no ready goal is left, so the dots go out.
  engine::GameObject* content = game.at(kRows);
  ASSERT_NE(content, nullptr);
  ASSERT_EQ(rowsShown(game, "Renwu"), static_cast<int>(GameMain::Ins->tmpRenWu2.dataArray.size()));
  engine::GameObject* last = content->child(content->childCount() - 1);
  ASSERT_NE(last, nullptr);
  engine::GameObject* label = last->find("CanGetButton/ButtonShow");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getComponent<engine::Text>()->text(), "已领取");
  EXPECT_FALSE(game.shown("RenWuPanel/Up/ShowRenwu/HongDian1"));
  EXPECT_FALSE(game.shown("Right/Renwu/HongDian"));
}

engine::Rect screenRect(engine::GameObject* o) { return engine::RectTransform::of(*o)->screenRect(); }

bool inside(const engine::Rect& a, const engine::Rect& view) {
  return a.x >= view.x - 0.5f && a.xMax() <= view.xMax() + 0.5f && a.y >= view.y - 0.5f && a.yMax() <= view.yMax() + 0.5f;
}

// Whether any of the row's pixels would be drawn: the draw list clips what lies outside the view.
bool drawn(HudGame& game, engine::GameObject* row) {
  engine::render::DrawList list;
  engine::render::DrawListBuilder().build(*game.world, list);
  for (const engine::render::DrawCmd& c : list.cmds)
    if (c.source && (c.source == row || c.source->isChildOf(row)) && !engine::render::intersect(c.rect, c.clip).empty())
      return true;
  return false;
}

// There are more main tasks and achievements than the panel shows at once: each list scrolls, by a
// finger's drag and by the mouse wheel, to its last goal, and what lies outside the view is not drawn.
TEST(TaskPanel, EveryGoalCanBeScrolledToByDragAndByWheel) {
  HudGame game;
  launchWithOneReadyTask(game);
  ASSERT_EQ(game.press("Right/Renwu"), "");
  game.step(2);
  engine::Input& in = game.world->input();
  struct Case {
    const char* tab;
    const char* button;
    bool wheel;
  };
  for (const Case& c : {Case{"Renwu", nullptr, false}, Case{"ChengJiu", "RenWuPanel/Up/ShowChengJiu", true},
                        Case{"Renwu", "RenWuPanel/Up/ShowRenwu", true}, Case{"ChengJiu", "RenWuPanel/Up/ShowChengJiu", false}}) {
    SCOPED_TRACE(std::string(c.tab) + (c.wheel ? " by wheel" : " by drag"));
    if (c.button) {
      ASSERT_EQ(game.press(c.button), "");
      game.step(2);
    }
    const std::string base = std::string("RenWuPanel/Down/") + c.tab + "/Viewport";
    engine::GameObject* view = game.at(base);
    engine::GameObject* content = game.at(base + "/Content");
    ASSERT_TRUE(view && content);
    ASSERT_GT(content->childCount(), 10u);
    engine::GameObject* first = content->child(0);
    engine::GameObject* last = content->child(content->childCount() - 1);
    const engine::Rect v = screenRect(view);
    ASSERT_TRUE(inside(screenRect(first), v)) << "a list opens at its top";
    ASSERT_FALSE(inside(screenRect(last), v));
    EXPECT_FALSE(drawn(game, last)) << "rows below the view are cut off";

    const engine::Vec2 centre{v.x + v.width / 2, v.y + v.height / 2};
    for (int i = 0; i < 400 && !inside(screenRect(last), v); ++i) {
      if (c.wheel) {
        in.setMousePosition(centre);
        in.scroll({0, -1});  // towards the person: further down the list
        game.step();
      } else {
        // A finger drags the list up by a third of the view, lifts, and drags again.
        const float reach = v.height / 3;
        std::vector<engine::Touch> t{{0, {centre.x, centre.y - reach / 2}, {}, engine::TouchPhase::Began}};
        in.setTouches(t);
        game.step();
        for (int k = 1; k <= 6; ++k) {
          t[0] = {0, {centre.x, centre.y - reach / 2 + reach * k / 6}, {0, reach / 6}, engine::TouchPhase::Moved};
          in.setTouches(t);
          game.step();
        }
        t[0].phase = engine::TouchPhase::Ended;
        in.setTouches(t);
        game.step();
        in.setTouches({});
        game.step(30);  // it coasts to a stop
      }
    }
    EXPECT_TRUE(inside(screenRect(last), v)) << "the last goal comes into view";
    EXPECT_TRUE(drawn(game, last));
    EXPECT_FALSE(drawn(game, first)) << "the first has scrolled out of view";
    if (c.wheel) {
      for (int i = 0; i < 400 && !inside(screenRect(first), v); ++i) {
        in.scroll({0, 1});
        game.step();
      }
      EXPECT_TRUE(inside(screenRect(first), v)) << "and the wheel brings the top back";
    }
  }
}

TEST(TaskPanel, RewardItemsChangeWhatTheirIdsName) {
  HudGame game;
  game.launch();
  engine::GameObject* panel = game.at("RenWuPanel");
  ASSERT_NE(panel, nullptr);
  TaskTab* tab = panel->getComponent<NewUI_RenWu>()->Renwu.get();
  ASSERT_NE(tab, nullptr);
  struct Case {
    int id;
    int (*read)();
    int expectedGain;
  };
  const Case cases[] = {{1002, &HuoAllData::ShowZuanShi, 7},  {1003, &HuoAllData::ShowWood, 7},
                        {1004, &HuoAllData::ShowjueseSui, 7}, {1005, &HuoAllData::ShowPjinengSui, 7},
                        {1006, &HuoAllData::ShowGjinengSui, 7}, {1030, &HuoAllData::ShowDaTingLeves, 1}};
  for (const Case& c : cases) {
    const int before = c.read();
    tab->CanAdd(c.id, 7, {});
    EXPECT_EQ(c.read(), before + c.expectedGain) << c.id;
  }
  // The hall stage stops at 3; an unknown item pays nothing.
  tab->CanAdd(1031, 1, {});
  tab->CanAdd(1031, 1, {});
  EXPECT_EQ(HuoAllData::ShowDaTingLeves(), 3);
  const int gold = HuoAllData::ShowGard();
  tab->CanAdd(4242, 100, {});
  EXPECT_EQ(HuoAllData::ShowGard(), gold);
}

TEST(TaskPanel, TheProgressLabelOfAGoalInProgressDependsOnItsType) {
  struct Case {
    int type, value, target;
    const char* label;
  };
  const Case cases[] = {{20, 2, 5, "2/5"}, {1, 3, 10, "3/10"}, {21, 0, 0, "0 / 1"}, {17, 0, 0, "0 / 1"}, {19, 0, 0, "0 / 1"}};
  for (const Case& c : cases) {
    ItemToRW row;
    row.Tasktype = c.type;
    MeRenWuClass task;
    task.tmpMEdATA = &row;
    task.MyFillEySmolle = c.value;
    task.MyFilleyBig = c.target;
    EXPECT_EQ(NewUI_RDown::ProgressLabel(task), c.label) << c.type;
  }
}

}  // namespace
