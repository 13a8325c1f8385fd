/*
 * Runs the skin shop: tabs for trains, characters and weapons, the slots inside them and the page
 * that holds them. The functions in namespace skins turn a kind and an id into saved data, prices
 * and previews, so tabs and slots share one code path. A slot enters itself in its tab's map when
 * it first draws, and a click on it stores its id in the tab's IDPlayer. The gold and
 * advertisement buttons act on that id, where 0 means nothing is picked. Both ways of getting a
 * skin mark it owned, select it and redraw the tab.
 */
#include "minigame/SkinScreens.h"

#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "core/RewardedAdGate.h"
#include "core/UICanGoShowGuangGao.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "minigame/SkinStage.h"

ENGINE_COMPONENT(UIPiFuJuSe);
ENGINE_COMPONENT(UIPiFuHuoChe);
ENGINE_COMPONENT(UIPiFuDaoJu);
ENGINE_COMPONENT(UIButtonCanShow);
ENGINE_COMPONENT(UIPiFUShow);

namespace {

void toast(const char* text) {
  if (UICanGoShowGuangGao::ins) UICanGoShowGuangGao::ins->CanGoShow(text);
}

const PiFuConfig* skinAsset() { return GameMain::Ins ? &GameMain::Ins->tmpPiFuConfig : nullptr; }

// Ids start at 1 while rows start at 0: id 1 reads rows[0]. With five rows, ids 0 and 6 both give
// null, which callers treat as a skin that does not exist.
template <class Row>
const Row* row(const std::vector<Row>& rows, int id) {
  if (id < 1 || static_cast<size_t>(id) > rows.size()) return nullptr;
  return &rows[static_cast<size_t>(id - 1)];
}

// The locked and owned pictures of a skin; empty when the asset has no such row.
std::pair<std::string, std::string> pictures(int kind, int id) {
  const PiFuConfig* c = skinAsset();
  if (!c) return {};
  switch (kind) {
    case skins::kTrain:
      if (auto* r = row(c->TrainFbx, id)) return {r->TrainHan, r->TrainSprite};
      break;
    case skins::kCharacter:
      if (auto* r = row(c->PlayerFbx, id)) return {r->PlayerHan, r->PlayerSprite};
      break;
    case skins::kWeapon:
      if (auto* r = row(c->WuQiFbx, id)) return {r->WuQiHan, r->WuQiSprite};
      break;
  }
  return {};
}

const char* adKey(int kind) {
  switch (kind) {
    case skins::kTrain: return "train";
    case skins::kCharacter: return "role";
    default: return "arms";
  }
}

// Relies on kTrain being the lowest kind and kWeapon the highest; a kind added outside that range
// would be refused by CanFen.
bool validKind(int kind) { return kind >= skins::kTrain && kind <= skins::kWeapon; }

void setShown(const engine::ObjectRef& o, bool shown) {
  if (engine::GameObject* g = o.get()) g->setActive(shown);
}

// A missing object or Button is passed over quietly, so a page works without that control.
// Handlers add up, so wiring belongs in start, which runs once.
void onClick(const engine::ObjectRef& o, std::function<void()> fn) {
  if (engine::GameObject* g = o.get())
    if (auto* b = g->getComponent<engine::Button>()) b->onClick().add(std::move(fn));
}

}  // namespace

// --- Saved skins by kind ---

