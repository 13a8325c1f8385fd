#pragma once
// Skins of the character, the train and the axe ("PifuConfig/PiFu"), edited in the engine. The
// entry of skin id n is element n - 1 of its array.
#include <cstdint>
#include <tuple>
#include <vector>

#include "core/config/field_list.h"
#include "engine/math.h"

struct PlayerFbx {
  int32_t PlayerID = 0;
  config::SpriteRef PlayerHan;     // locked picture
  config::SpriteRef PlayerSprite;  // picture on the skin screen
  int32_t PlayerMoney = 0;         // gold price
  config::TemplateRef TMppIfU;           // preview model
  config::TemplateRef PlayingPlayerFBX;  // the character model used in a match

  static constexpr auto fields() {
    using config::field;
    using config::ref;
    using R = PlayerFbx;
    return std::tuple{field("PlayerID", &R::PlayerID),       ref("PlayerHan", &R::PlayerHan),
                      ref("PlayerSprite", &R::PlayerSprite), field("PlayerMoney", &R::PlayerMoney),
                      ref("TMppIfU", &R::TMppIfU),           ref("PlayingPlayerFBX", &R::PlayingPlayerFBX)};
  }
};

struct TrainFbx {
  int32_t TrainID = 0;
  config::SpriteRef TrainHan;
  config::SpriteRef TrainSprite;
  int32_t TrainMoney = 0;
  config::TemplateRef TMppIfU;
  config::TemplateRef PlayingTrainHandFBX;  // the head of the player's train
  config::TemplateRef PlayingTrainBoxFBX;   // its carriages
  int32_t TrainJianGe1 = 0;  // local z gap from the head to the first carriage when the train is built
  int32_t TrainJianGe2 = 0;  // local z gap between later carriages
  int32_t TrainJianGe3 = 0;  // slots between the head and the first carriage on the track
  int32_t TrainJianGe4 = 0;  // slots between later carriages

  static constexpr auto fields() {
    using config::field;
    using config::ref;
    using R = TrainFbx;
    return std::tuple{field("TrainID", &R::TrainID),
                      ref("TrainHan", &R::TrainHan),
                      ref("TrainSprite", &R::TrainSprite),
                      field("TrainMoney", &R::TrainMoney),
                      ref("TMppIfU", &R::TMppIfU),
                      ref("PlayingTrainHandFBX", &R::PlayingTrainHandFBX),
                      ref("PlayingTrainBoxFBX", &R::PlayingTrainBoxFBX),
                      field("TrainJianGe1", &R::TrainJianGe1),
                      field("TrainJianGe2", &R::TrainJianGe2),
                      field("TrainJianGe3", &R::TrainJianGe3),
                      field("TrainJianGe4", &R::TrainJianGe4)};
  }
};

struct WuQiFbx {
  int32_t WuQiID = 0;
  config::SpriteRef WuQiHan;
  config::SpriteRef WuQiSprite;
  int32_t WuQiMoney = 0;
  config::TemplateRef TMppIfU;  // the axe model, also held by the character in a match
  engine::Vec3 tmpPos;
  engine::Vec3 tmpScal;
  engine::Vec3 tmpRat;

  static constexpr auto fields() {
    using config::field;
    using config::ref;
    using R = WuQiFbx;
    return std::tuple{field("WuQiID", &R::WuQiID),     ref("WuQiHan", &R::WuQiHan),
                      ref("WuQiSprite", &R::WuQiSprite), field("WuQiMoney", &R::WuQiMoney),
                      ref("TMppIfU", &R::TMppIfU),     field("tmpPos", &R::tmpPos),
                      field("tmpScal", &R::tmpScal),   field("tmpRat", &R::tmpRat)};
  }
};

struct PiFuConfig {
  std::vector<::PlayerFbx> PlayerFbx;
  engine::Vec3 tmpPlayerpos;  // preview position of the character
  std::vector<::TrainFbx> TrainFbx;
  engine::Vec3 tmpTrainpos;  // not read
  std::vector<::WuQiFbx> WuQiFbx;
  engine::Vec3 tmpWuQipos;  // not read

  static constexpr auto fields() {
    using config::field;
    using R = PiFuConfig;
    return std::tuple{field("PlayerFbx", &R::PlayerFbx),     field("tmpPlayerpos", &R::tmpPlayerpos),
                      field("TrainFbx", &R::TrainFbx),       field("tmpTrainpos", &R::tmpTrainpos),
                      field("WuQiFbx", &R::WuQiFbx),         field("tmpWuQipos", &R::tmpWuQipos)};
  }
};
