/*
 * Draws goals as rows under three tabs and pays out a finished goal when its row's button is
 * pressed. A tab press goes through `select`, which empties the tabs and fills the chosen one: the
 * tab rebuilds its list in `RenWuMain::ins` and hands each new row a shared pointer to its goal. A
 * claim changes that shared goal, pays and saves through the tab, then draws the tab again. The
 * tabs run the same code and differ by the `TaskTabKind` that `kind()` returns. `TaskTab::ShowMe`
 * appends rows, so `CloseMe` has to come before a second call.
 */
#include "hud/NewUI_RenWu.h"

#include <fmt/format.h>

#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "core/RewardedAdGate.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "hud/DrawerParts.h"
#include "hud/NewUI_Start.h"
#include "hud/RewardItems.h"
#include "panels/PanelCalls.h"

ENGINE_COMPONENT(NewUI_RenWu);
ENGINE_COMPONENT(NewUI_RenWuSun);
ENGINE_COMPONENT(NewUI_ChengJiu);
ENGINE_COMPONENT(NewUI_RiChang);
ENGINE_COMPONENT(NewUI_RDown);

using VURovev::Common::BtnAudioType;

using namespace hud::parts;

namespace {

const TaskTabKind kMainTasks{&RenWuMain::RenWu, &RenWuMain::RenWuAgain, "NewUI/UIrenwuzilei/RenwuDanYuan",
                             &HuoAllData::ChangeRenWU, "gt_task"};
const TaskTabKind kAchievements{&RenWuMain::ChengJiu, &RenWuMain::ChengJuAgain, "NewUI/UIrenwuzilei/chengjiuDanYuan",
                                &HuoAllData::ChangeChengJiu, "gt_achievement"};
// `ButtonCanGet` recognises the daily tab by this object's address, so `kind()` has to return a
// reference to it; a copy would be taken for one of the other tabs.
const TaskTabKind kDailies{&RenWuMain::RiChang, &RenWuMain::ChangeNewDayRenwuAgain,
                           "NewUI/UIrenwuzilei/RIChangDanYuan", &HuoAllData::ChangeOneDayRenWU, "gt_daily"};

}  // namespace

const TaskTabKind& NewUI_RenWuSun::kind() const { return kMainTasks; }
const TaskTabKind& NewUI_ChengJiu::kind() const { return kAchievements; }
const TaskTabKind& NewUI_RiChang::kind() const { return kDailies; }

// --- The panel ---

void NewUI_RenWu::readFields(const engine::TemplateFields& f) {
  // Each part defaults to the panel's child of the usual name, so the panel works as an included
  // part whose refs cannot name the including template's paths.
  auto obj = [&](engine::ObjectRef& out, const char* name, const char* path) {
    out = f.has(name) ? f.object(name) : gameObject().find(path);
  };
  obj(Up, "Up", "Up");
  obj(Down, "Down", "Down");
  obj(ShowMEiMAGE, "ShowMEiMAGE", "ShowMEiMAGE");
  obj(tmpGoBick, "tmpGoBick", "Up/tmpGoBick");
  obj(ShowRenwu, "ShowRenwu", "Up/ShowRenwu");
  obj(ShowChengJiu, "ShowChengJiu", "Up/ShowChengJiu");
  obj(ShowRiChang, "ShowRiChang", "Up/ShowRiChang");
  obj(HongDian1, "HongDian1", "Up/ShowRenwu/HongDian1");
  obj(HongDian2, "HongDian2", "Up/ShowChengJiu/HongDian2");
  obj(HongDian3, "HongDian3", "Up/ShowRiChang/HongDian3");
  // The lookup asks for the base class `TaskTab`, so one lambda serves the three derived tabs. A
  // tab that is not found stays null, and `select` then skips it.
  auto tab = [&](engine::Ref<TaskTab>& out, const char* name) {
    engine::GameObject* o = f.has(name) ? f.object(name) : gameObject().find(std::string("Down/") + name);
    out = o ? o->getComponent<TaskTab>() : nullptr;
  };
  tab(Renwu, "Renwu");
  tab(ChengJiu, "ChengJiu");
  tab(RiChang, "RiChang");
  for (auto [name, out] : {std::pair{"One", &One}, {"Two", &Two}, {"ImageDingziOneL", &ImageDingziOneL},
                           {"ImageDingziTtwoH", &ImageDingziTtwoH}, {"ImageOneH", &ImageOneH},
                           {"ImageTtwoL", &ImageTtwoL}, {"ImageButtonOneH", &ImageButtonOneH},
                           {"ImageButtonTtwoL", &ImageButtonTtwoL}})
    f.read(name, *out);
  f.read("ImageFillerOneH", ImageFillerOneH);
  f.read("ImageFillerTtwoL", ImageFillerTtwoL);
  f.read("ImageFill1", ImageFill1);
  f.read("ImageFill2", ImageFill2);
}