namespace skins {

// A saved value of 1 means owned; anything else, or an unknown kind, does not.
bool owned(int kind, int id) {
  switch (kind) {
    case kTrain: return HuoAllData::ShowTarin(id) == 1;
    case kCharacter: return HuoAllData::ShowPlayer(id) == 1;
    case kWeapon: return HuoAllData::ShowWuqi(id) == 1;
  }
  return false;
}

void setOwned(int kind, int id) {
  switch (kind) {
    case kTrain: HuoAllData::ChangeShowTarin(id); break;
    case kCharacter: HuoAllData::ChangeShowPlayer(id); break;
    case kWeapon: HuoAllData::ChangeShowWuQi(id); break;
  }
}

int selected(int kind) {
  switch (kind) {
    case kTrain: return HuoAllData::ShowTrainID();
    case kCharacter: return HuoAllData::ShowPlayerID();
    case kWeapon: return HuoAllData::ShowWuQIID();
  }
  // Matches no real skin, since ids start at 1.
  return -1;
}

void select(int kind, int id) {
  switch (kind) {
    case kTrain: HuoAllData::ChangeTarinID(id); break;
    case kCharacter: HuoAllData::ChangePlayerID(id); break;
    case kWeapon: HuoAllData::ChangeWuQIID(id); break;
  }
}

// Returns -1 when the asset or the row is missing, which keeps "no such skin" apart from a price
// of 0. Callers test for a negative value.
int price(int kind, int id) {
  const PiFuConfig* c = skinAsset();
  if (!c) return -1;
  switch (kind) {
    case kTrain:
      if (auto* r = row(c->TrainFbx, id)) return r->TrainMoney;
      break;
    case kCharacter:
      if (auto* r = row(c->PlayerFbx, id)) return r->PlayerMoney;
      break;
    case kWeapon:
      if (auto* r = row(c->WuQiFbx, id)) return r->WuQiMoney;
      break;
  }
  return -1;
}

// Changes just the model on the stage. The saved selection stays as it is, so a skin can be looked
// at before it is owned.
void preview(int kind, int id) {
  LoadShowPeople* stage = LoadShowPeople::ins;
  if (!stage) return engine::log::missing("skin screen", "the skin stage (LoadShowPeople)", "nothing is previewed");
  switch (kind) {
    case kTrain: stage->LoadOnChangeTrain(id); break;
    case kCharacter: stage->LoadOnChangePeoPLe(id); break;
    case kWeapon: stage->LoadOnChangeWuQi(id); break;
  }
}

// Ownership is checked first, so a skin already held is not charged again. Gold, ownership and
// selection change only after every check has passed, which means a refused purchase alters
// nothing.
hall::Purchase buy(int kind, int id) {
  hall::Purchase p;
  if (owned(kind, id)) {
    p.outcome = hall::Outcome::AtCap;
    return p;
  }
  const int cost = price(kind, id);
  if (cost < 0) return p;  // no such skin in the asset
  // Having exactly the price is enough: 300 gold buys a skin that costs 300, while 299 gives
  // TooPoor.
  if (HuoAllData::ShowGard() < cost) {
    p.outcome = hall::Outcome::TooPoor;
    return p;
  }
  // Takes a difference, not a new total, hence the minus sign.
  HuoAllData::ChangeGard(-cost, false);
  setOwned(kind, id);
  select(kind, id);
  p.gold = cost;
  p.outcome = hall::Outcome::Bought;
  return p;
}

}  // namespace skins

// --- A tab ---

void UIPiFuTab::readFields(const engine::TemplateFields& f) {
  tmpMyFather = f.object("tmpMyFather");
  // The names in switch1_, image1_ and adButton_ are members, so tabs can differ in these fields
  // while sharing the rest of the layout.
  switchButton1 = f.object(switch1_);
  switchButton2 = f.object("DaoJu");
  switchImage1 = f.object(image1_);
  switchImage2 = f.object("tmpDaoJuI");
  OneToGetMoney = f.object("OneToGetMoney");
  if (engine::GameObject* t = f.object("OneTosHOWtEXT")) OneTosHOWtEXT = t->getComponent<engine::Text>();
  TwoButtonGuangGao = f.object(adButton_);
}

void UIPiFuTab::awake() { slots.clear(); }

void UIPiFuTab::start() {
  setText(skins::kOwnedText, skins::kOwnedFontSize);
  onClick(switchButton1, [this] { switchTab(1); });
  onClick(switchButton2, [this] { switchTab(2); });
  onClick(OneToGetMoney, [this] { CanGetPlayerPiFu(); });
  onClick(TwoButtonGuangGao, [this] { CanShowGuangGao(); });
}

void UIPiFuTab::setText(const std::string& text, int size) {
  if (engine::Text* t = OneTosHOWtEXT.get()) {
    t->setText(text);
    t->setFontSize(size);
  }
}

// Called on the tab being switched to. Forgetting the earlier pick keeps the gold and
// advertisement buttons idle until a slot is clicked again.
void UIPiFuTab::showButton() {
  IDPlayer = 0;
  setText(skins::kOwnedText, skins::kOwnedFontSize);
}

