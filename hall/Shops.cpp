/*
 * Binds the five shops to the shared room code. Each shop gets one constant traits record whose
 * function pointers lead to its own save data, config tables and clerk templates, and a lookup by
 * kind or by name hands that record out. The specialty warehouse functions work out capacity,
 * stock and price afresh from the saved level and counts at each call, so nothing here has to be
 * refreshed after an upgrade. Storing goods relies on the capacity and stock functions to find the
 * room left.
 */
#include "hall/Shops.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>

#include "core/HuoAllData.h"
#include "core/config/config_set.h"
#include "core/config/lookups.h"
#include "engine/component_registry.h"
#include "hall/HallContext.h"

// Each pointer is set when its room awakes and is null before that. On destruction a room clears
// it only if it still points to itself, so an old room going away does not wipe the pointer of its
// replacement.
RoomToKFCmain* RoomToKFCmain::ins = nullptr;
RoomToCoffeeMain* RoomToCoffeeMain::ins = nullptr;
RoomToTeChanMain* RoomToTeChanMain::ins = nullptr;
RoomToChaPumain* RoomToChaPumain::ins = nullptr;
RoomToXiaoMaiDian* RoomToXiaoMaiDian::ins = nullptr;

ENGINE_COMPONENT(RoomToKFCmain);
ENGINE_COMPONENT(KFCAllData);
ENGINE_COMPONENT(KFCDian);
ENGINE_COMPONENT(KFCGoBuy);
ENGINE_COMPONENT(RoomToCoffeeMain);
ENGINE_COMPONENT(CoffeeAllData);
ENGINE_COMPONENT(CoffeeDian);
ENGINE_COMPONENT(CoffeeGoBuy);
ENGINE_COMPONENT(RoomToTeChanMain);
ENGINE_COMPONENT(TeChanAllData);
ENGINE_COMPONENT(TeChanDian);
ENGINE_COMPONENT(TeChanGoBuy);
ENGINE_COMPONENT(RoomToChaPumain);
ENGINE_COMPONENT(ChaPuAllData);
ENGINE_COMPONENT(ChaPuDian);
ENGINE_COMPONENT(ChaPuGoBuy);
ENGINE_COMPONENT(RoomToXiaoMaiDian);
ENGINE_COMPONENT(XMDAllData);
ENGINE_COMPONENT(XMDDian);
ENGINE_COMPONENT(XMDGoBuy);
ENGINE_COMPONENT(ShowNumberToRoom);
ENGINE_COMPONENT(DigitSprite);