void NewUI_RenWu::start() {
  // The height of the main-task tab is kept for all three tabs: `TaskTab::ShowMe` subtracts it
  // when it sizes the scrolling content.
  if (TaskTab* tab = Renwu.get())
    if (auto* rect = tab->gameObject().getComponent<engine::RectTransform>()) tmpQ = rect->rect().height;
  // These are the heights `slide()` hands on at each opening and closing, so they are read here,
  // before the first slide can move the two parts.
  tmpUpY = localY(Up);
  tmpDownY = localY(Down);
  engine::Ref<NewUI_RenWu> self(this);
  auto bind = [&](const engine::ObjectRef& o, void (NewUI_RenWu::*fn)()) {
    if (auto* b = part<engine::Button>(o))
      b->onClick().add([self, fn] {
        if (NewUI_RenWu* me = self.get()) (me->*fn)();
      });
  };
  bind(tmpGoBick, &NewUI_RenWu::CloseMe);
  show(ShowMEiMAGE, false);
  bind(ShowRenwu, &NewUI_RenWu::ShowRenwuShow);
  bind(ShowChengJiu, &NewUI_RenWu::ShowJiChuShow);
  bind(ShowRiChang, &NewUI_RenWu::ShowGoJIShow);
}

// The active flag of `Up` is the only record of the open state read here; without `Up` the panel
// counts as closed.
bool NewUI_RenWu::IsOpen() const {
  engine::GameObject* up = Up.get();
  return up && up->activeSelf();
}

hud::parts::DrawerSlide NewUI_RenWu::slide() const { return {Up, Down, ShowMEiMAGE, tmpUpY, tmpDownY}; }

void NewUI_RenWu::ShowMe() {
  if (RenWuMain* goals = RenWuMain::ins) goals->CanCLagain = false;
  panels::hallCamera(false);
  engine::Ref<NewUI_RenWu> self(this);
  slide().open([self] {
    if (NewUI_RenWu* me = self.get()) {
      setSprite(me->ShowRenwu, me->One);
      me->ShowRenwuShow();
    }
  });
}

void NewUI_RenWu::CloseMe() {
  if (RenWuMain* goals = RenWuMain::ins) goals->CanCLagain = true;
  slide().close();
}

// The three tabs are closed first, the chosen one included. Pressing the tab that is already open
// would otherwise append a second set of rows below the first.
void NewUI_RenWu::select(TaskTab* tab, engine::GameObject* button) {
  panels::buttonSound(BtnAudioType::Normal);
  for (TaskTab* t : {Renwu.get(), ChengJiu.get(), RiChang.get()})
    if (t) t->CloseMe();
  markTabs({&ShowRenwu, &ShowChengJiu, &ShowRiChang}, button, One, Two);
  if (tab) tab->ShowMe();
}

void NewUI_RenWu::ShowRenwuShow() { select(Renwu.get(), ShowRenwu.get()); }
void NewUI_RenWu::ShowJiChuShow() { select(ChengJiu.get(), ShowChengJiu.get()); }
void NewUI_RenWu::ShowGoJIShow() { select(RiChang.get(), ShowRiChang.get()); }

// --- The tabs ---

void TaskTab::readFields(const engine::TemplateFields& f) {
  PangelFather = f.has("PangelFather") ? f.object("PangelFather") : gameObject().find("Viewport/Content");
  tmpMyFather = f.has("tmpMyFather") ? f.component<NewUI_RenWu>("tmpMyFather") : gameObject().getComponentInParent<NewUI_RenWu>();
}

// Joins the kind's member pointer to the live goals object, so the result points at the goals' own
// list, not a copy. It is null while there is no goals object.
RenWuMain::TaskList* TaskTab::list() const {
  RenWuMain* goals = RenWuMain::ins;
  return goals ? &(goals->*(kind().list)) : nullptr;
}