void UIPiFuTab::CanShowNeWsButton() {
  for (auto& [id, slot] : slots)
    if (UIButtonCanShow* s = slot.get()) s->CanFen(kind_);
}

void UIPiFuTab::switchTab(int which) {
  int target = which == 1 ? target1_ : target2_;
  if (LoadShowPeople* stage = LoadShowPeople::ins) {
    // The stage shows the target kind's saved selection, so a skin that was merely previewed does
    // not linger.
    skins::preview(target, skins::selected(target));
    stage->ShowChangJing(target);
  }
  if (ShowCamera::ins) ShowCamera::ins->ChangeTmpMe(target);
  setShown(switchImage1, which == 1);
  setShown(switchImage2, which == 2);
  gameObject().setActive(false);
  // The object just shown also carries the target's tab component, if it has one.
  engine::GameObject* targetRoot = (which == 1 ? switchImage1 : switchImage2).get();
  UIPiFuTab* targetTab = targetRoot ? targetRoot->getComponent<UIPiFuTab>() : nullptr;
  if (targetTab) targetTab->showButton();
  int& uses = which == 1 ? tmpQs : tmpQs2;
  if (uses == 0) {
    uses = 1;  // the target's slots draw themselves when first shown
  } else {
    // A slot's start runs once, so from the second visit on the slots have to be redrawn from the
    // save, where the selection may have changed. tmpQs and tmpQs2 count the visits for each of
    // the two buttons.
    if (targetTab) targetTab->CanShowNeWsButton();
    ++uses;
  }
}

// Gives the skin without taking gold. The redraw goes by IDPlayer, not by id, so the two must
// already be equal when this is called.
void UIPiFuTab::grant(int id) {
  skins::setOwned(kind_, id);
  skins::select(kind_, id);
  ownedRedraw();
}

// Ticks the slot matching IDPlayer and unticks the others without reading the save, so it is meant
// for the moment right after that skin was obtained and selected.
void UIPiFuTab::ownedRedraw() {
  for (auto& [id, slot] : slots) {
    UIButtonCanShow* s = slot.get();
    if (!s) continue;
    if (id == IDPlayer) {
      s->setCheckShown(true);
      s->showPicture(true);
    } else {
      s->setCheckShown(false);
    }
  }
  setText(skins::kOwnedText, skins::kOwnedFontSize);
}

void UIPiFuTab::CanGetPlayerPiFu() {
  if (IDPlayer == 0) return;
  switch (skins::buy(kind_, IDPlayer).outcome) {
    case hall::Outcome::Bought: ownedRedraw(); return;
    case hall::Outcome::AtCap: toast("已拥有"); return;
    case hall::Outcome::TooPoor: toast("金币不足"); return;
    case hall::Outcome::Locked: return;  // no such skin in the asset
  }
}

void UIPiFuTab::CanShowGuangGao() {
  if (IDPlayer == 0) return;
  // Owned skins and ids without a row are turned away before the request, so no advertisement
  // plays without a skin to give.
  if (skins::owned(kind_, IDPlayer)) {
    toast("已拥有");
    return;
  }
  if (skins::price(kind_, IDPlayer) < 0) return;
  // The skin is the one picked when the advertisement was asked for, whatever the tab shows
  // when it pays out.
  int id = IDPlayer;
  RewardedAdRequest request;
  request.featureKey = adKey(kind_);
  request.featureValue = std::to_string(id);
  request.reportButtonClick = false;
  request.noNetworkToast = true;
  engine::Ref<UIPiFuTab> self = this;
  RequestRewardedAd(request, [self, id] {
    UIPiFuTab* tab = self.get();
    if (!tab) return;  // the page closed while the ad played
    // The player may have picked another slot meanwhile. If the advertisement was asked for with
    // skin 3 and slot 5 is now picked, this goes back to 3, so the tick lands on the skin that was
    // granted.
    tab->IDPlayer = id;
    tab->grant(id);
  });
}

// --- A slot ---

void UIButtonCanShow::readFields(const engine::TemplateFields& f) {
  f.read("MyFatherID", MyFatherID);
  f.read("MyID", MyID);
  tmpMeFather = f.object("tmpMeFather");
  ShowME = f.object("ShowME");
  tmpCanShowsHand = f.object("tmpCanShowsHand");
  CanSHowDuiGou = f.object("CanSHowDuiGou");
}