namespace hall {

namespace {

using config::ConfigSet;

// The table is a template argument, so each instantiation is a plain function that fits the
// shopRow pointer in ShopTraits. The row is copied out; when no row carries the level, out keeps
// its previous contents and the caller must go by the result.
template <auto Table>
bool shopRowOf(const ConfigSet& c, int level, ShopRow& out) {
  const ShopRow* r = config::facilityRow((c.*Table).dataArray, level);
  if (r) out = *r;
  return r != nullptr;
}

// The specialty shop's row carries no price of its own (its goods do).
bool teChanRow(const ConfigSet& c, int level, ShopRow& out) {
  const ItemToTC* r = config::facilityRow(c.tmpShowTeChanDian.dataArray, level);
  if (!r) return false;
  // Reset first, so that fields the specialty row does not supply hold their defaults instead of
  // values left from the caller's previous row.
  out = ShopRow{};
  out.Level = r->Level;
  out.Decorate = r->Decorate;
  out.DecorateTime = r->DecorateTime;
  out.Gold = r->Gold;
  out.Wood = r->Wood;
  out.Ticket = r->Ticket;
  out.path = r->path;
  out.figure = r->figure;
  out.output = r->output;
  out.Diamond = r->Diamond;
  out.tmpAllNumber = r->tmpAllNumber;
  return true;
}

// Hands out a pointer into the config's own array, not a copy, so it must not outlive that array's
// contents.
template <auto Table>
const StaffRow* staffRowOf(const ConfigSet& c, int level) {
  return config::facilityRow((c.*Table).dataArray, level);
}

template <auto Field>
const std::vector<std::string>& clerksOf(const AllPeoPleConfig& p) {
  return p.*Field;
}

}  // namespace

// The initializers are positional and must follow the field order of ShopTraits. Neighbours such
// as level and staffLevel, or raise and raiseStaff, share a type, so swapping them would still
// compile. Rooms keep a reference to their record, which is why these are namespace constants.
const ShopTraits kKFCTraits{
    "KFC", AllRoomToBuy::RoomToKFCmain, 1, ArrivalCode::FastFoodQueue, ArrivalCode::FastFoodCounter, ArrivalCode::FastFoodExit, AllDFianji::KFC, ShopTraits::CounterMoves::None, 3, false, false,
    &HuoAllData::ShowKFCLevel, &HuoAllData::ShowKFCPeoLevel, &HuoAllData::ChangeKFCLevel,
    &HuoAllData::ChangeKFCPeoLevel, &HuoAllData::ShowKFCADDLevel, &HuoAllData::ChangeKFCADDLevel,
    &HuoAllData::ShowKFCPeoADDLevel, &HuoAllData::ChangeKFCPeoADDLevel, &shopRowOf<&ConfigSet::tmpShowKFC>,
    &staffRowOf<&ConfigSet::tmpShowKFCPeo>, &clerksOf<&AllPeoPleConfig::tmpALLNpcTokfc>, "gt_Lobby_food"};

const ShopTraits kCoffeeTraits{
    "Coffee", AllRoomToBuy::RoomToCoffeeMain, 2, ArrivalCode::CoffeeQueue, ArrivalCode::CoffeeCounter, ArrivalCode::CoffeeExit, AllDFianji::星巴克, ShopTraits::CounterMoves::Coffee, 1,
    false, false, &HuoAllData::ShowCoffeeLevel, &HuoAllData::ShowCoffeePeoLevel, &HuoAllData::ChangeCoffeeLevel,
    &HuoAllData::ChangeCoffeePeoLevel, &HuoAllData::ShowCoffeeADDLevel, &HuoAllData::ChangeCoffeeADDLevel,
    &HuoAllData::ShowCofffeePeoADDLevel, &HuoAllData::ChangeCofffeePeoADDLevel,
    &shopRowOf<&ConfigSet::tmpShowCoffee>, &staffRowOf<&ConfigSet::tmpShowCoffeePeo>,
    &clerksOf<&AllPeoPleConfig::tmpALLNpcToCoffee>, "gt_Lobby_coffee"};

// The one record with the specialty flag set, and the one that needs a row function of its own,
// because its table has a different row type.
const ShopTraits kTeChanTraits{
    "TeChan", AllRoomToBuy::RoomToTeChanDian, 3, ArrivalCode::SpecialtyQueue, ArrivalCode::SpecialtyCounter, ArrivalCode::SpecialtyExit, AllDFianji::特产, ShopTraits::CounterMoves::PerTier, 0,
    true, false, &HuoAllData::ShowTeChanDianLevel, &HuoAllData::ShowTeChanDianPeoLevel,
    &HuoAllData::ChangeTeChanDianLevel, &HuoAllData::ChangeTeChanDianPeoLevel, &HuoAllData::ShowTeChanDianADDLevel,
    &HuoAllData::ChangeTeChanDianADDLevel, &HuoAllData::ShowTeChanDianPeoADDLevel,
    &HuoAllData::ChangeTeChanDianPeoADDLevel, &teChanRow, &staffRowOf<&ConfigSet::tmpShowTeChanDianPeo>,
    &clerksOf<&AllPeoPleConfig::tmpTeChanDianDianYuan>, "gt_Lobby_specialty"};

const ShopTraits kChaPuTraits{
    "ChaPu", AllRoomToBuy::RoomToChaPuMain, 4, ArrivalCode::TeaQueue, ArrivalCode::TeaCounter, ArrivalCode::TeaExit, AllDFianji::茶铺, ShopTraits::CounterMoves::None, 0, false,
    false, &HuoAllData::ShowChaPuLevel, &HuoAllData::ShowChaPuPeoLevel, &HuoAllData::ChangeChaPuLevel,
    &HuoAllData::ChangeChaPuPeoLevel, &HuoAllData::ShowChaPuADDLevel, &HuoAllData::ChangeChaPuADDLevel,
    &HuoAllData::ShowChaPuPeoADDLevel, &HuoAllData::ChangeChaPuPeoADDLevel, &shopRowOf<&ConfigSet::tmpShowCp>,
    &staffRowOf<&ConfigSet::tmpShowCPPeo>, &clerksOf<&AllPeoPleConfig::tmpChaPuDianYuan>, "gt_Lobby_tea"};

// The one record with the snack flag set; it shares the counter position per tier with the
// specialty shop.
const ShopTraits kXMDTraits{
    "XiaoMaiDian", AllRoomToBuy::RoomToXiaoMaiDian, 5, ArrivalCode::SnackQueue, ArrivalCode::SnackCounter, ArrivalCode::SnackExit, AllDFianji::小卖店,
    ShopTraits::CounterMoves::PerTier, 0, false, true, &HuoAllData::ShowXMDPuLevel, &HuoAllData::ShowXMDPeoLevel,
    &HuoAllData::ChangeXMDLevel, &HuoAllData::ChangeXMDPeoLevel, &HuoAllData::ShowXMDADDLevel,
    &HuoAllData::ChangeXMDADDLevel, &HuoAllData::ShowXMDPeoADDLevel, &HuoAllData::ChangeXMDPeoADDLevel,
    &shopRowOf<&ConfigSet::tmpShowXiaoMaiDian>, &staffRowOf<&ConfigSet::tmpShowXiaoMaiDianPeo>,
    &clerksOf<&AllPeoPleConfig::tmpXmdDianYuan>, "gt_Lobby_supermarket"};

// A further shop needs an entry both in this switch and in the list of shopTraitsByName.
const ShopTraits* shopTraits(AllRoomToBuy kind) {
  switch (kind) {
    case AllRoomToBuy::RoomToKFCmain: return &kKFCTraits;
    case AllRoomToBuy::RoomToCoffeeMain: return &kCoffeeTraits;
    case AllRoomToBuy::RoomToTeChanDian: return &kTeChanTraits;
    case AllRoomToBuy::RoomToChaPuMain: return &kChaPuTraits;
    case AllRoomToBuy::RoomToXiaoMaiDian: return &kXMDTraits;
    default: return nullptr;
  }
}

const ShopTraits* shopTraitsByName(std::string_view name) {
  // The comparison is between characters, not pointers, and is case-sensitive.
  for (const ShopTraits* t : {&kKFCTraits, &kCoffeeTraits, &kTeChanTraits, &kChaPuTraits, &kXMDTraits})
    if (name == t->name) return t;
  return nullptr;
}

int specialtyCapacity() {
  const ItemToTC* row = config::facilityRow(config().tmpShowTeChanDian.dataArray, HuoAllData::ShowTeChanDianLevel());
  // A level without a row, or a negative inventory, gives a capacity of 0.
  return row ? std::max(0, row->Inventory) : 0;
}

int specialtyStock() {
  long long total = 0;
  const int kinds = static_cast<int>(config().tmpShowTeChanWuPian.dataArray.size());
  // Good ids are taken to run from 1 to the number of rows in the goods table. A negative count
  // adds 0, so it cannot hide stock of another good. The sum is 64-bit and capped on return, so
  // large counts cannot overflow.
  for (int id = 1; id <= kinds; ++id) total += std::max(0, HuoAllData::ShowTeChanNumber(id));
  return static_cast<int>(std::min<long long>(total, INT32_MAX));
}

int specialtyPrice(int price) {
  const ItemToTC* row = config::facilityRow(config().tmpShowTeChanDian.dataArray, HuoAllData::ShowTeChanDianLevel());
  const float share = row ? std::max(0.0f, row->PricePercentage) : 0.0f;
  // The rise is rounded, not the final price, and halves round away from zero: price 30 at share
  // 0.25 rises by 7.5, rounded to 8, and gives 38. A missing row or negative share leaves the
  // price as it is.
  return price + static_cast<int>(std::lround(price * static_cast<double>(share)));
}

int storeSpecialty(int id, int n) {
  if (n <= 0) return 0;
  const int room = specialtyCapacity() - specialtyStock();
  // The room is negative when the stock exceeds the capacity, and std::clamp needs its upper bound
  // to be no less than the lower, hence the inner max. With capacity 100 and stock 95, storing 8
  // stores 5; with stock 120 it stores 0.
  const int stored = std::clamp(n, 0, std::max(0, room));
  if (stored > 0) HuoAllData::ChangeTeChanNumber(id, stored);
  return stored;
}

}  // namespace hall