void TaskTab::ShowMe() {
  RenWuMain* goals = RenWuMain::ins;
  // The rebuild must precede the reading of the list, because the rows take their goals by index
  // from the rebuilt order.
  if (goals) (goals->*(kind().rebuild))();
  gameObject().setActive(true);
  RenWuMain::TaskList* tasks = list();
  const int n = tasks ? static_cast<int>(tasks->size()) : 0;
  engine::GameObject* content = PangelFather.get();
  float rowHeight = 0;
  if (content) {
    engine::Ref<TaskTab> self(this);
    for (int i = 0; i < n; ++i) {
      // A missing row template is logged once by the loader and draws no rows.
      engine::GameObject* copy = engine::instantiate(kind().rowTemplate, content);
      if (!copy) break;
      copy->transform().setLocalScale({1, 1, 1});
      // Rows stack down from the top of the content, 8 units apart.
      if (auto* rect = copy->getComponent<engine::RectTransform>()) {
        rowHeight = rect->rect().height;
        rect->setAnchors({0.5f, 1}, {0.5f, 1});
        rect->setPivot({0.5f, 1});
        // The pivot is the row's top edge, so y is where the row begins. With rows 100 high, row 0
        // starts at -8, row 1 at -116 and row 2 at -224.
        rect->setAnchoredPosition({0, -(8 + i * (rowHeight + 8))});
      }
      if (NewUI_RDown* row = copy->getComponent<NewUI_RDown>()) {
        row->MyId = i;
        row->tmpMeFather = self;
        // The row shares ownership of the goal, so its data stays valid even if the list is
        // rebuilt while the row exists.
        row->tmpMEdATA = (*tasks)[i];
        row->ShowMe();
      }
      AllaDD.push_back(engine::ObjectRef(copy));
    }
  }
  if (auto* rect = content ? content->getComponent<engine::RectTransform>() : nullptr) {
    const float x0 = rect->offsetMin().x;
    // `tmpQ` here is the panel's field, the tab height noted in its `start`; without a panel it
    // counts as 0.
    const float q = tmpMyFather.get() ? tmpMyFather.get()->tmpQ : 0;
    rect->setOffsetMax({-x0, 0});
    // The lower edge is placed from the row count: 5 rows of 100 with a tab height of 400 give
    // -(500 - 400 + 40 + 200) = -340. The 40 is the gaps and the 200 spare room below the last
    // row. With no rows `rowHeight` is still 0.
    rect->setOffsetMin({x0, -(rowHeight * n - q + 8.0f * n + 200.0f)});
  }
}

void TaskTab::CloseMe() {
  for (const engine::ObjectRef& row : AllaDD)
    if (engine::GameObject* o = row.get()) world().destroy(o);
  // Cleared along with the objects, so the next `ShowMe` starts from an empty list of rows.
  AllaDD.clear();
  gameObject().setActive(false);
}

// `tmpQ` is a position here, the reward icon's place in the claimed row, and has nothing to do
// with the panel's height of the same name.
void TaskTab::CanAdd(int ID, int AddMoney, engine::Vec3 tmpQ) {
  // Task rewards are the ones that may also advance the hall's stage.
  payRewardItem(ID, AddMoney, RewardOptions{.withGoldIcon = true, .from = tmpQ, .hallStage = true});
}

// --- The rows ---

void NewUI_RDown::readFields(const engine::TemplateFields& f) {
  auto obj = [&](engine::ObjectRef& out, const char* name) {
    if (f.has(name)) out = f.object(name);
  };
  obj(Dingzi, "Dingzi");
  obj(ShowTextToRenWu, "ShowTextToRenWu");
  obj(ButtonShow, "ButtonShow");
  obj(Fimel, "Fimel");
  obj(ShowCant, "ShowCant");
  obj(CanGetButton, "CanGetButton");
  obj(HongDian, "HongDian");
  obj(TMPoNEsHOWnUMBER, "TMPoNEsHOWnUMBER");
  obj(tmpHand, "tmpHand");
  obj(tmpCansHOW, "tmpCansHOW");
  obj(Show, "Show");
}

void NewUI_RDown::start() {
  engine::Ref<NewUI_RDown> self(this);
  if (auto* b = part<engine::Button>(CanGetButton))
    b->onClick().add([self] {
      if (NewUI_RDown* me = self.get()) me->ButtonCanGet();
    });
}

// Types 17, 19 and 21 to 32 get the fixed text; type 20 falls between them and shows its counts. A
// goal without a table row counts as type 0 and shows its counts too.
std::string NewUI_RDown::ProgressLabel(const MeRenWuClass& task) {
  const int type = task.tmpMEdATA ? task.tmpMEdATA->Tasktype : 0;
  if (type == 17 || type == 19 || (type >= 21 && type <= 32)) return "0 / 1";
  return fmt::format("{}/{}", task.MyFillEySmolle, task.MyFilleyBig);
}

