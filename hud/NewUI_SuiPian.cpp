/*
 * Runs the fragment drawer, where fragments buy upgrade levels. A row finds its upgrade by MyId in
 * one of three tables, whose entries point at the save's getters and setters; the row draws itself
 * from that and buys on a press. A purchase redraws the row's tab, then the other tabs and the
 * drawer's red dot, since rows share fragment balances. While the drawer is closed, the dot
 * follows the save through a deferred redraw instead. awake() must come before start(), which
 * already asks that redraw to run.
 */
#include "hud/NewUI_SuiPian.h"

#include <algorithm>
#include <charconv>
#include <fmt/format.h>

#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "core/RewardedAdGate.h"
#include "core/SaveDataFacts.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "hud/DrawerParts.h"
#include "hud/NewUI_Start.h"
#include "hall/Purchases.h"
#include "hud/NewUi_LaChaung.h"
#include "panels/PanelCalls.h"

ENGINE_COMPONENT(NewUI_SuiPian);
ENGINE_COMPONENT(NewUI_JueSe);
ENGINE_COMPONENT(NewUI_JiChu);
ENGINE_COMPONENT(NewUI_GaoJi);
ENGINE_COMPONENT(NewUI_Down);
ENGINE_COMPONENT(NewUI_Down2);
ENGINE_COMPONENT(NewUI_Down3);

using VURovev::Common::BtnAudioType;

using namespace hud::parts;

namespace {

// Shown values in their plain decimal form: the shortest text that reads back as the same
// single-precision value ("4.2", "4", "0.76"); whole numbers as they are.
std::string numberText(float v) {
  // std::to_chars writes no terminating zero, so the string is built from the range up to `end`. A
  // float's shortest form fits well within 32 characters.
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}
std::string numberText(int32_t v) { return std::to_string(v); }

// The member pointers are template arguments, so each use becomes a plain function that a table
// entry can hold. A level outside the list gives the empty text: with three values, levels 0 to 2
// have one, -1 and 3 do not.
template <auto Group, auto Values>
std::string shownAt(const DaoJuConfig& props, int level) {
  const auto& values = props.*Group.*Values;
  if (level < 0 || static_cast<size_t>(level) >= values.size()) return {};
  return numberText(values[static_cast<size_t>(level)]);
}
template <auto Group, auto Values>
int shownCount(const DaoJuConfig& props) {
  return static_cast<int>((props.*Group.*Values).size());
}
// Yields two entries at once, the text and the count, so both are bound to the same list of
// values.
#define SHOWN(group, type, values) &shownAt<&DaoJuConfig::group, &::type::values>, &shownCount<&DaoJuConfig::group, &::type::values>

using H = HuoAllData;

// Position is identity: MyId 1 is move speed, 2 chop range, 3 chop interval. Inserting or
// reordering entries would tie existing rows to other upgrades. All three spend the same fragment
// balance, so buying one can make another unaffordable.
const std::vector<FragmentUpgrade> kCharacter{
    {"move speed", &H::ShowYISULevel, &H::ChangeYISULevel, &H::ShowjueseSui, &H::ChangejueseSui, &ItemToJSSJ::NumberToYD,
     SHOWN(yiSu, YiSu, TMPLEVEs), "当前移动速度为", "gt_Fragment_speed"},
    {"chop range", &H::ShowTreeLevel, &H::ChangeTreeLevel, &H::ShowjueseSui, &H::ChangejueseSui, &ItemToJSSJ::NumberToKSFW,
     SHOWN(kanshufanwei, KanShuFanWei, TMPLEVEs), "当前砍树范围为", "gt_Fragment_Range"},
    {"chop interval", &H::ShowKanshuSuDuLevel, &H::ChangeKanshuSuDuLevel, &H::ShowjueseSui, &H::ChangejueseSui,
     &ItemToJSSJ::NumberToKSSD, SHOWN(kanshupinlv, KanShowPINlV, TMPLEVEs), "当前砍树速度为", "gt_Fragment_rate"},
};
// These three share a balance of their own, separate from the character upgrades.
const std::vector<FragmentUpgrade> kBasic{
    {"smoke bomb", &H::ShowYanWuLevel, &H::ChangeYanWuLevel, &H::ShowPjinengSui, &H::ChangePjinengSui,
     &ItemToJSSJ::NumberToYWD, SHOWN(yanwudan, YanWuDan, TimeToPlay), "当前烟雾弹持续时间为", "gt_Props_smoke"},
    {"knife", &H::ShowDaoLevel, &H::ChangeDaoLevel, &H::ShowPjinengSui, &H::ChangePjinengSui, &ItemToJSSJ::NumberToD,
     SHOWN(Dao_D, Dao, TimeToPlay), "当前刀的持续时间为", "gt_Props_knife"},
    {"stick", &H::ShowMuBangLevel, &H::ChangeMuBangLevel, &H::ShowPjinengSui, &H::ChangePjinengSui, &ItemToJSSJ::NumberToBZ,
     SHOWN(mugun, MuGun, TimeToPlay), "当前木棍持续时间为", "gt_Props_stick"},
};
// Two entries only, so a row in this tab may have MyId 1 or 2.
const std::vector<FragmentUpgrade> kAdvanced{
    {"dark cloud", &H::ShowWuYunLevel, &H::ChangeWuYunLevel, &H::ShowGjinengSui, &H::ChangeGjinengSui,
     &ItemToJSSJ::NumberToWY, SHOWN(WuYun, WuYun, TimeToYun), "当前乌云眩晕持续时间为", "gt_senior_lightning"},
    {"bomb", &H::ShowBoolLevel, &H::ChangeBoolLevel, &H::ShowGjinengSui, &H::ChangeGjinengSui, &ItemToJSSJ::NumberToZD,
     SHOWN(zhadan, ZhaDan, TimeToPlay), "当前炸弹的持续时间为", "gt_senior_bomb"},
};
#undef SHOWN

}  // namespace

