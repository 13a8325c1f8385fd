// Prints the payback of every upgrade a player can buy at three points of progress, from headless
// runs of the whole game (coins tapped as they land, the ATM counted as cashed out):
//   build/release/payback [--hours H] [--seeds N] [--stage early|mid|cap] [--upgrade NAME]
// For each stage it plays the stage's save H simulated hours (default 2) with N seeds (default 3)
// and prints one row per upgrade on sale there (the tickets held reach its minimum): its cost, the
// gold per hour it adds and the hours until it has paid for itself. A timed upgrade closes its shop
// while it runs: its payback counts the hours closed and the shop's takings lost meanwhile.
//
// What an upgrade adds is measured the way it works, so that a gain of a few hundred gold an hour
// is not lost in the noise of a hall earning tens of thousands:
// - a price (a shop's fit-out, a clerk's tip, the ticket price, the specialty goods' price share):
//   the rise per sale times the sales an hour the runs count at that shop or window;
// - the ATM: the rise of its income per hour (a player empties it before it is full);
// - the flow (the security check, a shop opened): the whole game played
//   with the upgrade bought against it played without, gold per hour.
// Exit status 1 when an upgrade does not pay back.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/core.h>

#include "app/assembly/StageSaves.h"
#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "core/config/lookups.h"
#include "hall/AllRoomMain.h"
#include "hall/NpcGetOutToShow.h"
#include "hall/RoomToShouPiao.h"
#include "hall/ShopRoom.h"

