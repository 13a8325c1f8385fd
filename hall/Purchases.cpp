/*
 * Carries out the hall's purchases: a shop side or facility is looked up, its row's costs are
 * compared with the balances, and then the saved level rises at once or a timed job starts. Shop
 * sides work through Shop and SideKeys, facilities through FacilityKeys, so tables choose which
 * saved values are read and changed. The answer is a Purchase with the outcome, the levels before
 * and after and what was paid. A refusal comes before any balance, level or job is changed. Where
 * a shop or facility level rises, its data is reloaded after the rise.
 */
#include "hall/Purchases.h"

#include <string>

#include "core/FragmentUpgrades.h"
#include "core/HuoAllData.h"
#include "core/RewardedAdGate.h"
#include "core/config/config_set.h"
#include "engine/object.h"
#include "hall/ATMData.h"
#include "hall/AllRoomMain.h"
#include "hall/HallContext.h"
#include "hall/JInZhanRoom.h"
#include "hall/RoomToShouPiao.h"
#include "hall/ShopRoom.h"
#include "hall/Shops.h"

namespace hall {
namespace {

struct Costs {
  int gold = 0, wood = 0, tickets = 0;
  // A balance equal to the cost is enough. Tickets are only compared here: pay takes gold and
  // wood.
  bool met() const {
    return HuoAllData::ShowGard() >= gold && HuoAllData::ShowWood() >= wood && HuoAllData::ShowChePiao() >= tickets;
  }
};

void pay(Purchase& p, const Costs& c) {
  HuoAllData::ChangeGard(-c.gold, false);
  HuoAllData::ChangeWood(-c.wood, false);
  p.gold = c.gold;
  p.wood = c.wood;
}

Purchase refused(Outcome why, int level = 0) {
  // Both levels are set alike, so a refusal does not read as a rise; 0 stands in where there was
  // no shop or holder to read a level from.
  Purchase p;
  p.outcome = why;
  p.levelBefore = p.levelAfter = level;
  return p;
}

// --- shops ---

ShopRoom* shopRoom(AllRoomToBuy kind) {
  AllRoomMain* hall = AllRoomMain::ins;
  // The cast gives null for a room that is not a ShopRoom, so callers need one test for either
  // miss.
  return hall ? dynamic_cast<ShopRoom*>(hall->shopOf(kind)) : nullptr;
}

// Where one side's level and job live: the save's level, raise and job seconds, the room's
// countdown, and the mode the shop data reloads with once the side has risen.
struct SideKeys {
  // The first four each pick a function pointer held in ShopTraits, so a use takes the pointer
  // from the traits and then calls it. kFitOut and kStaff fill the fields by position and must
  // keep this order.
  int (*ShopTraits::*level)();
  void (*ShopTraits::*raise)();
  int (*ShopTraits::*seconds)();
  void (*ShopTraits::*setSeconds)(int);
  int ShopRoom::*roomSeconds;
  int refreshMode;
};

const SideKeys& keysOf(ShopSide side) {
  static const SideKeys kFitOut{&ShopTraits::level, &ShopTraits::raise, &ShopTraits::timer, &ShopTraits::setTimer,
                                &ShopRoom::timeToKFC, 1};
  static const SideKeys kStaff{&ShopTraits::staffLevel, &ShopTraits::raiseStaff, &ShopTraits::staffTimer,
                               &ShopTraits::setStaffTimer, &ShopRoom::timeToKfcPeo, 2};
  return side == ShopSide::FitOut ? kFitOut : kStaff;
}

// A shop whose room and data are in the hall.
struct Shop {
  ShopRoom* room = nullptr;
  ShopData* data = nullptr;
  const SideKeys* keys = nullptr;

  Shop(AllRoomToBuy kind, ShopSide side) : room(shopRoom(kind)), keys(&keysOf(side)) {
    data = room ? room->tmpMyData.get() : nullptr;
  }
  // Data is set only when there is a room, so this one test covers both. The methods below use
  // room and data without checking and need it to have passed.
  explicit operator bool() const { return data != nullptr; }
  const ShopTraits& traits() const { return room->traits(); }
  int level() const { return (traits().*keys->level)(); }
  int jobSeconds() const { return (traits().*keys->seconds)(); }

