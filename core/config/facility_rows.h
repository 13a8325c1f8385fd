#pragma once
// Rows of the hall's facility tables: the shops' fit-out levels, their staff levels, the security
// check, the ATM and the ticket office. One row per level; a facility uses the last row whose
// Level equals its saved level, and row 0 at level 0 (config/lookups.h).
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "core/config/field_list.h"

// Fit-out row of the fast-food, coffee, tea and snack shops (one layout for all four).
struct ShopRow {
  int32_t Level = 0;
  int32_t Decorate = 0;      // not read by the game
  int32_t DecorateTime = 0;  // seconds of the timed upgrade from this level
  int32_t Gold = 0;          // cost of the upgrade from this level; at 0 also the opening price
  int32_t Wood = 0;
  int32_t Price = 0;   // what each customer pays, before the staff's tip
  int32_t Ticket = 0;  // tickets the player must own to buy the upgrade (never spent)
  std::string path;    // not read
  int32_t figure = 0;  // 1: the upgrade from this level is timed
  int32_t output = 0;  // this level's share of the income sum
  int32_t Diamond = 0;       // diamonds that skip the running wait
  int32_t tmpAllNumber = 0;  // fit-out tier shown, 0 (unbuilt) to 3

  static constexpr auto fields() {
    using config::field;
    return std::tuple{field("Level", &ShopRow::Level), field("Decorate", &ShopRow::Decorate),
                      field("DecorateTime", &ShopRow::DecorateTime), field("Gold", &ShopRow::Gold),
                      field("Wood", &ShopRow::Wood), field("Price", &ShopRow::Price),
                      field("Ticket", &ShopRow::Ticket), field("path", &ShopRow::path),
                      field("figure", &ShopRow::figure), field("output", &ShopRow::output),
                      field("Diamond", &ShopRow::Diamond), field("tmpAllNumber", &ShopRow::tmpAllNumber)};
  }
};
using ItemTokfc = ShopRow;
using ItemToCoffee = ShopRow;
using ItemToCSB = ShopRow;
using ItemToXiaoMaiDian = ShopRow;

// Fit-out row of the specialty shop: its goods carry their own prices, so the row has a
// display percentage and a capacity instead of Price.
struct ItemToTC {
  int32_t Level = 0;
  int32_t Decorate = 0;
  int32_t DecorateTime = 0;
  int32_t Gold = 0;
  int32_t Wood = 0;
  float PricePercentage = 0;  // shown ×100 followed by "%"
  int32_t Inventory = 0;      // capacity shown on the shop page
  int32_t Ticket = 0;
  std::string path;
  int32_t figure = 0;
  int32_t output = 0;
  int32_t Diamond = 0;
  int32_t tmpAllNumber = 0;

  static constexpr auto fields() {
    using config::field;
    return std::tuple{field("Level", &ItemToTC::Level), field("Decorate", &ItemToTC::Decorate),
                      field("DecorateTime", &ItemToTC::DecorateTime), field("Gold", &ItemToTC::Gold),
                      field("Wood", &ItemToTC::Wood), field("PricePercentage", &ItemToTC::PricePercentage),
                      field("Inventory", &ItemToTC::Inventory), field("Ticket", &ItemToTC::Ticket),
                      field("path", &ItemToTC::path), field("figure", &ItemToTC::figure),
                      field("output", &ItemToTC::output), field("Diamond", &ItemToTC::Diamond),
                      field("tmpAllNumber", &ItemToTC::tmpAllNumber)};
  }
};

// Staff row of all five shops. The tea shop's sheet keeps tmpAllNumber before Diamond; the
// values are the same, so the five share one row type and the hall runs them on one piece of code.
struct StaffRow {
  int32_t Level = 0;
  int32_t Training = 0;      // not read
  int32_t TrainingTime = 0;  // seconds of the timed training from this level (the hire at 0)
  int32_t Gold = 0;
  int32_t Wood = 0;
  float Speed = 0;  // seconds one service takes
  int32_t ATipGold = 0;  // the tip added to each customer's payment
  int32_t Ticket = 0;
  std::string path;
  int32_t figure = 0;  // 1: the training from this level is timed
  int32_t output = 0;
  int32_t Diamond = 0;
  int32_t tmpAllNumber = 0;  // clerk model shown, 1-based into the shop's clerk templates; 0 none