// --- The rows ---

const std::vector<FragmentUpgrade>& FragmentRow::characterUpgrades() { return kCharacter; }
const std::vector<FragmentUpgrade>& FragmentRow::basicUpgrades() { return kBasic; }
const std::vector<FragmentUpgrade>& FragmentRow::advancedUpgrades() { return kAdvanced; }

// MyId counts from 1: in a list of three, 3 gives index 2, while 0 and 4 give null. The lower
// bound is tested first, so a negative number never reaches the unsigned cast.
const FragmentUpgrade* FragmentRow::upgrade() const {
  const auto& list = upgrades();
  return MyId >= 1 && static_cast<size_t>(MyId) <= list.size() ? &list[static_cast<size_t>(MyId - 1)] : nullptr;
}

void FragmentRow::readFields(const engine::TemplateFields& f) {
  f.read("MyId", MyId);
  // A field the template names wins; otherwise the part is looked up at its usual path below the
  // row. Moving such a part in the hierarchy means changing the path here as well.
  auto obj = [&](engine::ObjectRef& out, const char* name, const char* path) {
    out = f.has(name) ? f.object(name) : gameObject().find(path);
  };
  obj(tmpOneShengJi, "tmpOneShengJi", "GoUp/tmpOneShengJi");
  obj(tmpTwoBuZu, "tmpTwoBuZu", "GoUp/tmpTwoBuZu");
  obj(OneNumber, "OneNumber", "tmpShowHand2/OneNumber");
  obj(TwoNumber, "TwoNumber", "tmpShowHand2/TwoNumber");
  obj(ShowNextOrNow, "ShowNextOrNow", "ShowNextOrNow");
  obj(LV, "LV", "LV");
  obj(tmpTosHOW, "tmpTosHOW", "tmpTosHOW");
  obj(ME, "ME", "ME");
  obj(GoUp, "GoUp", "GoUp");
  obj(HongDian, "HongDian", "GoUp/HongDian");
  obj(tmpShowHand, "tmpShowHand", "tmpShowHand");
  obj(tmpShowHand2, "tmpShowHand2", "tmpShowHand2");
  for (auto [name, out] : {std::pair{"OneToMiaoBian", &OneToMiaoBian}, {"TwoToMiaoBian", &TwoToMiaoBian},
                           {"OneToMiaoBian2", &OneToMiaoBian2}, {"TwoToMiaoBian2", &TwoToMiaoBian2},
                           {"OneToMiaoBian3", &OneToMiaoBian3}, {"TwoToMiaoBian3", &TwoToMiaoBian3}})
    f.read(name, *out);
  tmpMeFather = f.has("tmpMeFather") ? f.component<FragmentTab>("tmpMeFather") : gameObject().getComponentInParent<FragmentTab>();
  // A wrong MyId is reported while the template is read, before the row is ever drawn.
  if (!upgrade()) f.fail("MyId", fmt::format("must name one of the tab's {} upgrades (1 to {})", upgrades().size(), upgrades().size()));
}

