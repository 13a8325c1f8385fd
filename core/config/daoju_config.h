#pragma once
// The mini-game's abilities and props ("DaoJuConfig/DaoJu"), edited in the engine. Arrays are
// indexed by the player's saved level of that ability or prop, 0 to the cap 10, so they hold
// 11 entries; single values ending in AI are the rival's fixed strengths.
#include <cstdint>
#include <tuple>
#include <vector>

#include "core/config/field_list.h"
#include "engine/math.h"

struct YiSu {  // movement speed
  std::vector<float> TMPLEVEs;
  std::vector<int32_t> TMPLEVEsGard;  // gold price per level on the older start screen

  static constexpr auto fields() {
    using config::field;
    return std::tuple{field("TMPLEVEs", &YiSu::TMPLEVEs), field("TMPLEVEsGard", &YiSu::TMPLEVEsGard)};
  }
};

struct KanShuFanWei {  // chopping range
  std::vector<float> TMPLEVEs;
  std::vector<int32_t> TMPLEVEsGard;

  static constexpr auto fields() {
    using config::field;
    return std::tuple{field("TMPLEVEs", &KanShuFanWei::TMPLEVEs),
                      field("TMPLEVEsGard", &KanShuFanWei::TMPLEVEsGard)};
  }
};

struct KanShowPINlV {  // chopping period in seconds (lower chops faster)
  std::vector<float> TMPLEVEs;
  std::vector<int32_t> TMPLEVEsGard;

  static constexpr auto fields() {
    using config::field;
    return std::tuple{field("TMPLEVEs", &KanShowPINlV::TMPLEVEs),
                      field("TMPLEVEsGard", &KanShowPINlV::TMPLEVEsGard)};
  }
};

struct WuYun {  // dark cloud
  config::SpriteRef TouXiangSuo;  // locked icon
  config::SpriteRef TouXiang;     // unlocked icon
  config::TemplateRef WuYunss;
  float AITimeToDown = 0;    // seconds between strikes of the rival's cloud
  int32_t CanDisAI = 0;      // strikes of the rival's cloud
  float TimeToYunAI = 0;     // seconds the player is dazed per strike
  std::vector<float> TimeToDown;
  std::vector<float> TimeToYun;
  std::vector<int32_t> CanDis;
  std::vector<int32_t> TMPLEVEsGard;

  static constexpr auto fields() {
    using config::field;
    using config::ref;
    using R = WuYun;
    return std::tuple{ref("TouXiangSuo", &R::TouXiangSuo), ref("TouXiang", &R::TouXiang),
                      ref("WuYunss", &R::WuYunss),         field("AITimeToDown", &R::AITimeToDown),
                      field("CanDisAI", &R::CanDisAI),     field("TimeToYunAI", &R::TimeToYunAI),
                      field("TimeToDown", &R::TimeToDown), field("TimeToYun", &R::TimeToYun),
                      field("CanDis", &R::CanDis),         field("TMPLEVEsGard", &R::TMPLEVEsGard)};
  }
};

struct YanWuDan {  // smoke bomb
  config::SpriteRef TouXiangSuo;
  config::SpriteRef TouXiang;
  config::TemplateRef Yanwudan;
  float TimeToPlayAI = 0;  // seconds the smoke lasts on the player
  std::vector<float> TimeToPlay;
  std::vector<int32_t> TMPLEVEsGard;

  static constexpr auto fields() {
    using config::field;
    using config::ref;
    using R = YanWuDan;
    return std::tuple{ref("TouXiangSuo", &R::TouXiangSuo),   ref("TouXiang", &R::TouXiang),
                      ref("Yanwudan", &R::Yanwudan),         field("TimeToPlayAI", &R::TimeToPlayAI),
                      field("TimeToPlay", &R::TimeToPlay),   field("TMPLEVEsGard", &R::TMPLEVEsGard)};
  }
};

struct Dao {  // knife
  config::SpriteRef TouXiangSuo;
  config::SpriteRef TouXiang;
  config::TemplateRef DaoWuTi;
  float TimeToPlayAI = 0;
  float tmpGoTreeCanShowssAI = 0;  // the rival's reach with a knife (truncated when used)
  engine::Vec3 DaoPos;
  engine::Vec3 DaoRotation;
  std::vector<float> TimeToPlay;
  std::vector<float> tmpGoTreeCanShowss;  // chop range with a knife (truncated when used)
  std::vector<int32_t> TMPLEVEsGard;