  // The save and the room get the same seconds. The level does not rise yet, so levelAfter keeps
  // the value that begin gave it; finishJob raises the level when the job is skipped.
  void startJob(Purchase& p, int seconds, const Costs& c) {
    (traits().*keys->setSeconds)(seconds);
    room->*keys->roomSeconds = seconds;
    pay(p, c);
    p.jobStarted = true;
    p.jobSeconds = seconds;
  }
  void raiseNow(Purchase& p, const Costs& c) {
    (traits().*keys->raise)();
    pay(p, c);
    data->StartMe(keys->refreshMode);
    p.levelAfter = level();
  }
  // Both counters go to 0 before the level rises; from then on jobSeconds reads as no job, so a
  // second skip is refused.
  void finishJob(Purchase& p) {
    room->*keys->roomSeconds = 0;
    (traits().*keys->setSeconds)(0);
    (traits().*keys->raise)();
    data->StartMe(keys->refreshMode);
    p.levelAfter = level();
  }
};

template <class Row>
Costs costsOf(const Row& row) {
  return {row.Gold, row.Wood, row.Ticket};
}

Purchase begin(const Shop& s) {
  Purchase p;
  p.levelBefore = p.levelAfter = s.level();
  return p;
}

// The side's next level: a timed row starts its job (the room closes and counts it down), any
// other rises at once. The fit-out sends its event once the costs are met, at the cap as well.
Purchase nextLevel(AllRoomToBuy kind, ShopSide side) {
  Shop s(kind, side);
  if (!s) return refused(Outcome::Locked);
  Purchase p = begin(s);
  if (s.jobSeconds() != 0) return refused(Outcome::Locked, p.levelBefore);
  const bool fitOut = side == ShopSide::FitOut;
  const ShopRow& shop = s.data->tmpDianPuData;
  const StaffRow& staff = s.data->tmpPeoData;
  // The costs are copied out of the row, since raiseNow reloads the data that shop and staff refer
  // to.
  const Costs costs = fitOut ? costsOf(shop) : costsOf(staff);
  const bool timed = (fitOut ? shop.figure : staff.figure) == 1;
  const int seconds = fitOut ? shop.DecorateTime : staff.TrainingTime;
  // Costs are tested before the cap: at the cap, a player who is short gets TooPoor and one who
  // can pay gets AtCap. With a cap of 10, level 9 may still buy and level 10 may not.
  if (!costs.met()) return refused(Outcome::TooPoor, p.levelBefore);
  if (fitOut) SendGameEvent(s.traits().fitOutEvent, "lev", std::to_string(p.levelBefore));
  if (p.levelBefore >= levelCap()) return refused(Outcome::AtCap, p.levelBefore);
  if (!timed) {
    s.raiseNow(p, costs);
  } else if (fitOut) {
    s.startJob(p, seconds, costs);
    s.room->AllPeoPleOut();
    s.room->TimeToGoRoom();
    s.room->showFitOutSigns();
  } else {
    s.startJob(p, seconds, costs);
    s.room->AllPeoPleOut();
    s.room->TimeToGoPeo();
  }
  p.outcome = Outcome::Bought;
  return p;
}

Purchase finishShopJob(AllRoomToBuy kind, ShopSide side, bool forDiamonds) {
  Shop s(kind, side);
  if (!s) return refused(Outcome::Locked);
  Purchase p = begin(s);
  // The room may have finished the job meanwhile (while an ad played): nothing is left to finish.
  if (s.jobSeconds() == 0) return refused(Outcome::Locked, p.levelBefore);
  if (forDiamonds) {
    // The price is read before finishJob reloads the row, so it is that of the running job. The
    // shop was checked above, so a 0 here is the row's own price.
    const int price = shopSkipPrice(kind, side);
    if (HuoAllData::ShowZuanShi() < price) return refused(Outcome::TooPoor, p.levelBefore);
    HuoAllData::ChangeZuanShi(-price, false);
    p.diamonds = price;
  }
  s.finishJob(p);
  p.outcome = Outcome::Bought;
  return p;
}

// --- facilities ---

struct FacilityKeys {
  const char* event;
  int (*level)();
  void (*raise)();
};

const FacilityKeys& keysOf(Facility f) {
  static const FacilityKeys kSecurity{"gt_Lobby_inspect", &HuoAllData::ShowAnJianLevel, &HuoAllData::ChangeAnJianLevel};
  static const FacilityKeys kOffice{"gt_Lobby_ticket", &HuoAllData::ShowShouPiaoLevel,
                                    &HuoAllData::ChangeShouPiaoLevel};
  static const FacilityKeys kAtm{"gt_Lobby_ATM", &HuoAllData::ShowATMLevel, &HuoAllData::ChangeATMLevel};
  switch (f) {
    case Facility::Security: return kSecurity;
    case Facility::TicketOffice: return kOffice;
    case Facility::Atm: break;
  }
  return kAtm;
}

// The facility's data holder, which picks its row.
engine::Component* facilityData(Facility f) {
  AllRoomMain* hall = AllRoomMain::ins;
  if (!hall) return nullptr;
  switch (f) {
    case Facility::Security: {
      JInZhanRoom* room = hall->tmpJinZhan.get();
      return room ? room->tmpMeData.get() : nullptr;
    }
    case Facility::TicketOffice: {
      RoomToShouPiao* room = hall->tmpShowPiaoMain.get();
      return room ? room->tmpMeData.get() : nullptr;
    }
    case Facility::Atm: {
      ATMData* d = hall->tmpATM.get();
      // An ATM without a row counts as having no holder, so its upgrade is refused as Locked.
      return d && d->hasRow ? d : nullptr;
    }
  }
  return nullptr;
}

template <class Row>
FacilityRow rowOf(const Row& r) {
  return {r.Level, r.Gold, r.Wood, r.Ticket};
}

// The casts are unchecked: holder must come from facilityData for the same f.
void refreshFacility(Facility f, engine::Component& holder) {
  switch (f) {
    case Facility::Security: static_cast<AnJianData&>(holder).StartMe(); return;
    case Facility::TicketOffice: static_cast<ShouPiaoData&>(holder).StartMe(); return;
    case Facility::Atm: static_cast<ATMData&>(holder).StartMe(); return;
  }
}

}  // namespace

int levelCap() { return config().tmpALLDataTOConfig.GameLevel; }

int shopJobSeconds(AllRoomToBuy kind, ShopSide side) {
  const ShopTraits* t = shopTraits(kind);
  // The seconds come through the traits, so this answers even when the shop has no room in the
  // hall.
  return t ? (t->*keysOf(side).seconds)() : 0;
}

int shopSkipPrice(AllRoomToBuy kind, ShopSide side) {
  ShopRoom* room = shopRoom(kind);
  ShopData* d = room ? room->tmpMyData.get() : nullptr;
  if (!d) return 0;
  return side == ShopSide::FitOut ? d->tmpDianPuData.Diamond : d->tmpPeoData.Diamond;
}

Purchase fitOutShop(AllRoomToBuy kind) { return nextLevel(kind, ShopSide::FitOut); }
Purchase trainStaff(AllRoomToBuy kind) { return nextLevel(kind, ShopSide::Staff); }

Purchase hireStaff(AllRoomToBuy kind) {
  Shop s(kind, ShopSide::Staff);
  if (!s) return refused(Outcome::Locked);
  Purchase p = begin(s);
  const StaffRow row = s.data->tmpPeoData;
  // Here the cap comes before the costs, the reverse of nextLevel, so a player who is short at the
  // cap gets AtCap.
  if (p.levelBefore >= levelCap()) return refused(Outcome::AtCap, p.levelBefore);
  // Only a timed row hires; a running job is the hire already under way.
  if (row.figure != 1 || s.jobSeconds() != 0) return refused(Outcome::Locked, p.levelBefore);
  // Tickets are not asked of the hire, only its gold and wood.
  if (HuoAllData::ShowGard() < row.Gold || HuoAllData::ShowWood() < row.Wood)
    return refused(Outcome::TooPoor, p.levelBefore);
  s.startJob(p, row.TrainingTime, {row.Gold, row.Wood, 0});
  s.room->TimeToGoPeo();
  p.outcome = Outcome::Bought;
  return p;
}

Purchase skipShopJobByDiamonds(AllRoomToBuy kind, ShopSide side) { return finishShopJob(kind, side, true); }
Purchase skipShopJobByAd(AllRoomToBuy kind, ShopSide side) { return finishShopJob(kind, side, false); }

// When false is returned, out is left as it was.
bool facilityRow(Facility f, FacilityRow& out) {
  engine::Component* holder = facilityData(f);
  if (!holder) return false;
  switch (f) {
    case Facility::Security: out = rowOf(static_cast<AnJianData*>(holder)->tmpAnJianData); break;
    case Facility::TicketOffice: out = rowOf(static_cast<ShouPiaoData*>(holder)->tmpShouPiaoData); break;
    case Facility::Atm: out = rowOf(static_cast<ATMData*>(holder)->tmpATMData); break;
  }
  return true;
}

int facilityLevel(Facility f) { return keysOf(f).level(); }

Purchase upgradeFacility(Facility f) {
  const FacilityKeys& keys = keysOf(f);
  FacilityRow row;
  engine::Component* holder = facilityData(f);
  if (!holder || !facilityRow(f, row)) return refused(Outcome::Locked);
  const Costs costs{row.gold, row.wood, row.tickets};
  Purchase p;
  p.levelBefore = p.levelAfter = keys.level();
  if (!costs.met()) return refused(Outcome::TooPoor, p.levelBefore);
  SendGameEvent(keys.event, "lev", std::to_string(p.levelBefore));
  if (p.levelBefore >= levelCap()) return refused(Outcome::AtCap, p.levelBefore);
  // The level rises before refreshFacility runs, and the costs are a copy, so the reload cannot
  // change what is paid.
  keys.raise();
  pay(p, costs);
  refreshFacility(f, *holder);
  p.levelAfter = keys.level();
  p.outcome = Outcome::Bought;
  return p;
}

Purchase cashOutAtm(int times) {
  HuoAllData::ChangeRenwu19_33(33, 1);
  // The amount is read once, before the ATM is emptied. With 200 inside and times 2, the player is
  // credited 400, while ChangeRenwu1 gets 200 and the ATM loses 200.
  const int gold = HuoAllData::ShowATMGold();
  HuoAllData::ChangeGard(gold * times, false);
  HuoAllData::ChangeRenwu1(gold);
  HuoAllData::ChangeATMGold(-gold, false);
  Purchase p;
  p.levelBefore = p.levelAfter = HuoAllData::ShowATMLevel();
  p.credited = gold * times;
  p.outcome = Outcome::Bought;
  return p;
}

Purchase buyFragmentUpgrade(const FragmentUpgrade& u) {
  // The state is taken before anything is spent, so the cost and the new level belong together: at
  // level 3 with a cost of 20, 20 fragments go and level 4 is saved.
  const FragmentRowState s = fragmentRowState(u, nullptr);
  if (s.capped) return refused(Outcome::AtCap, s.level);
  if (!s.affordable) return refused(Outcome::TooPoor, s.level);
  SendGameEvent(u.event, "lev", std::to_string(s.level));
  u.spendFragments(-s.cost);
  u.saveLevel(s.level + 1);
  Purchase p;
  p.levelBefore = s.level;
  p.levelAfter = u.level();
  p.fragments = s.cost;
  p.outcome = Outcome::Bought;
  return p;
}

}  // namespace hall
