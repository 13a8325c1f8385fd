/*
 * Fills the warehouse's slots from the goods table and pops up a card for the good that is tapped.
 * A refresh hands each live slot a good's ID and a link back to the warehouse, and the slot then
 * locks or opens itself by the mini-game level. A tap sends the ID back through that link, and the
 * card is filled before it scales in. Opening and closing the card share one tween reference,
 * which each of them kills before starting its own scale.
 */
#include "panels/Warehouse.h"

#include "core/HuoAllData.h"
#include "core/config/config_set.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "hall/HallContext.h"
#include "panels/PageParts.h"
#include "panels/PanelServices.h"
#include "panels/ShopFrames.h"

ENGINE_COMPONENT(NewUI_ShowMEsEN);
ENGINE_COMPONENT(NewUI_TCangKu);
ENGINE_COMPONENT(NewUI_ZiLiaoTanChuang);

namespace {
const std::vector<ItemToTCWP>& goods() { return hall::config().tmpShowTeChanWuPian.dataArray; }

// The ID is taken as a 1-based row, so the table must list its goods in ID order from 1 without
// gaps. With 12 rows, 1 gives the first row and 12 the last, while 0 and 13 give null. The pointer
// refers to the table's own row, not to a copy.
const ItemToTCWP* goodById(int id) {
  const auto& rows = goods();
  return id >= 1 && static_cast<size_t>(id) <= rows.size() ? &rows[static_cast<size_t>(id) - 1] : nullptr;
}
}  // namespace

// --- a slot ---

void NewUI_ShowMEsEN::readFields(const engine::TemplateFields& f) { WeiJieSuo = panels::optObject(f, *this, "WeiJieSuo", "Lock"); }

void NewUI_ShowMEsEN::awake() {
  if (engine::Button* b = gameObject().getComponent<engine::Button>())
    b->onClick().add([this] {
      // Both fields are read at the tap, not when the listener is bound, so it follows whatever
      // the last refresh put there. Before the first refresh there is no warehouse to call and a
      // tap does nothing.
      if (NewUI_TCangKu* store = tmpMeFather.get()) store->openCard(MyId);
    });
}

bool NewUI_ShowMEsEN::unlocked() const {
  // Has to come before the level test: a slot with no good has ID 0, which would count as below
  // any positive level.
  if (!goodById(MyId)) return false;
  const int level = HuoAllData::ShowLeves();
  // Strictly below: at level 3 goods 1 and 2 are open and 3 is still locked. Level -1 opens every
  // good.
  return level == -1 || MyId < level;
}

void NewUI_ShowMEsEN::ShowME() {
  CanSHowME = gameObject().getComponent<engine::Button>();
  TMpHnad = gameObject().getComponent<engine::Image>();
  // Locks first and opens afterwards, so the early return below leaves a complete locked state,
  // also for a slot that was open at an earlier refresh.
  if (engine::GameObject* lock = WeiJieSuo.get()) lock->setActive(true);
  if (engine::Button* b = CanSHowME.get()) b->setInteractable(false);
  if (!unlocked()) return;
  if (engine::GameObject* lock = WeiJieSuo.get()) lock->setActive(false);
  if (engine::Button* b = CanSHowME.get()) b->setInteractable(true);
  // Needs no null test, since `unlocked` has already found the good.
  if (engine::Image* i = TMpHnad.get()) i->setSprite(goodById(MyId)->tmpMeImage);
}

// --- the warehouse ---

void NewUI_TCangKu::readFields(const engine::TemplateFields& f) {
  tmpMeFather = f.component<NewUI_TeChanDian>("tmpMeFather");
  TmptoDianPu = panels::need<engine::Button>(f, *this, "TmptoDianPu", "Tabs/ToDianPu");
  TmptoDianYuan = panels::need<engine::Button>(f, *this, "TmptoDianYuan", "Tabs/ToDianYuan");
  // The order of this list decides which good a slot shows: the first slot takes the first row.
  // Without the field, the children of "Slots" are taken in their order, and those that carry no
  // slot component are passed over.
  AllSen.clear();
  if (f.has("AllSen")) {
    for (NewUI_ShowMEsEN* slot : f.components<NewUI_ShowMEsEN>("AllSen")) AllSen.push_back(slot);
  } else if (engine::GameObject* slots = gameObject().find("Slots")) {
    for (engine::GameObject* o : slots->children())
      if (auto* slot = o->getComponent<NewUI_ShowMEsEN>()) AllSen.push_back(slot);
  }
  tmpMeTanChuang = panels::opt<NewUI_ZiLiaoTanChuang>(f, *this, "tmpMeTanChuang", "Card");
  if (!tmpMeTanChuang) f.fail("tmpMeTanChuang", "the warehouse needs its goods card");
}

