#pragma once
// Settings of the skin-preview camera ("UIConfig/UIConfig"): background colour, position and
// rotation when it shows a character, a train or an axe.
#include <tuple>

#include "core/config/field_list.h"
#include "engine/math.h"

struct UIConfig {
  engine::Color PlayerCol;
  engine::Vec3 PlayerPos;
  engine::Vec3 PlayerRot;
  engine::Color TrianCol;
  engine::Vec3 TraianPos;
  engine::Vec3 TrainRot;
  engine::Color DaoCol;
  engine::Vec3 DaoPos;
  engine::Vec3 DaoRot;

  static constexpr auto fields() {
    using config::field;
    using R = UIConfig;
    return std::tuple{field("PlayerCol", &R::PlayerCol), field("PlayerPos", &R::PlayerPos),
                      field("PlayerRot", &R::PlayerRot), field("TrianCol", &R::TrianCol),
                      field("TraianPos", &R::TraianPos), field("TrainRot", &R::TrainRot),
                      field("DaoCol", &R::DaoCol),       field("DaoPos", &R::DaoPos),
                      field("DaoRot", &R::DaoRot)};
  }
};
