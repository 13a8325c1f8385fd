/*
 * Pairs each clip name with a string member in a compile-time list, the same `fields()` form the
 * hall's settings record has, so generic code can walk the members without naming them.
 */
#pragma once
// Names of the game's sound clips; nothing creates or reads it.
#include <string>
#include <tuple>

#include "core/config/field_list.h"

struct AudioConfig {
  std::string BGM, RailwayStation, BtnClick, BtnClose, NotEnoughItem, TrainCome_Station, TrainCome_train,
      TrainCome_trainStop, TrainLeave, TrainWhistle_evey60s, TrainWhistle_leave, Upgrade, JinBao, JiaSu;

  // The quoted name and the member pointer are tied together only here: a new clip needs both a
  // member above and an entry in this list, and renaming a member does not change its quoted name.
  static constexpr auto fields() {
    using config::field;
    using R = AudioConfig;
    return std::tuple{field("BGM", &R::BGM),
                      field("RailwayStation", &R::RailwayStation),
                      field("BtnClick", &R::BtnClick),
                      field("BtnClose", &R::BtnClose),
                      field("NotEnoughItem", &R::NotEnoughItem),
                      field("TrainCome_Station", &R::TrainCome_Station),
                      field("TrainCome_train", &R::TrainCome_train),
                      field("TrainCome_trainStop", &R::TrainCome_trainStop),
                      field("TrainLeave", &R::TrainLeave),
                      field("TrainWhistle_evey60s", &R::TrainWhistle_evey60s),
                      field("TrainWhistle_leave", &R::TrainWhistle_leave),
                      field("Upgrade", &R::Upgrade),
                      field("JinBao", &R::JinBao),
                      field("JiaSu", &R::JiaSu)};
  }
};