  static constexpr auto fields() {
    using config::field;
    using config::ref;
    using R = Dao;
    return std::tuple{ref("TouXiangSuo", &R::TouXiangSuo),
                      ref("TouXiang", &R::TouXiang),
                      ref("DaoWuTi", &R::DaoWuTi),
                      field("TimeToPlayAI", &R::TimeToPlayAI),
                      field("tmpGoTreeCanShowssAI", &R::tmpGoTreeCanShowssAI),
                      field("DaoPos", &R::DaoPos),
                      field("DaoRotation", &R::DaoRotation),
                      field("TimeToPlay", &R::TimeToPlay),
                      field("tmpGoTreeCanShowss", &R::tmpGoTreeCanShowss),
                      field("TMPLEVEsGard", &R::TMPLEVEsGard)};
  }
};

struct MuGun {  // stick
  config::SpriteRef TouXiangSuo;
  config::SpriteRef TouXiang;
  config::TemplateRef MuGunMoxing;
  engine::Vec3 DaoPos;
  engine::Vec3 DaoRotation;
  float TimeToXuanYunAI = 0;  // seconds the player is stunned by the rival's stick
  float TimeToPlayAI = 0;     // seconds the rival holds its stick
  std::vector<float> TimeToXuanYun;
  std::vector<float> TimeToPlay;
  std::vector<int32_t> TMPLEVEsGard;

  static constexpr auto fields() {
    using config::field;
    using config::ref;
    using R = MuGun;
    return std::tuple{ref("TouXiangSuo", &R::TouXiangSuo),
                      ref("TouXiang", &R::TouXiang),
                      ref("MuGunMoxing", &R::MuGunMoxing),
                      field("DaoPos", &R::DaoPos),
                      field("DaoRotation", &R::DaoRotation),
                      field("TimeToXuanYunAI", &R::TimeToXuanYunAI),
                      field("TimeToPlayAI", &R::TimeToPlayAI),
                      field("TimeToXuanYun", &R::TimeToXuanYun),
                      field("TimeToPlay", &R::TimeToPlay),
                      field("TMPLEVEsGard", &R::TMPLEVEsGard)};
  }
};

struct ZhaDan {  // bomb
  config::SpriteRef TouXiangSuo;
  config::SpriteRef TouXiang;
  config::TemplateRef ZhaDanFBX;
  float TimeToXuanYunAI = 0;       // stun seconds of the rival's bomb
  std::vector<int32_t> TimeToPlay;  // fuse seconds
  std::vector<float> CanDis;        // blast radius
  std::vector<float> TimeToXuanYun;
  std::vector<int32_t> TMPLEVEsGard;

  static constexpr auto fields() {
    using config::field;
    using config::ref;
    using R = ZhaDan;
    return std::tuple{ref("TouXiangSuo", &R::TouXiangSuo),       ref("TouXiang", &R::TouXiang),
                      ref("ZhaDanFBX", &R::ZhaDanFBX),           field("TimeToXuanYunAI", &R::TimeToXuanYunAI),
                      field("TimeToPlay", &R::TimeToPlay),       field("CanDis", &R::CanDis),
                      field("TimeToXuanYun", &R::TimeToXuanYun), field("TMPLEVEsGard", &R::TMPLEVEsGard)};
  }
};

struct DaoJuConfig {
  ::YiSu yiSu;
  ::KanShuFanWei kanshufanwei;
  ::KanShowPINlV kanshupinlv;
  ::WuYun WuYun;
  ::YanWuDan yanwudan;
  ::Dao Dao_D;
  ::MuGun mugun;
  ::ZhaDan zhadan;

  static constexpr auto fields() {
    using config::field;
    using R = DaoJuConfig;
    return std::tuple{field("yiSu", &R::yiSu),         field("kanshufanwei", &R::kanshufanwei),
                      field("kanshupinlv", &R::kanshupinlv), field("WuYun", &R::WuYun),
                      field("yanwudan", &R::yanwudan), field("Dao_D", &R::Dao_D),
                      field("mugun", &R::mugun),       field("zhadan", &R::zhadan)};
  }
};