namespace {

using H = HuoAllData;
using config::ConfigSet;
using stage::StageSave;

// The hall's kind of each stage shop.
constexpr AllRoomToBuy kKinds[stage::kShops] = {AllRoomToBuy::RoomToXiaoMaiDian, AllRoomToBuy::RoomToKFCmain,
                                                AllRoomToBuy::RoomToCoffeeMain, AllRoomToBuy::RoomToChaPuMain,
                                                AllRoomToBuy::RoomToTeChanDian};

// What a stretch of play earned, per hour.
struct Rates {
  double gold = 0, passengers = 0, tickets = 0;
  double sales[stage::kShops] = {}, takings[stage::kShops] = {};
};

struct Tally {
  long long gold = 0, passengers = 0, tickets = 0, sales[stage::kShops] = {}, takings[stage::kShops] = {};
  static Tally now(const stage::HeadlessGame& game) {
    Tally t;
    t.gold = game.wealth();
    if (NpcGetOutToShow* m = AllRoomMain::ins ? AllRoomMain::ins->tmpMeShowNPC.get() : nullptr) t.passengers = m->peopleOut;
    if (RoomToShouPiao* office = RoomToShouPiao::ins) t.tickets = office->ticketsSold;
    for (int k = 0; k < stage::kShops; ++k)
      if (auto* shop = AllRoomMain::ins ? dynamic_cast<ShopRoom*>(AllRoomMain::ins->shopOf(kKinds[k])) : nullptr) {
        t.sales[k] = shop->sales;
        t.takings[k] = shop->takings;
      }
    return t;
  }
};

Rates play(const StageSave& save, double hours, int seeds, const std::function<void()>& tweak) {
  Rates r;
  for (int seed = 1; seed <= seeds; ++seed) {
    stage::HeadlessGame game(save, 1000u * static_cast<uint32_t>(seed) + 17u, true, tweak);
    game.run(120);  // the hall fills first
    const Tally a = Tally::now(game);
    game.run(hours * 3600);
    const Tally b = Tally::now(game);
    const double n = hours * seeds;
    if (std::getenv("PAYBACK_VERBOSE"))
      std::fprintf(stderr, "payback: %s seed %d: %.0f gold an hour, %.0f passengers\n", std::string(save.name).c_str(), seed,
                   (b.gold - a.gold) / hours, (b.passengers - a.passengers) / hours);
    r.gold += (b.gold - a.gold) / n;
    r.passengers += (b.passengers - a.passengers) / n;
    r.tickets += (b.tickets - a.tickets) / n;
    for (int k = 0; k < stage::kShops; ++k) {
      r.sales[k] += (b.sales[k] - a.sales[k]) / n;
      r.takings[k] += (b.takings[k] - a.takings[k]) / n;
    }
  }
  return r;
}

struct Step {
  int gold = 0, seconds = 0, ticket = 0;  // seconds: a timed job that closes the shop meanwhile
  double perSale = 0;                     // what each sale pays more after it
  double share = 0, shareNow = 0;         // the specialty fit-out: the goods' price share, its rise
  double perHour = 0;                     // for the ATM: income per hour more after it
};

template <class Rows>
const auto* rowAt(const Rows& rows, int level) {
  return config::facilityRow(rows, level);
}

template <class Row>
Step costOf(const Row* r) {
  Step s;
  if (!r) return s;
  s.gold = r->Gold;
  s.ticket = r->Ticket;
  if constexpr (requires { r->DecorateTime; }) s.seconds = r->figure == 1 ? r->DecorateTime : 0;
  if constexpr (requires { r->TrainingTime; }) s.seconds = r->figure == 1 ? r->TrainingTime : 0;
  return s;
}

enum class Way { Price, Atm, Flow };

struct Upgrade {
  std::string name;
  int shop;  // the stage shop it belongs to, or -1
  Way way;
  std::function<int()> level;
  std::function<void()> raise;
  std::function<Step(const ConfigSet&, int)> step;
  std::function<bool(const StageSave&)> applies;
};

const char* wayText(Way w) { return w == Way::Price ? "price x sales" : w == Way::Atm ? "ATM income" : "whole game"; }

// One shop side's tables and save levels.
struct Side {
  const char* name;
  int shop;
  int (*fit)();
  void (*raiseFit)();
  int (*staff)();
  void (*raiseStaff)();
  std::function<Step(const ConfigSet&, int)> fitStep, staffStep;
};

template <class Rows>
std::function<Step(const ConfigSet&, int)> priceSteps(Rows ConfigSet::*table) {
  return [table](const ConfigSet& s, int l) {
    const auto& rows = (s.*table).dataArray;
    Step st = costOf(rowAt(rows, l));
    const auto *a = rowAt(rows, l), *b = rowAt(rows, l + 1);
    if (a && b) {
      if constexpr (requires { a->Price; }) st.perSale = b->Price - a->Price;
      if constexpr (requires { a->ATipGold; }) st.perSale = b->ATipGold - a->ATipGold;
      if constexpr (requires { a->PricePercentage; }) {
        st.shareNow = a->PricePercentage;
        st.share = b->PricePercentage - a->PricePercentage;
      }
    }
    return st;
  };
}

std::vector<Upgrade> upgrades() {
  std::vector<Upgrade> list;
  auto always = [](const StageSave&) { return true; };
  list.push_back({"security check", -1, Way::Flow, &H::ShowAnJianLevel, &H::ChangeAnJianLevel,
                  [](const ConfigSet& s, int l) { return costOf(rowAt(s.tmpAnJianData.dataArray, l)); }, always});
  list.push_back({"ticket office", -1, Way::Price, &H::ShowShouPiaoLevel, &H::ChangeShouPiaoLevel, priceSteps(&ConfigSet::tmpShowPiaoConfig), always});
  list.push_back({"ATM", -1, Way::Atm, &H::ShowATMLevel, &H::ChangeATMLevel,
                  [](const ConfigSet& s, int l) {
                    const auto& rows = s.tmpATMData.dataArray;
                    Step st = costOf(rowAt(rows, l));
                    const auto *a = rowAt(rows, l), *b = rowAt(rows, l + 1);
                    if (a && b && a->Time > 0 && b->Time > 0) st.perHour = 3600.0 * b->Single / b->Time - 3600.0 * a->Single / a->Time;
                    return st;
                  },
                  always});
  const Side sides[] = {
      {"snack kiosk", stage::Snack, &H::ShowXMDPuLevel, &H::ChangeXMDLevel, &H::ShowXMDPeoLevel, &H::ChangeXMDPeoLevel,
       priceSteps(&ConfigSet::tmpShowXiaoMaiDian), priceSteps(&ConfigSet::tmpShowXiaoMaiDianPeo)},
      {"fast food", stage::FastFood, &H::ShowKFCLevel, &H::ChangeKFCLevel, &H::ShowKFCPeoLevel, &H::ChangeKFCPeoLevel,
       priceSteps(&ConfigSet::tmpShowKFC), priceSteps(&ConfigSet::tmpShowKFCPeo)},
      {"coffee", stage::Coffee, &H::ShowCoffeeLevel, &H::ChangeCoffeeLevel, &H::ShowCoffeePeoLevel, &H::ChangeCoffeePeoLevel,
       priceSteps(&ConfigSet::tmpShowCoffee), priceSteps(&ConfigSet::tmpShowCoffeePeo)},
      {"tea", stage::Tea, &H::ShowChaPuLevel, &H::ChangeChaPuLevel, &H::ShowChaPuPeoLevel, &H::ChangeChaPuPeoLevel,
       priceSteps(&ConfigSet::tmpShowCp), priceSteps(&ConfigSet::tmpShowCPPeo)},
      {"specialty", stage::Specialty, &H::ShowTeChanDianLevel, &H::ChangeTeChanDianLevel, &H::ShowTeChanDianPeoLevel,
       &H::ChangeTeChanDianPeoLevel, priceSteps(&ConfigSet::tmpShowTeChanDian), priceSteps(&ConfigSet::tmpShowTeChanDianPeo)},
  };
  for (const Side& side : sides) {
    const int shop = side.shop;
    auto fitStep = side.fitStep, staffStep = side.staffStep;
    auto staff = side.staff;
    auto raiseFit = side.raiseFit, raiseStaff = side.raiseStaff;
    // An unbuilt shop is one purchase: the fit-out and its first clerk together.
    list.push_back({std::string(side.name) + " opened", shop, Way::Flow, side.fit, [=] { raiseFit(); raiseStaff(); },
                    [=](const ConfigSet& s, int l) {
                      Step a = fitStep(s, l), b = staffStep(s, staff());
                      return Step{a.gold + b.gold, std::max(a.seconds, b.seconds), std::max(a.ticket, b.ticket), 0, 0};
                    },
                    [shop](const StageSave& st) { return st.fitOut[shop] == 0; }});
    list.push_back({std::string(side.name) + " fit-out", shop, Way::Price, side.fit, raiseFit, fitStep,
                    [shop](const StageSave& st) { return st.fitOut[shop] > 0 && st.fitOut[shop] < 30; }});
    list.push_back({std::string(side.name) + " staff", shop, Way::Price, side.staff, raiseStaff, staffStep,
                    [shop](const StageSave& st) { return st.staff[shop] > 0 && st.staff[shop] < 30; }});
  }
  return list;
}

}  // namespace

