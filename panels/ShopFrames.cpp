/*
 * Moves a shop panel between its fit-out, staff and warehouse tabs, and closes it. Each tab
 * handler plays the click, refreshes the page it is about to show and hides the sibling pages. The
 * staff and warehouse handlers first ask the hall for the shop's level, so a shop built while the
 * frame is open is let through at the next press. Page references may be unset, and setShown skips
 * those, which lets frames without a warehouse run the same code.
 */
#include "panels/ShopFrames.h"

#include "core/HuoAllData.h"
#include "engine/component_registry.h"
#include "engine/template.h"
#include "engine/ui/button.h"
#include "hall/Shops.h"
#include "panels/PageParts.h"
#include "panels/PanelServices.h"
#include "panels/ShopPages.h"
#include "panels/Warehouse.h"

using VURovev::Common::BtnAudioType;

ENGINE_COMPONENT(NewUI_KFC);
ENGINE_COMPONENT(NewUI_Coffee);
ENGINE_COMPONENT(NewUI_CaPu);
ENGINE_COMPONENT(NewUI_XiaoMaiDian);
ENGINE_COMPONENT(NewUI_TeChanDian);
ENGINE_COMPONENT(NewUI_JianPiaoTIng);
ENGINE_COMPONENT(NewUI_JDianPu);
ENGINE_COMPONENT(NewUI_ADianPu);
ENGINE_COMPONENT(NewUI_GDianPu);

namespace {
constexpr const char* kBuildFirst = "请先装修店铺";

void setShown(engine::Component* c, bool shown) {
  if (c) c->gameObject().setActive(shown);
}
}  // namespace

void ShopFrame::readFields(const engine::TemplateFields& f) {
  FacilityPanel::readFields(f);
  tmpDianPu = panels::opt<ShopFitOutPage>(f, *this, "tmpDianPu", "Panel/DianPu");
  tmpDianYuan = panels::opt<ShopStaffPage>(f, *this, "tmpDianYuan", "Panel/DianYuan");
  tmpCangKu = panels::opt<NewUI_TCangKu>(f, *this, "tmpCangKu", "Panel/CangKu");
  if (!tmpDianPu) f.fail("tmpDianPu", "a shop frame needs its fit-out page");
  if (!tmpDianYuan) f.fail("tmpDianYuan", "a shop frame needs its staff page");
  if (traits_.specialty && !tmpCangKu) f.fail("tmpCangKu", "the specialty frame needs its warehouse");
}

// A kind the hall has no traits for counts as level 0, so it is refused like an unbuilt shop.
int ShopFrame::shopLevel() const {
  const ShopTraits* h = hall::shopTraits(traits_.kind);
  return h ? h->level() : 0;
}

// Closing from the staff tab before the first hire would otherwise leave the model standing on the
// stage.
void ShopFrame::onClose() { panels::closePreview(); }

void ShopFrame::DianPuShow() {
  panels::buttonSound(BtnAudioType::Normal);
  if (ShopFitOutPage* page = tmpDianPu.get()) {
    // The pictures are set from the saved level first, because ShowME returns early when the
    // shop's data is missing.
    page->StartHand(shopLevel());
    page->gameObject().setActive(true);
    page->ShowME();
  }
  setShown(tmpDianYuan.get(), false);
  setShown(tmpCangKu.get(), false);
  panels::closePreview();
}

void ShopFrame::DianYuanShow() {
  panels::buttonSound(BtnAudioType::Normal);
  if (shopLevel() <= 0) {
    panels::toast(kBuildFirst);
    // Leaves before anything is hidden, so the tab that was showing stays up.
    return;
  }
  ShopStaffPage* staff = tmpDianYuan.get();
  if (traits_.snack && HuoAllData::ShowXinShou(6) == 0 && staff && staff->CanBuy)
    panels::aimTutorialMask(6, staff->CanBuy->gameObject());
  setShown(tmpDianPu.get(), false);
  if (staff) {
    staff->ShowME();
    staff->gameObject().setActive(true);
  }
  setShown(tmpCangKu.get(), false);
}

void ShopFrame::CangKuShow() {
  panels::buttonSound(BtnAudioType::Normal);
  if (shopLevel() <= 0) {
    panels::toast(kBuildFirst);
  } else {
    setShown(tmpDianPu.get(), false);
    if (NewUI_TCangKu* store = tmpCangKu.get()) store->ShowME();
    setShown(tmpDianYuan.get(), false);
    setShown(tmpCangKu.get(), true);
  }
  panels::closePreview();
}

void NewUI_JianPiaoTIng::readFields(const engine::TemplateFields& f) {
  FacilityPanel::readFields(f);
  tmpDianPu = panels::optObject(f, *this, "tmpDianPu", "Panel/View");
}

void NewUI_JianPiaoTIng::DianPuShow() {
  panels::buttonSound(BtnAudioType::Normal);
  if (engine::GameObject* tab = tmpDianPu.get()) tab->setActive(true);
}
