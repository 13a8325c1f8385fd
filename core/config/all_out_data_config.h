#pragma once
// The hall's global settings ("Release/DataToAll"), edited in the engine.
#include <cstdint>
#include <tuple>
#include <vector>

#include "core/config/field_list.h"

struct AllOutDataConfig {
  std::vector<float> TimeOutNpc;  // seconds between two passengers; one drawn per passenger
  float SpeedToNpc2 = 0;          // walking step (per frame) entering and of train passengers
  float SpeedToNpc = 0;           // walking step inside the hall and on the way out
  int32_t TimeOutNumberOne = 0;   // passengers of one promotion burst
  int32_t TimeOutNumberTwo = 0;   // passengers of the larger burst
  int32_t GameLevel = 0;          // level cap of every hall facility
  config::TemplateRef Money;      // the coin dropped by passengers and the ATM
  config::TemplateRef ChePiao;    // the ticket icon that flies into the HUD
  float Speed = 0;                // seconds of the ticket gate's opening
  std::vector<int32_t> NpcDaoZhanNumber;  // passengers per train: [first, second)
  int32_t SHowBuyNumber = 0;  // not read
  int32_t SuiJiSuiPian = 0;   // not read
  int32_t ShowXiaoTouTime = 0;  // seconds before the thief is sent once it is due
  float SpeedToXiaoTou = 0;     // the thief's walking step
  int32_t RenWuNumber = 0;      // daily tasks drawn each day
  float GetMoney = 0;           // distance within which a coin or ticket is collected
  int32_t LoadTime = 0;         // seconds of the loading screen before a match
  float scaleFactor = 5;        // the hall camera's zoom speed (pinch and wheel)
  float CanPlayFloat = 5;       // the hall camera's pan multiplier

  static constexpr auto fields() {
    using config::field;
    using config::ref;
    using R = AllOutDataConfig;
    return std::tuple{field("TimeOutNpc", &R::TimeOutNpc),
                      field("SpeedToNpc2", &R::SpeedToNpc2),
                      field("SpeedToNpc", &R::SpeedToNpc),
                      field("TimeOutNumberOne", &R::TimeOutNumberOne),
                      field("TimeOutNumberTwo", &R::TimeOutNumberTwo),
                      field("GameLevel", &R::GameLevel),
                      ref("Money", &R::Money),
                      ref("ChePiao", &R::ChePiao),
                      field("Speed", &R::Speed),
                      field("NpcDaoZhanNumber", &R::NpcDaoZhanNumber),
                      field("SHowBuyNumber", &R::SHowBuyNumber),
                      field("SuiJiSuiPian", &R::SuiJiSuiPian),
                      field("ShowXiaoTouTime", &R::ShowXiaoTouTime),
                      field("SpeedToXiaoTou", &R::SpeedToXiaoTou),
                      field("RenWuNumber", &R::RenWuNumber),
                      field("GetMoney", &R::GetMoney),
                      field("LoadTime", &R::LoadTime),
                      config::optional("scaleFactor", &R::scaleFactor),
                      config::optional("CanPlayFloat", &R::CanPlayFloat)};
  }
};