void UIButtonCanShow::start() {
  // The first draw also registers the slot with its tab, which later redraws and clicks on other
  // slots depend on.
  CanFen(MyFatherID);
  onClick(ShowME, [this] { CanShowsButton(); });
}

UIPiFuTab* UIButtonCanShow::tab() const {
  engine::GameObject* o = tmpMeFather.get();
  return o ? o->getComponent<UIPiFuTab>() : nullptr;
}

void UIButtonCanShow::showPicture(bool owned) {
  auto [locked, own] = pictures(MyFatherID, MyID);
  if (engine::GameObject* o = tmpCanShowsHand.get())
    if (auto* image = o->getComponent<engine::Image>()) image->setSprite(owned ? own : locked);
}

void UIButtonCanShow::setButtonShown(bool shown) { setShown(ShowME, shown); }
void UIButtonCanShow::setCheckShown(bool shown) { setShown(CanSHowDuiGou, shown); }

void UIButtonCanShow::CanFen(int myIDs) {
  if (!validKind(myIDs)) return;
  UIPiFuTab* t = tab();
  // The first slot with a given MyID keeps its place in the map; a second one with the same id
  // would not be redrawn by the tab.
  if (t && !t->slots.count(MyID)) t->slots[MyID] = this;
  if (skins::owned(myIDs, MyID)) {
    showPicture(true);
  } else {
    setCheckShown(false);
    showPicture(false);
  }
  // The selected slot gets the tick and loses its button, while the others keep theirs so that
  // they can be picked.
  bool chosen = skins::selected(myIDs) == MyID;
  setCheckShown(chosen);
  setButtonShown(!chosen);
}

void UIButtonCanShow::CanShowsButton() {
  UIPiFuTab* t = tab();
  if (!t)
    return engine::log::missing(gameObject(), "its tab (UIPiFuTab, field tmpMeFather)", "the button does nothing");
  // Resets the other slots first, so that a single slot looks picked, whatever was clicked before.
  for (auto& [id, slot] : t->slots) {
    UIButtonCanShow* s = slot.get();
    if (!s || s == this) continue;
    s->setButtonShown(true);
    s->setCheckShown(false);
  }
  setButtonShown(false);
  t->IDPlayer = MyID;
  // An owned skin is selected and saved by this click. One not yet owned shows its price and
  // preview, and the saved selection stays until it is obtained.
  if (skins::owned(MyFatherID, MyID)) {
    setCheckShown(true);
    t->setText(skins::kOwnedText, skins::kOwnedFontSize);
    skins::select(MyFatherID, MyID);
  } else {
    // A skin without a row has price -1, which is shown as 0.
    t->setText(std::to_string(std::max(0, skins::price(MyFatherID, MyID))), skins::kPriceFontSize);
  }
  skins::preview(MyFatherID, MyID);
}

// --- The shop's root ---

void UIPiFUShow::readFields(const engine::TemplateFields& f) {
  tmpOne = f.object("tmpOne");
  Juse = f.object("Juse");
  hUOChe = f.object("hUOChe");
  daoju = f.object("daoju");
  if (auto* o = f.object("tmpDoaJu")) tmpDoaJu = o->getComponent<UIPiFuDaoJu>();
  if (auto* o = f.object("tmpHuocHE")) tmpHuocHE = o->getComponent<UIPiFuHuoChe>();
  if (auto* o = f.object("TMPjUsE")) TMPjUsE = o->getComponent<UIPiFuJuSe>();
}

void UIPiFUShow::start() { onClick(tmpOne, [this] { CanBIck(); }); }

void UIPiFUShow::CanBIck() {
  if (ShowCamera::ins) {
    ShowCamera::ins->CanShowCamera(false);
    ShowCamera::ins->ChangeTmpMe(2);
  }
  if (engine::GameObject* j = Juse.get()) {
    j->setActive(true);
    // The Juse page is left active but shrunk to nothing, so it stays out of sight until its scale
    // is set again. The two other pages are switched off, which makes Juse the page found on the
    // next opening.
    j->transform().setLocalScale({0, 0, 0});
  }
  setShown(hUOChe, false);
  setShown(daoju, false);
  gameObject().setActive(false);
}
