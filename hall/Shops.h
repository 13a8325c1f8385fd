#pragma once
// The five shops' own classes: a room, a data holder, a queue spot and a counter each, all
// running the family's code in ShopRoom.h with their member's traits.
#include "hall/ShopRoom.h"

namespace hall {
extern const ShopTraits kKFCTraits, kCoffeeTraits, kTeChanTraits, kChaPuTraits, kXMDTraits;
// The traits of a shop kind (0 to 4), or null.
const ShopTraits* shopTraits(AllRoomToBuy kind);
// By the layout's kind name ("KFC", "Coffee", "TeChan", "ChaPu", "XiaoMaiDian"), or null.
const ShopTraits* shopTraitsByName(std::string_view name);

// The specialty warehouse: it holds at most the capacity the specialty shop's page shows for
// the shop's fit-out level (nothing before the shop is built). Goods beyond it stay in the city;
// a stock above it (from before the warehouse was bounded) is kept and sold off.
int specialtyCapacity();
int specialtyStock();  // goods in stock, of every kind
// Stores up to `n` units of good `id` as far as the warehouse has room; returns how many.
int storeSpecialty(int id, int n);
// What a good of list price `price` sells for: raised by the price share the specialty shop's
// page shows for its fit-out level (a share of 0.25 sells a good of 40 for 50).
int specialtyPrice(int price);
}  // namespace hall

#define HALL_SHOP_CLASSES(Room, Data, Spot, Counter, Traits) \
  class Room : public ShopRoom {                             \
   public:                                                   \
    static Room* ins;                                        \
    Room() : ShopRoom(hall::Traits) {}                       \
                                                             \
   protected:                                                \
    void awake() override {                                  \
      ins = this;                                            \
      ShopRoom::awake();                                     \
    }                                                        \
    void onDestroy() override {                              \
      if (ins == this) ins = nullptr;                        \
    }                                                        \
  };                                                         \
  class Data : public ShopData {};                           \
  class Spot : public ShopSpot {};                           \
  class Counter : public ShopCounter {};

HALL_SHOP_CLASSES(RoomToKFCmain, KFCAllData, KFCDian, KFCGoBuy, kKFCTraits)
HALL_SHOP_CLASSES(RoomToCoffeeMain, CoffeeAllData, CoffeeDian, CoffeeGoBuy, kCoffeeTraits)
HALL_SHOP_CLASSES(RoomToTeChanMain, TeChanAllData, TeChanDian, TeChanGoBuy, kTeChanTraits)
HALL_SHOP_CLASSES(RoomToChaPumain, ChaPuAllData, ChaPuDian, ChaPuGoBuy, kChaPuTraits)
HALL_SHOP_CLASSES(RoomToXiaoMaiDian, XMDAllData, XMDDian, XMDGoBuy, kXMDTraits)

#undef HALL_SHOP_CLASSES