void FragmentRow::start() {
  engine::Ref<FragmentRow> self(this);
  if (auto* b = part<engine::Button>(GoUp))
    b->onClick().add([self] {
      if (FragmentRow* me = self.get()) me->ButtonSHows();
    });
}

FragmentRowState FragmentRow::state() const {
  const FragmentUpgrade* u = upgrade();
  return u ? fragmentRowState(*u, &warnedCap_) : FragmentRowState{};
}

void FragmentRow::ShowME() {
  const FragmentUpgrade* u = upgrade();
  FragmentTab* tab = tmpMeFather.get();
  // Everything the drawing depends on is gathered here, and an unchanged set skips the work. A new
  // input to the drawing must be added to Drawn too, or the row will keep showing old contents
  // after it changes.
  const Drawn inputs{u, tab, GameMain::Ins, u ? u->level() : 0, u ? u->fragments() : 0, HuoAllData::ShowDaoJu()};
  if (drawn_ && *drawn_ == inputs) return;
  drawn_ = inputs;
  const FragmentRowState s = state();
  setText(OneNumber, std::to_string(s.fragments));
  // A row at its last level hides the buy button and leaves early. It also clears OK, so it never
  // lights a red dot.
  if (s.capped) {
    setOutline(tmpTosHOW, OneToMiaoBian);
    OK = false;
    show(HongDian, false);
    if (tab) setSprite(ME, tab->tmpMe2);
    setText(ShowNextOrNow, "已满级");
    setText(LV, "LV.MAX");
    show(GoUp, false);
    setColor(tmpShowHand, OneToMiaoBian2);
    setColor(tmpShowHand2, OneToMiaoBian3);
    return;
  }
  setText(LV, "LV." + std::to_string(s.level));
  setText(TwoNumber, "/" + std::to_string(s.cost));
  show(GoUp, true);
  // One flag drives the picture, button, labels, dot and colours, so they cannot disagree.
  const bool ok = s.affordable;
  if (tab) {
    // The pictures belong to the tab and are shared by its rows; a row without a tab keeps the
    // ones it has.
    setSprite(GoUp, ok ? tab->tmpButtonOne : tab->tmpButtonTwo);
    setSprite(ME, ok ? tab->tmpMe1 : tab->tmpMe2);
  }
  setInteractable(GoUp, ok);
  show(tmpOneShengJi, ok);
  show(tmpTwoBuZu, !ok);
  show(HongDian, ok);
  // RedrawRows() reads this right after ShowME() to decide the tab's dot.
  OK = ok;
  setOutline(ShowNextOrNow, ok ? OneToMiaoBian : TwoToMiaoBian);
  setOutline(tmpTosHOW, ok ? OneToMiaoBian : TwoToMiaoBian);
  setColor(tmpShowHand, ok ? OneToMiaoBian2 : TwoToMiaoBian2);
  setColor(tmpShowHand2, ok ? OneToMiaoBian3 : TwoToMiaoBian3);
  // For move speed with a current value of 4 and a next value of 4.2, the lines read "当前移动速度为4"
  // and "升级后增加为4.2".
  setText(ShowNextOrNow, std::string(u->before) + s.current + "\n升级后增加为" + s.next);
}

void FragmentRow::ButtonSHows() {
  const FragmentUpgrade* u = upgrade();
  // The button is live only while the next level can be paid; the purchase checks again all the
  // same, as the save may have changed since the row was drawn.
  if (!u || !hall::buyFragmentUpgrade(*u).bought()) {
    // A refused purchase redraws just this row, and ShowME() does nothing unless the level,
    // fragments or another input has really changed.
    ShowME();
    return;
  }
  FragmentTab* tab = tmpMeFather.get();
  // The whole tab is redrawn, because the fragments just spent also decide whether its other rows
  // can be paid.
  if (tab) tab->ShowMe();
  // The drawer is taken from the HUD's router when there is one, else from the row's own
  // ancestors, so the row also works in a drawer outside the HUD.
  NewUI_SuiPian* panel = nullptr;
  if (NewUI_Start* hud = NewUI_Start::Ins)
    if (NewUi_LaChaung* drawers = hud->tmpFLaChaung.get()) panel = dynamic_cast<NewUI_SuiPian*>(drawers->tmpSuiPian.get());
  if (!panel && tab) panel = tab->panel();
  // Needed here because the drawer is open: the deferred redraw waits for it to close, while this
  // updates the dot at once.
  if (panel) panel->ShowHongDianWai();
}

// --- The tabs ---

