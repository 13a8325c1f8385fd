#pragma once
// The five shops of the hall (fast food, coffee, specialty, tea, snacks) as one family: a data
// holder with the rows of the current shop and staff levels, the queue spots, one counter, and
// the room that ties them together and shows the fit-out tier, the room effect, the no-staff
// marker and the clerk. Timed upgrades and trainings count down once a second in the room and
// survive a restart through their save keys, less the seconds spent away.
//
// The members differ only in what ShopTraits holds; each has its own named classes (Shops.h).
#include <string>
#include <vector>

#include "core/ALLenum.h"
#include "core/config/facility_rows.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "hall/AllRoomToBuy.h"
#include "hall/ArrivalCode.h"
#include "hall/ShopRoomBase.h"

struct AllPeoPleConfig;
namespace config {
struct ConfigSet;
}
class NPCgo_2D;
class ShopRoom;
class ShopCounter;

// How one member of the family differs from the others.
struct ShopTraits {
  const char* name;  // for log lines and object names: "KFC", "Coffee", ...
  AllRoomToBuy kind;
  int waitId;  // the passenger's patience count
  ArrivalCode spotCode, counterCode, exitCode;
  AllDFianji tapId;
  enum class CounterMoves { None, Coffee, PerTier } counterMoves;
  int logLines;  // 3 fast food, 1 coffee, 0 the others
  bool specialty;  // sells stocked goods at their own prices
  bool snack;      // from level 21 the called customer walks by an extra waypoint
  // Save data.
  int (*level)();
  int (*staffLevel)();
  void (*raise)();
  void (*raiseStaff)();
  int (*timer)();
  void (*setTimer)(int);
  int (*staffTimer)();
  void (*setStaffTimer)(int);
  // Tables: the shop row of a level as the family's row (false when no row carries it), the
  // staff row, and the clerk templates.
  bool (*shopRow)(const config::ConfigSet&, int level, ShopRow& out);
  const StaffRow* (*staffRow)(const config::ConfigSet&, int level);
  const std::vector<std::string>& (*clerks)(const AllPeoPleConfig&);
  const char* fitOutEvent;  // analytics event of a fit-out buy
};

// The digit slots that show a number in sprites (the unbuilt shop's build price).
class ShowNumberToRoom : public engine::Component {
 public:
  std::vector<engine::ObjectRef> One;  // slots, left to right
  std::vector<std::string> Number;     // sprite of each digit 0 to 9
  std::string tmpMeGold;
  std::vector<char> tmpOne;

  // Shows n. A number with more digits than there are slots shows the largest number the slots
  // hold (all nines); a negative one shows 0.
  void ShowNumber(int n);
};

// The sprite a digit slot shows.
class DigitSprite : public engine::Component {
 public:
  std::string sprite;
};

// The data holder.
class ShopData : public engine::Component {
 public:
  ShopRow tmpDianPuData;  // row of the current shop level
  StaffRow tmpPeoData;    // row of the current staff level
  engine::Ref<ShopRoom> tmpMeRoom;

  // Reloads both rows; mode 0 shows the whole room, 1 the shop side, 2 the staff side; then
  // updates whether the shop serves.
  void StartMe(int mode);

 protected:
  void start() override;
};

// A queue spot.
class ShopSpot : public engine::Component {
 public:
  engine::Ref<ShopRoom> MyFather;
  bool CanIn = true;  // free

  void CanBuyMeGo(NPCgo_2D& person);
  void CanGONpcBuy(NPCgo_2D& person);

 protected:
  void start() override { CanIn = true; }
};

// The counter.
class ShopCounter : public engine::Component {
 public:
  engine::Ref<ShopRoom> tmpMyFather;
  bool CanBuy = true;  // free to call the next customer
  // The specialty counter's goods in stock, rebuilt at each service.
  std::vector<int> tmpNumber;

  void ComeToME();
  void InGoBuy(NPCgo_2D& person);
  void ALLNpcCanShowGOAgAIN();
  void Next();
  // Rebuilds tmpNumber; whether any good is in stock.
  bool canBuy();
  bool serving() const { return service_.isActive(); }

 protected:
  void start() override { CanBuy = true; }

 private:
  void finish(engine::Ref<NPCgo_2D> person, int pay, int goodsId);
  engine::TweenRef service_;
  std::vector<int> serviceStock_;  // the goods in stock when the service began
};

// The room.
class ShopRoom : public ShopRoomBase {
 public:
  explicit ShopRoom(const ShopTraits& traits) : traits_(traits) {}
  const ShopTraits& traits() const { return traits_; }

  // Service.
  std::vector<engine::Ref<NPCgo_2D>> AllCanShows;  // waiting at the spots, in arrival order
  engine::Ref<ShopData> tmpMyData;
  engine::Ref<ShopCounter> tmpGouMai;
  engine::ObjectRef tmpGouMai3s;  // the snack shop's waypoint from level 21
  engine::ObjectRef Chuzhan;      // exit point
  engine::ObjectRef ALLDian;      // overflow spot
  std::vector<engine::ObjectRef> AllDian;  // spots, front first; the overflow spot is appended
  bool CanShowDianPu = true;
  bool CanShowDPeople = true;
  // The shop's own tallies: customers who paid, and the gold they paid (before double income).
  long long sales = 0, takings = 0;

  // Display and upgrades.
  engine::ObjectRef level0, Level1, Level2, Level3;
  engine::ObjectRef ShowIng, ShowIng2, tmpShowNoPeoPle, TeXiao;
  int timeToKFC = 0;
  int timeToKfcPeo = 0;
  engine::ObjectRef NpcToMeOne;
  engine::Vec3 NpcPosOne, NpcPosOne2, NpcPosOne3;
  engine::Ref<ShowNumberToRoom> tmpMeNumberShow;
  // The counter's local position per tier (coffee: tmpOne at tiers 1 and 2, tmpTwo at 3; the
  // specialty and snack shops: one per tier).
  engine::Vec3 tmpOne, tmpTwo;
  engine::Vec3 OneGouMai, OneGouMai2, OneGouMai3;

  // ShopRoomBase.
  void OutBoolCanShow() override;
  engine::GameObject* CanOutDIan(NPCgo_2D& person) override;
  ArrivalCode queueArrivalCode() const override { return traits_.spotCode; }
  void CanBuyMeGo(engine::GameObject& spot, NPCgo_2D& person) override;
  void InGoBuy(engine::GameObject& counter, NPCgo_2D& person) override;
  void CanGONpcBuy(engine::GameObject& spot, NPCgo_2D& person) override;
  engine::GameObject* secondCounterSpot() override;

  void AllPeoPleOut();
  void ShowME(const ShopRow& r);
  void ShowMEPeo(const StaffRow& s, const ShopRow& r);
  void ShowRoom(int tier);
  void ShwoTe();
  void LoadNpc(int staffTier, int shopTier);
  void TimeToGoRoom();
  void TimeToGoPeo();
  bool roomCountdownStepping() const { return roomStepping_; }
  bool staffCountdownStepping() const { return staffStepping_; }
  // The signs while a fit-out runs: the fit-out sign alone in the signs' place.
  void showFitOutSigns();

 protected:
  void awake() override;
  void start() override;

 private:
  // The hire sign over a built shop with nobody hired, unless a fit-out holds the sign's place.
  void showNoStaffMarker();
  void log(int blanks);
  const ShopTraits& traits_;
  bool roomStepping_ = false;
  bool staffStepping_ = false;
};
