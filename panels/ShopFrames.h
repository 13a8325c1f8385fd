#pragma once
// The shop panel frames: a tap on a shop in the hall opens its frame, which slides in over the
// hall (FacilityPanel) and holds the shop's tabs: fit-out and staff, and on the specialty shop the
// warehouse. Every opening starts on the fit-out tab. The staff and warehouse tabs of an unbuilt
// shop only show "请先装修店铺". The staff preview is removed by the fit-out tab, the warehouse
// tab and the close; the staff page shows or removes it itself.
//
// The ticket-gate hall's frame (`NewUI_JianPiaoTIng`) slides the same way with a single empty tab.
//
// Template fields beyond the panel's: "tmpDianPu" (fit-out page), "tmpDianYuan" (staff page),
// "tmpCangKu" (warehouse; specialty only). The gate frame: "tmpDianPu" (its empty view).
#include "engine/object.h"
#include "panels/FacilityPanel.h"

class ShopFitOutPage;
class ShopStaffPage;
class NewUI_TCangKu;
struct ShopPanelTraits;

class ShopFrame : public FacilityPanel {
 public:
  engine::Ref<ShopFitOutPage> tmpDianPu;
  engine::Ref<ShopStaffPage> tmpDianYuan;
  engine::Ref<NewUI_TCangKu> tmpCangKu;

  const ShopPanelTraits& traits() const { return traits_; }

  // The tabs.
  void DianPuShow();
  void DianYuanShow();
  void CangKuShow();

 protected:
  explicit ShopFrame(const ShopPanelTraits& t) : traits_(t) {}
  void readFields(const engine::TemplateFields& f) override;
  void onSlideIn() override { DianPuShow(); }
  void onClose() override;

 private:
  int shopLevel() const;
  const ShopPanelTraits& traits_;
};

#define PANELS_SHOP_FRAME(Frame, Traits)                 \
  namespace panels {                                     \
  extern const ShopPanelTraits Traits;                   \
  }                                                      \
  class Frame : public ShopFrame {                       \
   public:                                               \
    Frame() : ShopFrame(panels::Traits) {}               \
  };

PANELS_SHOP_FRAME(NewUI_KFC, kKFCPanel)
PANELS_SHOP_FRAME(NewUI_Coffee, kCoffeePanel)
PANELS_SHOP_FRAME(NewUI_CaPu, kChaPuPanel)
PANELS_SHOP_FRAME(NewUI_XiaoMaiDian, kXMDPanel)
PANELS_SHOP_FRAME(NewUI_TeChanDian, kTeChanPanel)

#undef PANELS_SHOP_FRAME

// The ticket-gate hall's frame.
class NewUI_JianPiaoTIng : public FacilityPanel {
 public:
  engine::ObjectRef tmpDianPu;
  void DianPuShow();

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void onSlideIn() override { DianPuShow(); }
};

// The empty content views: the gate frame's tab, the security check's and the ATM's page, the
// ticket hall's page.
class NewUI_JDianPu : public engine::Component {};
class NewUI_ADianPu : public engine::Component {};
class NewUI_GDianPu : public engine::Component {};