  static constexpr auto fields() {
    using config::field;
    return std::tuple{field("Level", &StaffRow::Level), field("Training", &StaffRow::Training),
                      field("TrainingTime", &StaffRow::TrainingTime), field("Gold", &StaffRow::Gold),
                      field("Wood", &StaffRow::Wood), field("Speed", &StaffRow::Speed),
                      field("ATipGold", &StaffRow::ATipGold), field("Ticket", &StaffRow::Ticket),
                      field("path", &StaffRow::path), field("figure", &StaffRow::figure),
                      field("output", &StaffRow::output), field("Diamond", &StaffRow::Diamond),
                      field("tmpAllNumber", &StaffRow::tmpAllNumber)};
  }
};
using ItemToKFCPeo = StaffRow;
using ItemToCoffeePeo = StaffRow;
using ItemToTCPeo = StaffRow;
using ItemToCBSPeo = StaffRow;
using ItemToXiaoMaiDianPeo = StaffRow;

// Security check row.
struct Item {
  int32_t Level = 0;
  int32_t Gold = 0;
  int32_t Wood = 0;
  float Speed = 0;  // seconds of one scan
  int32_t Ticket = 0;
  std::string path;
  int32_t figure = 0;  // art tier 1 to 3
  std::vector<config::SpriteRef> tmpAllSprite;  // not read

  static constexpr auto fields() {
    using config::field;
    return std::tuple{field("Level", &Item::Level), field("Gold", &Item::Gold), field("Wood", &Item::Wood),
                      field("Speed", &Item::Speed), field("Ticket", &Item::Ticket), field("path", &Item::path),
                      field("figure", &Item::figure), config::ref("tmpAllSprite", &Item::tmpAllSprite)};
  }
};

struct ItemToATM {
  int32_t Level = 0;
  int32_t Gold = 0;
  int32_t Wood = 0;
  int32_t Time = 0;     // seconds per income step (a divisor of the offline seconds)
  int32_t Single = 0;   // gold per income step
  int32_t Ceiling = 0;  // most gold the ATM holds
  int32_t Ticket = 0;
  std::string path;
  int32_t figure = 0;  // art tier 1 to 3
  int32_t output = 0;

  static constexpr auto fields() {
    using config::field;
    return std::tuple{field("Level", &ItemToATM::Level),   field("Gold", &ItemToATM::Gold),
                      field("Wood", &ItemToATM::Wood),     field("Time", &ItemToATM::Time),
                      field("Single", &ItemToATM::Single), field("Ceiling", &ItemToATM::Ceiling),
                      field("Ticket", &ItemToATM::Ticket), field("path", &ItemToATM::path),
                      field("figure", &ItemToATM::figure), field("output", &ItemToATM::output)};
  }
};

// Ticket office row.
struct ItemToShouPiao {
  int32_t Level = 0;
  int32_t Gold = 0;
  int32_t Wood = 0;
  int32_t Price = 0;          // what a passenger pays for a ticket
  std::vector<float> Speed;   // seconds of service, element N - 1 for window N; 0 = locked
  int32_t Ticket = 0;
  int32_t Window = 0;  // not read
  std::string path;
  int32_t output = 0;
  int32_t LeveNumbewr = 0;  // windows open, which is also the office's art tier (1 to 3)

  static constexpr auto fields() {
    using config::field;
    return std::tuple{field("Level", &ItemToShouPiao::Level),   field("Gold", &ItemToShouPiao::Gold),
                      field("Wood", &ItemToShouPiao::Wood),     field("Price", &ItemToShouPiao::Price),
                      field("Speed", &ItemToShouPiao::Speed),   field("Ticket", &ItemToShouPiao::Ticket),
                      field("Window", &ItemToShouPiao::Window), field("path", &ItemToShouPiao::path),
                      field("output", &ItemToShouPiao::output), field("LeveNumbewr", &ItemToShouPiao::LeveNumbewr)};
  }
};