void FragmentTab::readFields(const engine::TemplateFields& f) {
  PangelFather = f.has("PangelFather") ? f.object("PangelFather") : &gameObject();
  for (auto [name, out] : {std::pair{"tmpMe1", &tmpMe1}, {"tmpMe2", &tmpMe2}, {"tmpButtonOne", &tmpButtonOne},
                           {"tmpButtonTwo", &tmpButtonTwo}})
    f.read(name, *out);
  // The tab's dot sits on its button in the drawer's upper part, outside the tab, hence the search
  // from the drawer. With neither the field nor a drawer above, the tab simply has no dot.
  if (f.has("HongDian")) {
    HongDian = f.object("HongDian");
  } else if (NewUI_SuiPian* owner = gameObject().getComponentInParent<NewUI_SuiPian>()) {
    HongDian = owner->gameObject().find(std::string("Up/") + tabButton() + "/HongDian");
  }
  // Only direct children count as rows; one nested deeper would be neither drawn nor counted for
  // the dots.
  for (size_t i = 0; i < gameObject().childCount(); ++i)
    if (FragmentRow* row = gameObject().child(i)->getComponent<FragmentRow>()) AllaDD.emplace_back(row);
}

NewUI_SuiPian* FragmentTab::panel() const { return gameObject().getComponentInParent<NewUI_SuiPian>(); }

// Goes through all rows without stopping at the first affordable one, as each must be redrawn. OK
// is read after ShowME(), which sets it; when the drawing is skipped, OK still holds the last
// result, which is valid for the same inputs.
bool FragmentTab::RedrawRows() {
  bool any = false;
  for (const auto& ref : AllaDD)
    if (FragmentRow* row = ref.get()) {
      row->ShowME();
      any = any || row->OK;
    }
  return any;
}

void FragmentTab::ShowMe() {
  gameObject().setActive(true);
  CANsHOWS = RedrawRows();
  show(HongDian, CANsHOWS);
}

void FragmentTab::CloseMe() { gameObject().setActive(false); }

// --- The panel ---

void NewUI_SuiPian::readFields(const engine::TemplateFields& f) {
  auto obj = [&](engine::ObjectRef& out, const char* name, const char* path) {
    out = f.has(name) ? f.object(name) : gameObject().find(path);
  };
  obj(Up, "Up", "Up");
  obj(Down, "Down", "Down");
  obj(ShowMEiMAGE, "ShowMEiMAGE", "ShowMEiMAGE");
  obj(tmpGoBick, "tmpGoBick", "Up/tmpGoBick");
  obj(ShowJuese, "ShowJuese", "Up/ShowJuese");
  obj(ShowJiChuDaoJu, "ShowJiChuDaoJu", "Up/ShowJiChuDaoJu");
  obj(ShowGaoJiDaoJu, "ShowGaoJiDaoJu", "Up/ShowGaoJiDaoJu");
  // The reference names an object, and the tab is the component on it. An object without one
  // leaves the tab null, which the users below check.
  auto tab = [&](engine::Ref<FragmentTab>& out, const char* name, const char* path) {
    engine::GameObject* o = f.has(name) ? f.object(name) : gameObject().find(path);
    out = o ? o->getComponent<FragmentTab>() : nullptr;
  };
  tab(Juese, "Juese", "Down/JueSe");
  tab(JiChu, "JiChu", "Down/JiChu");
  tab(GaoJi, "GaoJi", "Down/GaoJi");
  tmpMyFanger = f.component<NewUi_LaChaung>("tmpMyFanger");
  ShowMeHongDian = f.object("ShowMeHongDian");
  f.read("One", One);
  f.read("Two", Two);
  f.read("ShowHongDianTime", ShowHongDianTime);
}

void NewUI_SuiPian::start() {
  // True means the drawer is closed and the dot may be redrawn; ShowMe() clears it and CloseMe()
  // sets it again.
  CanChangeSuiPian = true;
  // The resting heights must be taken before the first slide, which moves both parts; slide()
  // hands them on as the positions to work from.
  tmpUpY = localY(Up);
  tmpDownY = localY(Down);
  engine::Ref<NewUI_SuiPian> self(this);
  auto bind = [&](const engine::ObjectRef& o, void (NewUI_SuiPian::*fn)()) {
    if (auto* b = part<engine::Button>(o))
      b->onClick().add([self, fn] {
        if (NewUI_SuiPian* me = self.get()) (me->*fn)();
      });
  };
  bind(tmpGoBick, &NewUI_SuiPian::CloseMe);
  bind(ShowJuese, &NewUI_SuiPian::ShowJieSeShow);
  bind(ShowJiChuDaoJu, &NewUI_SuiPian::ShowJiChuShow);
  bind(ShowGaoJiDaoJu, &NewUI_SuiPian::ShowGoJIShow);
  show(ShowMEiMAGE, false);
  // Gives the dot its first state, as no fragment change may have been reported yet.
  dot_->due();
}