int main(int argc, char** argv) {
  double hours = 2;
  int seeds = 3;
  std::string only, pick;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "payback: %s wants a value\n", argv[i]);
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--hours") hours = std::atof(value().c_str());
    else if (a == "--seeds") seeds = std::atoi(value().c_str());
    else if (a == "--stage") only = value();
    else if (a == "--upgrade") pick = value();
    else {
      std::fprintf(stderr, "usage: payback [--hours H] [--seeds N] [--stage early|mid|cap] [--upgrade NAME]\n");
      return 2;
    }
  }
  if (hours <= 0 || seeds <= 0) {
    std::fprintf(stderr, "payback: --hours and --seeds want positive numbers\n");
    return 2;
  }
  bool allPay = true;
  std::printf("| upgrade | stage | cost (gold) | gold per hour gained | hours to pay back | measured as |\n|---|---|---|---|---|---|\n");
  for (const StageSave* save : {&stage::kEarly, &stage::kMid, &stage::kCap}) {
    if (!only.empty() && only != save->name) continue;
    const Rates base = play(*save, hours, seeds, {});
    std::fprintf(stderr, "payback: %s earns %.0f gold an hour from %.0f passengers\n", std::string(save->name).c_str(), base.gold,
                 base.passengers);
    for (const Upgrade& u : upgrades()) {
      if (!u.applies(*save) || (!pick.empty() && u.name.find(pick) == std::string::npos)) continue;
      Step step;
      {
        stage::HeadlessGame probe(*save, 1, false);
        step = u.step(*GameMain::Ins, u.level());
      }
      if (step.gold <= 0) continue;               // at the cap: nothing to buy
      if (step.ticket > save->tickets) continue;  // not for sale yet
      double gain = 0;
      switch (u.way) {
        case Way::Price:
          if (step.share > 0 && base.sales[u.shop] > 0) {
            // The specialty fit-out: the goods' list price per sale, from the takings less the tip.
            stage::HeadlessGame probe(*save, 1, false);
            const StaffRow* clerk = config::facilityRow(GameMain::Ins->tmpShowTeChanDianPeo.dataArray, H::ShowTeChanDianPeoLevel());
            const double list = (base.takings[u.shop] / base.sales[u.shop] - (clerk ? clerk->ATipGold : 0)) / (1 + step.shareNow);
            step.perSale = list * step.share;
          }
          gain = step.perSale * (u.shop >= 0 ? base.sales[u.shop] : base.tickets);
          break;
        case Way::Atm: gain = step.perHour; break;
        case Way::Flow: gain = play(*save, hours, seeds, u.raise).gold - base.gold; break;
      }
      const double closed = step.seconds / 3600.0;
      const double lost = u.shop >= 0 ? closed * base.takings[u.shop] : 0;
      const double payback = gain > 0 ? closed + (step.gold + lost) / gain : INFINITY;
      if (!(payback < INFINITY)) allPay = false;
      std::string job = step.seconds > 0 ? fmt::format(" ({:.1f} h closed)", closed) : "";
      std::printf("| %s | %s | %d%s | %.0f | %s | %s |\n", u.name.c_str(), std::string(save->name).c_str(), step.gold, job.c_str(), gain,
                  payback < INFINITY ? fmt::format("{:.1f}", payback).c_str() : "never", wayText(u.way));
      std::fflush(stdout);
    }
  }
  return allPay ? 0 : 1;
}
