#pragma once
// Rows of the mini-game and map tables: level progress, cities, match payouts, fragment upgrade
// costs and the regional specialty goods.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "core/config/field_list.h"

// One row per mini-game level, the row of level n at index n - 1.
struct ItemGKJinDu {
  int32_t Level = 0;      // not read
  int32_t CityID = 0;     // not read
  int32_t Ticket = 0;     // tickets the player must own to start the level
  int32_t PeoNumber = 0;  // most passengers in the hall while this is the saved level

  static constexpr auto fields() {
    using config::field;
    return std::tuple{field("Level", &ItemGKJinDu::Level), field("CityID", &ItemGKJinDu::CityID),
                      field("Ticket", &ItemGKJinDu::Ticket), field("PeoNumber", &ItemGKJinDu::PeoNumber)};
  }
};

// One row per city of the map, the city of id c at index c - 1.
struct ItemGKYangCHneg {
  int32_t CityID = 0;
  std::string CityName;
  int32_t Speed = 0;  // seconds of the city train's way in one direction, split over its legs
  int32_t Time = 0;   // seconds the train stays at the city
  int32_t WoodNumber = 0;
  int32_t GoldNumber = 0;
  std::vector<int32_t> SpecialtyID;  // the city's goods ids, which are also its level numbers
  std::vector<int32_t> number;       // units of each good per trip, same order

  static constexpr auto fields() {
    using config::field;
    return std::tuple{field("CityID", &ItemGKYangCHneg::CityID),
                      field("CityName", &ItemGKYangCHneg::CityName),
                      field("Speed", &ItemGKYangCHneg::Speed),
                      field("Time", &ItemGKYangCHneg::Time),
                      field("WoodNumber", &ItemGKYangCHneg::WoodNumber),
                      field("GoldNumber", &ItemGKYangCHneg::GoldNumber),
                      field("SpecialtyID", &ItemGKYangCHneg::SpecialtyID),
                      field("number", &ItemGKYangCHneg::number)};
  }
};

// One row per mini-game level: fragment drops and the match payouts.
struct ItemGKDiaoLuo {
  int32_t LevelID = 0;
  int32_t Debrisprobability1 = 0;  // percent chance of a character fragment per felled tree
  int32_t DebrisCeiling1 = 0;      // most character fragments per match
  int32_t Debrisprobability2 = 0;  // basic-skill fragments
  int32_t DebrisCeiling2 = 0;
  int32_t Debrisprobability3 = 0;  // advanced-skill fragments
  int32_t DebrisCeiling3 = 0;
  int32_t WinWood = 0;
  int32_t WinGold = 0;
  int32_t LostWood = 0;
  int32_t LostGold = 0;
  int32_t output = 0;  // the level's share of the income sum

  static constexpr auto fields() {
    using config::field;
    using R = ItemGKDiaoLuo;
    return std::tuple{field("LevelID", &R::LevelID),
                      field("Debrisprobability1", &R::Debrisprobability1),
                      field("DebrisCeiling1", &R::DebrisCeiling1),
                      field("Debrisprobability2", &R::Debrisprobability2),
                      field("DebrisCeiling2", &R::DebrisCeiling2),
                      field("Debrisprobability3", &R::Debrisprobability3),
                      field("DebrisCeiling3", &R::DebrisCeiling3),
                      field("WinWood", &R::WinWood),
                      field("WinGold", &R::WinGold),
                      field("LostWood", &R::LostWood),
                      field("LostGold", &R::LostGold),
                      field("output", &R::output)};
  }
};

// Fragments the next level of each ability or prop costs; row index = the current level.
struct ItemToJSSJ {
  int32_t NumberToYD = 0;    // movement speed (character fragments)
  int32_t NumberToKSFW = 0;  // chopping range (character fragments)
  int32_t NumberToKSSD = 0;  // chopping speed (character fragments)
  int32_t NumberToYWD = 0;   // smoke bomb (basic-skill fragments)
  int32_t NumberToD = 0;     // knife (basic-skill fragments)
  int32_t NumberToBZ = 0;    // stick (basic-skill fragments)
  int32_t NumberToWY = 0;    // dark cloud (advanced-skill fragments)
  int32_t NumberToZD = 0;    // bomb (advanced-skill fragments)

  static constexpr auto fields() {
    using config::field;
    using R = ItemToJSSJ;
    return std::tuple{field("NumberToYD", &R::NumberToYD), field("NumberToKSFW", &R::NumberToKSFW),
                      field("NumberToKSSD", &R::NumberToKSSD), field("NumberToYWD", &R::NumberToYWD),
                      field("NumberToD", &R::NumberToD), field("NumberToBZ", &R::NumberToBZ),
                      field("NumberToWY", &R::NumberToWY), field("NumberToZD", &R::NumberToZD)};
  }
};

// Regional specialty goods, ids 1 to 21, the good of id i at index i - 1.
struct ItemToTCWP {
  int32_t ID = 0;
  std::string Name;
  std::string Describe;
  int32_t Price = 0;  // sale price at the specialty counter
  int32_t CityID = 0;
  std::string Iconpath;          // not read at run time
  config::SpriteRef tmpMeImage;  // the icon, set in the editor

  static constexpr auto fields() {
    using config::field;
    using R = ItemToTCWP;
    return std::tuple{field("ID", &R::ID),         field("Name", &R::Name),
                      field("Describe", &R::Describe), field("Price", &R::Price),
                      field("CityID", &R::CityID), field("Iconpath", &R::Iconpath),
                      config::ref("tmpMeImage", &R::tmpMeImage)};
  }
};