void NewUI_TCangKu::awake() {
  if (!tmpMeFather) tmpMeFather = gameObject().getComponentInParent<NewUI_TeChanDian>();
  TmptoDianPu->onClick().add([this] {
    if (NewUI_TeChanDian* frame = tmpMeFather.get()) frame->DianPuShow();
  });
  TmptoDianYuan->onClick().add([this] {
    if (NewUI_TeChanDian* frame = tmpMeFather.get()) frame->DianYuanShow();
  });
}

void NewUI_TCangKu::ShowME() {
  const auto& rows = goods();
  for (size_t i = 0; i < AllSen.size(); ++i) {
    NewUI_ShowMEsEN* slot = AllSen[i].get();
    if (!slot) continue;
    // A slot past the table's last good has no good to show and stays locked.
    slot->MyId = i < rows.size() ? rows[i].ID : 0;
    // ID and link are set before the slot's own refresh, which chooses lock and picture by the ID.
    slot->tmpMeFather = this;
    slot->ShowME();
  }
}

void NewUI_TCangKu::openCard(int goodId) {
  const ItemToTCWP* good = goodById(goodId);
  NewUI_ZiLiaoTanChuang* card = tmpMeTanChuang.get();
  if (!good || !card) return;
  card->LoadMe(*good);
  card->CanGetOut();
}

// --- the goods card ---

void NewUI_ZiLiaoTanChuang::readFields(const engine::TemplateFields& f) {
  MePanel = panels::optObject(f, *this, "MePanel", "MePanel");
  MEShow = panels::optObject(f, *this, "MEShow", "MEShow");
  GoBick = panels::need<engine::Button>(f, *this, "GoBick", "MEShow/GoBick");
  Hand = panels::need<engine::Image>(f, *this, "Hand", "MEShow/Hand");
  Name = panels::need<engine::Text>(f, *this, "Name", "MEShow/Name");
  Home = panels::need<engine::Text>(f, *this, "Home", "MEShow/Home");
  Excel = panels::need<engine::Text>(f, *this, "Excel", "MEShow/Excel");
  if (!MEShow) f.fail("MEShow", "the goods card needs the card that pops");
}

void NewUI_ZiLiaoTanChuang::awake() {
  GoBick->onClick().add([this] {
    panels::buttonSound(VURovev::Common::BtnAudioType::Close);
    GetDown();
  });
}

void NewUI_ZiLiaoTanChuang::LoadMe(const ItemToTCWP& tmpMeDATA) {
  Hand->setSprite(tmpMeDATA.tmpMeImage);
  Name->setText(tmpMeDATA.Name);
  for (const ItemGKYangCHneg& city : hall::config().tmpShowGKYangCheng.dataArray)
    if (city.CityID == tmpMeDATA.CityID) Home->setText(city.CityName);
  Excel->setText(tmpMeDATA.Describe);
}

void NewUI_ZiLiaoTanChuang::CanGetOut() {
  engine::GameObject* card = MEShow.get();
  if (!card) return engine::log::missing(gameObject(), "the card, child \"MEShow\"", "the card does not come out");
  pop_.kill();
  // Set at once, ahead of the tween, so that the card does not appear at its old size when it is
  // activated below.
  card->transform().setLocalScale({0, 0, 0});
  if (engine::GameObject* back = MePanel.get()) back->setActive(true);
  pop_ = engine::tween::scale(*card, engine::Vec3{0, 0, 0}, 0.01f);
  card->setActive(true);
  // The second scale starts from the first one's completion and takes its place in `pop_`, so a
  // later kill reaches whichever stage is running. The back button comes on only at full size.
  pop_.onComplete([this] {
    if (engine::GameObject* c = MEShow.get())
      pop_ = engine::tween::scale(*c, engine::Vec3{1, 1, 1}, 0.75f).onComplete([this] { GoBick->setInteractable(true); });
  });
}

void NewUI_ZiLiaoTanChuang::GetDown() {
  engine::GameObject* card = MEShow.get();
  if (!card) return engine::log::missing(gameObject(), "the card, child \"MEShow\"", "the card does not go down");
  pop_.kill();
  // Dimmer and card stay active until the scale has ended; hiding them earlier would cut the
  // shrinking short.
  pop_ = engine::tween::scale(*card, engine::Vec3{0, 0, 0}, 0.75f).onComplete([this] {
    GoBick->setInteractable(false);
    if (engine::GameObject* back = MePanel.get()) back->setActive(false);
    if (engine::GameObject* c = MEShow.get()) c->setActive(false);
  });
}
