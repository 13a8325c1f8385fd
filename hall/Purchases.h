#pragma once
// Every purchase the player makes in the hall, each one call: it checks the costs and the level
// cap (the table's `GameLevel`), pays, raises the level or starts the timed job, sends its
// analytics event and returns what happened. The panels only show the result; the scripted
// players press the panels' buttons and so come here too.
//
// Costs: gold and wood are paid, tickets are a minimum to own and never spent. A shop's fit-out or
// staff row with `figure` 1 starts a job that the room counts down (its seconds in the save); any
// other row raises the level at once. A running job is finished by diamonds (the row's `Diamond`)
// or, after a rewarded ad, for nothing.
#include "hall/AllRoomToBuy.h"

struct FragmentUpgrade;

namespace hall {

enum class Outcome {
  Bought,   // paid (or granted) and done
  TooPoor,  // gold, wood, tickets or diamonds short: nothing changed
  AtCap,    // the level is at the cap: nothing changed
  Locked,   // not open to buy now: a job runs (or none runs to finish), or the room or its row is missing
};

struct Purchase {
  Outcome outcome = Outcome::Locked;
  int levelBefore = 0;      // the saved level the purchase started from
  int levelAfter = 0;       // the same, or one more when it rose at once
  bool jobStarted = false;  // a timed job began instead of the level rising at once
  int jobSeconds = 0;       // the seconds of the job it started
  int gold = 0;             // gold paid
  int wood = 0;             // wood paid
  int diamonds = 0;         // diamonds paid
  int credited = 0;         // gold credited (a cash-out)
  int fragments = 0;        // fragments paid
  bool bought() const { return outcome == Outcome::Bought; }
};

// The level cap of every shop and facility: the table's `GameLevel`.
int levelCap();

// --- A shop's two sides ---

enum class ShopSide { FitOut, Staff };

// The seconds left of the side's job (0: none runs).
int shopJobSeconds(AllRoomToBuy kind, ShopSide side);
// The diamonds that finish the side's running job now.
int shopSkipPrice(AllRoomToBuy kind, ShopSide side);

// The fit-out's next level. Sends the shop's fit-out event with the level it starts from once the
// costs are met, at the cap as well.
Purchase fitOutShop(AllRoomToBuy kind);
// The staff's next level (a training).
Purchase trainStaff(AllRoomToBuy kind);
// The first clerk, hired on a timed staff row at staff level 0.
Purchase hireStaff(AllRoomToBuy kind);
// Finishes the side's running job for its diamonds.
Purchase skipShopJobByDiamonds(AllRoomToBuy kind, ShopSide side);
// Finishes the side's running job for nothing, once a rewarded ad has paid out. Locked when the
// job has ended meanwhile.
Purchase skipShopJobByAd(AllRoomToBuy kind, ShopSide side);

// --- The single-level facilities ---

enum class Facility { Security, TicketOffice, Atm };

// The facility's current row: its level and the costs of the next, false while its data holder
// has none (no hall, or the ATM's table has no row yet).
struct FacilityRow {
  int level = 0, gold = 0, wood = 0, tickets = 0;
};
bool facilityRow(Facility f, FacilityRow& out);
// The facility's saved level.
int facilityLevel(Facility f);

// The facility's next level, raised at once; its data holder re-picks its row. Sends the
// facility's event with the level it starts from once the costs are met, at the cap as well.
Purchase upgradeFacility(Facility f);

// --- The ATM's cash-out ---

// Credits the ATM's gold `times` over (2 after a rewarded ad) and empties the ATM; counts the
// collect towards its tasks.
Purchase cashOutAtm(int times);

// --- The fragments' permanent upgrades ---

// The upgrade's next level for its fragments (`core/FragmentUpgrades.h`): at the cap where the
// saved cap or the tables end. Sends the upgrade's event with the level it starts from.
Purchase buyFragmentUpgrade(const FragmentUpgrade& u);

}  // namespace hall