void NewUI_SuiPian::awake() {
  engine::Ref<NewUI_SuiPian> self(this);
  // The first function draws the dot, the second tells whether it may be drawn now. Fragment
  // changes with the drawer open therefore wait, and ShowHongDianWai() looks after the dot
  // meanwhile. The emplace precedes the subscription because its handler uses dot_ untested.
  dot_.emplace(
      world(),
      [self] {
        if (NewUI_SuiPian* me = self.get()) {
          me->CanShowHongDian = me->anyPayable();
          show(me->ShowMeHongDian, me->CanShowHongDian);
        }
      },
      [self] {
        NewUI_SuiPian* me = self.get();
        return !me || me->CanChangeSuiPian;
      });
  facts_.add(world().service<SaveDataFacts>().fragmentsChanged, [self] {
    if (NewUI_SuiPian* me = self.get()) me->dot_->due();
  });
}

void NewUI_SuiPian::onDestroy() {
  // Leaving the facts first ensures that no fragment change reaches dot_ after it has been
  // emptied.
  facts_.leaveAll();
  dot_.reset();
}

bool NewUI_SuiPian::IsOpen() const {
  engine::GameObject* up = Up.get();
  return up && up->activeSelf();
}

// Built anew for each use, so it carries the heights start() measured.
hud::parts::DrawerSlide NewUI_SuiPian::slide() const { return {Up, Down, ShowMEiMAGE, tmpUpY, tmpDownY}; }

void NewUI_SuiPian::ShowMe() {
  CanChangeSuiPian = false;
  panels::hallCamera(false);
  engine::Ref<NewUI_SuiPian> self(this);
  // The first tab is chosen when the slide calls back, not at once. The drawer may be gone by
  // then, hence the reference.
  slide().open([self] {
    if (NewUI_SuiPian* me = self.get()) {
      setSprite(me->ShowJuese, me->One);
      me->ShowJieSeShow();
    }
  });
}

void NewUI_SuiPian::CloseMe() {
  CanChangeSuiPian = true;
  slide().close();
}

// The chosen tab is among those closed first, so the order matters: shown earlier, it would be
// hidden again. A null tab still closes the others and marks its button.
void NewUI_SuiPian::select(FragmentTab* tab, engine::GameObject* button) {
  panels::buttonSound(BtnAudioType::Normal);
  for (FragmentTab* t : {GaoJi.get(), Juese.get(), JiChu.get()})
    if (t) t->CloseMe();
  markTabs({&ShowJuese, &ShowJiChuDaoJu, &ShowGaoJiDaoJu}, button, One, Two);
  if (tab) tab->ShowMe();
}

void NewUI_SuiPian::ShowJieSeShow() { select(Juese.get(), ShowJuese.get()); }
void NewUI_SuiPian::ShowJiChuShow() { select(JiChu.get(), ShowJiChuDaoJu.get()); }
void NewUI_SuiPian::ShowGoJIShow() { select(GaoJi.get(), ShowGaoJiDaoJu.get()); }

// Redraws every tab, hidden ones included, and so must not stop at the first hit. anyPayable()
// answers the same question without drawing.
bool NewUI_SuiPian::anyAffordable() {
  bool any = false;
  for (FragmentTab* t : {Juese.get(), GaoJi.get(), JiChu.get()})
    if (t && t->RedrawRows()) any = true;
  return any;
}

// Works from the rows' state alone and changes nothing on screen, which suits the closed drawer.
// It can stop at the first row that can be paid.
bool NewUI_SuiPian::anyPayable() const {
  for (FragmentTab* t : {Juese.get(), GaoJi.get(), JiChu.get()})
    if (t)
      for (const auto& ref : t->AllaDD)
        if (FragmentRow* row = ref.get(); row && row->state().affordable) return true;
  return false;
}

// Called after a purchase; redrawing the rows and deciding the dot in one pass keeps the two in
// agreement.
void NewUI_SuiPian::ShowHongDianWai() {
  CanShowHongDian = anyAffordable();
  show(ShowMeHongDian, CanShowHongDian);
}
