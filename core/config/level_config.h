#pragma once
// One asset per mini-game level ("Config/Level_" + n), edited in the engine and shipped with the
// mini-game. Object templates are resource paths of templates.
#include <cstdint>
#include <tuple>

#include "core/config/field_list.h"
#include "engine/math.h"

// The player's train of a level.
struct TrainGoToScene {
  config::TemplateRef TarinObjectParent;
  config::TemplateRef TarinObject;     // marker of the head's position
  config::TemplateRef TarinBoxObject;  // not read for the player (carriages come from the train skin)
  config::TemplateRef TarinGoMao;
  int32_t IntToTrain = 0;  // number of carriages
  float trainSpeed = 0;
  int32_t trainCanGoNumber = 0;  // track pieces prepared
  config::TemplateRef ChanegKe;  // not read
  engine::Vec3 ChengKePox;       // not read
  float WoodCanGOflIY = 0;       // seconds a piece of wood takes to fly to the player's bag

  static constexpr auto fields() {
    using config::field;
    using config::ref;
    using R = TrainGoToScene;
    return std::tuple{ref("TarinObjectParent", &R::TarinObjectParent), ref("TarinObject", &R::TarinObject),
                      ref("TarinBoxObject", &R::TarinBoxObject),       ref("TarinGoMao", &R::TarinGoMao),
                      field("IntToTrain", &R::IntToTrain),             field("trainSpeed", &R::trainSpeed),
                      field("trainCanGoNumber", &R::trainCanGoNumber), ref("ChanegKe", &R::ChanegKe),
                      field("ChengKePox", &R::ChengKePox),             field("WoodCanGOflIY", &R::WoodCanGOflIY)};
  }
};

// The rival's train of a level.
struct TrainGoToScene2 {
  config::TemplateRef TarinObjectParent;
  config::TemplateRef TarinObject;
  config::TemplateRef TarinBoxObject;  // the rival's carriages
  config::TemplateRef TarinGoMao;
  int32_t IntToTrain = 0;
  float trainAddSpeed = 0;
  int32_t trainCanGoNumber = 0;

  static constexpr auto fields() {
    using config::field;
    using config::ref;
    using R = TrainGoToScene2;
    return std::tuple{ref("TarinObjectParent", &R::TarinObjectParent), ref("TarinObject", &R::TarinObject),
                      ref("TarinBoxObject", &R::TarinBoxObject),       ref("TarinGoMao", &R::TarinGoMao),
                      field("IntToTrain", &R::IntToTrain),             field("trainAddSpeed", &R::trainAddSpeed),
                      field("trainCanGoNumber", &R::trainCanGoNumber)};
  }
};

struct LeveConfig {
  int32_t ID = 0;  // 10086 marks the special level
  bool CanAIGetWoodToShow = false;
  int32_t tmpchangjingID = 0;  // scene type: the lighting preset of the match (1 or 2)
  int32_t TotalTime = 0;       // seconds of the start countdown
  engine::Vec3 CameraPos;
  engine::Vec3 CameraRol;
  config::TemplateRef tmpWoodCanShowPlayer;  // not read
  config::TemplateRef tmpChengKeDiBiao;      // passenger floor marker
  config::TemplateRef tmpOneToLeve;          // the level's scene
  int32_t tmpplayerZhenMuID = 0;  // the player's track length to the finish
  int32_t tmpAIZhenMuID = 0;      // the rival's
  config::TemplateRef tmpCanPlayer;  // the player's starting place
  config::TemplateRef tmpCanShowAi;  // the rival's starting place
  config::TemplateRef thethreePos;   // tree positions
  config::TemplateRef CameraQube;    // the camera box, created first
  float CameraPosY = 0;
  int32_t WoodNumberToGuiDao = 0;  // wood needed per piece of track
  TrainGoToScene PlayToShowTrain;
  TrainGoToScene2 aIToShowTrain;
  config::TemplateRef GameObjectFather;
  float WoodGoUpNumber = 0;
  float WoodGoDownTime = 0;
  float tarinFloatToSpeed = 0;

  static constexpr auto fields() {
    using config::field;
    using config::ref;
    using R = LeveConfig;
    return std::tuple{field("ID", &R::ID),
                      field("CanAIGetWoodToShow", &R::CanAIGetWoodToShow),
                      field("tmpchangjingID", &R::tmpchangjingID),
                      field("TotalTime", &R::TotalTime),
                      field("CameraPos", &R::CameraPos),
                      field("CameraRol", &R::CameraRol),
                      ref("tmpWoodCanShowPlayer", &R::tmpWoodCanShowPlayer),
                      ref("tmpChengKeDiBiao", &R::tmpChengKeDiBiao),
                      ref("tmpOneToLeve", &R::tmpOneToLeve),
                      field("tmpplayerZhenMuID", &R::tmpplayerZhenMuID),
                      field("tmpAIZhenMuID", &R::tmpAIZhenMuID),
                      ref("tmpCanPlayer", &R::tmpCanPlayer),
                      ref("tmpCanShowAi", &R::tmpCanShowAi),
                      ref("thethreePos", &R::thethreePos),
                      ref("CameraQube", &R::CameraQube),
                      field("CameraPosY", &R::CameraPosY),
                      field("WoodNumberToGuiDao", &R::WoodNumberToGuiDao),
                      field("PlayToShowTrain", &R::PlayToShowTrain),
                      field("aIToShowTrain", &R::aIToShowTrain),
                      ref("GameObjectFather", &R::GameObjectFather),
                      field("WoodGoUpNumber", &R::WoodGoUpNumber),
                      field("WoodGoDownTime", &R::WoodGoDownTime),
                      field("tarinFloatToSpeed", &R::tarinFloatToSpeed)};
  }
};
