#pragma once
// Rows of the reward, sign-in, task, ad-event and text tables.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "core/config/field_list.h"

// Reward items: 1001 gold, 1002 diamonds, 1003 wood, 1004 to 1006 fragments, 1030 and 1031 the
// hall stage.
struct ItemToWP {
  int32_t WPID = 0;
  std::string WPName;   // not read
  std::string WpExcel;  // not read
  int32_t Type = 0;     // not read
  config::SpriteRef ImagHand;   // the item's icon
  config::SpriteRef ImagHand2;  // the icon shown by the gift-box visitor

  static constexpr auto fields() {
    using config::field;
    using R = ItemToWP;
    return std::tuple{field("WPID", &R::WPID), field("WPName", &R::WPName), field("WpExcel", &R::WpExcel),
                      field("Type", &R::Type), config::ref("ImagHand", &R::ImagHand),
                      config::ref("ImagHand2", &R::ImagHand2)};
  }
};

// Sign-in, one row per day of the seven-day cycle.
struct ItemToQD {
  int32_t Day = 0;  // not read
  int32_t items = 0;   // reward item id
  int32_t Number = 0;  // amount

  static constexpr auto fields() {
    using config::field;
    return std::tuple{field("Day", &ItemToQD::Day), field("items", &ItemToQD::items),
                      field("Number", &ItemToQD::Number)};
  }
};

// Daily tasks, main tasks and achievements.
struct ItemToRW {
  int32_t ID = 0;  // also the suffix of the task's state key
  std::string Description;
  int32_t Tasktype = 0;     // what is measured, 1 to 33
  int32_t Numbertasks = 0;  // the target
  int32_t ItemID = 0;       // reward item id
  int32_t ItemNumber = 0;   // reward amount

  static constexpr auto fields() {
    using config::field;
    using R = ItemToRW;
    return std::tuple{field("ID", &R::ID),
                      field("Description", &R::Description),
                      field("Tasktype", &R::Tasktype),
                      field("Numbertasks", &R::Numbertasks),
                      field("ItemID", &R::ItemID),
                      field("ItemNumber", &R::ItemNumber)};
  }
};

// Ad-driven events, addressed by position: 1 wealthy visitor, 2 gift-box visitor, 4 double
// income, 5 lottery, 6 promotion cooldown.
struct ItemToGG {
  int32_t ID = 0;
  std::string Name;
  std::string effect;  // not read
  int32_t number = 0;  // gold multiplier of a prize (gold = income sum × number)
  float time = 0;      // a duration in seconds
  int32_t ceiling = 0;
  float intervaltime = 0;            // seconds between appearances
  std::vector<int32_t> WuPiNBiaoID;  // reward ids drawn from, each equally likely
  int32_t diamond = 0;               // diamonds of a diamond prize
  int32_t Wood = 0;                  // divisor of a wood prize (wood = income sum ÷ Wood)

  static constexpr auto fields() {
    using config::field;
    using R = ItemToGG;
    return std::tuple{field("ID", &R::ID),           field("Name", &R::Name),
                      field("effect", &R::effect),   field("number", &R::number),
                      field("time", &R::time),       field("ceiling", &R::ceiling),
                      field("intervaltime", &R::intervaltime), field("WuPiNBiaoID", &R::WuPiNBiaoID),
                      field("diamond", &R::diamond), field("Wood", &R::Wood)};
  }
};

// One line of tutorial dialogue; panels address lines by position.
struct ItemToXS {
  int32_t ID = 0;
  std::string dialogue;

  static constexpr auto fields() {
    using config::field;
    return std::tuple{field("ID", &ItemToXS::ID), field("dialogue", &ItemToXS::dialogue)};
  }
};

// Monetisation triggers; present in the importer, never loaded by the game.
struct ItemBXCF {
  std::string function;
  int32_t ticket = 0;

  static constexpr auto fields() {
    using config::field;
    return std::tuple{field("function", &ItemBXCF::function), field("ticket", &ItemBXCF::ticket)};
  }
};