void NewUI_RDown::ShowMe() {
  if (!tmpMEdATA || !tmpMEdATA->tmpMEdATA) return;
  const MeRenWuClass& task = *tmpMEdATA;
  const ItemToRW& row = *task.tmpMEdATA;
  // The row is first put in a neutral state, with the button dead and the marks hidden; the
  // branches below turn on just what the goal's state needs.
  setInteractable(CanGetButton, false);
  show(ShowCant, false);
  show(HongDian, false);
  show(tmpCansHOW, false);
  setSprite(tmpHand, itemIcon(row.ItemID));  // an item without a row keeps the template's icon
  setText(TMPoNEsHOWnUMBER, std::to_string(row.ItemNumber));
  setText(ShowTextToRenWu, row.Description);

  NewUI_RenWu* panel = tmpMeFather.get() ? tmpMeFather.get()->tmpMyFather.get() : nullptr;
  // `myIdtier` is 1 for a goal ready to claim and 2 for one already claimed; both take the
  // finished look. Other values count as in progress.
  const bool done = task.myIdtier == 1 || task.myIdtier == 2;
  if (panel) {
    // The background changes only if the panel names a sprite for this state; otherwise the
    // template's image stays.
    if (auto* own = gameObject().getComponent<engine::Image>(); own && !(done ? panel->ImageTtwoL : panel->ImageOneH).empty())
      own->setSprite(done ? panel->ImageTtwoL : panel->ImageOneH);
    setColor(Fimel, done ? panel->ImageFillerOneH : panel->ImageFillerTtwoL);
    setSprite(Dingzi, done ? panel->ImageDingziOneL : panel->ImageDingziTtwoH);
    setSprite(CanGetButton, done ? panel->ImageButtonOneH : panel->ImageButtonTtwoL);
    setColor(Show, done ? panel->ImageFill1 : panel->ImageFill2);
  }
  float fill = task.myFilley;
  if (task.myIdtier == 1) {
    setText(ButtonShow, "领取");
    setInteractable(CanGetButton, true);
    show(HongDian, true);
    if (fill == 0) fill = 1;  // a yes-or-no goal fills its bar once done
  } else if (task.myIdtier == 2) {
    setText(ButtonShow, "已领取");
    // The button keeps the disabled state set above, so a claimed goal cannot be pressed again.
    show(ShowCant, true);
    fill = 1;
  } else {
    setText(ButtonShow, "进行中");
    show(tmpCansHOW, true);
    const std::string label = ProgressLabel(task);
    setText(tmpCansHOW, label);
    if (row.Tasktype == 20 || row.Tasktype == 33) engine::log::info(label);
  }
  if (auto* bar = part<engine::Image>(Fimel)) bar->setFillAmount(fill);
}

void NewUI_RDown::ButtonCanGet() {
  TaskTab* tab = tmpMeFather.get();
  // Only state 1 may be claimed. This test, with the change to 2 below, keeps one goal from being
  // paid twice.
  if (!tab || !tmpMEdATA || !tmpMEdATA->tmpMEdATA || tmpMEdATA->myIdtier != 1) return;
  const ItemToRW& row = *tmpMEdATA->tmpMEdATA;
  const TaskTabKind& kind = tab->kind();
  std::string lev = std::to_string(row.ID);
  // Dailies report how many were claimed before this one, since the state changes only after the
  // event: the third claim of a list sends 2. The other tabs report the goal's row ID.
  if (&kind == &kDailies) {
    int claimed = 0;
    if (RenWuMain::TaskList* tasks = tab->list())
      for (const auto& t : *tasks) claimed += t->myIdtier == 2;
    lev = std::to_string(claimed);
  }
  SendGameEvent(kind.event, "lev", lev);
  // Set before the payment, so a further press that arrives during the calls below already fails
  // the state test.
  tmpMEdATA->myIdtier = 2;
  engine::GameObject* hand = tmpHand.get();
  tab->CanAdd(row.ItemID, row.ItemNumber, hand ? hand->transform().position() : engine::Vec3{});
  kind.saveClaim(row.ID, 1);
  if (RenWuMain* goals = RenWuMain::ins) goals->HongDianChange();
  // The redraw destroys this row with the others; nothing here is touched after it.
  tab->CloseMe();
  // Goes through the local `tab`, not the member, because this row may already be gone. `ShowMe`
  // also turns the tab back on after `CloseMe` hid it.
  tab->ShowMe();
}
